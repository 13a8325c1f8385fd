/*
 * Seven tutorial panels, each with a next button whose presses are counted; the count picks the
 * dialogue row, the pointers and the masks. bindNext ties the button to the step's own press
 * handler, while say, bubble and enableNext change what the player sees. Where a step waits for
 * the player to do something, another method, such as CanShowAgain or CANnEXT, brings the bubble
 * back without touching the count. Progress is saved in HuoAllData as 0 for running and 1 for
 * ended. The masks belong to the HUD, so they stay up after the step that showed them has closed.
 */
#include "hud/NewUI_XinShou.h"

#include <limits>
#include <optional>

#include "core/ALLenum.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "hall/AllRoomMain.h"
#include "hall/HallFacts.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "hall/ShopRoom.h"
#include "hud/NewUI_ShowButtonToXuanChuan.h"
#include "hud/NewUI_Start.h"
#include "hud/PassengerFlow.h"
#include "minigame/Cameras.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Track.h"
#include "minigame/Trees.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_XinShou1);
ENGINE_COMPONENT(NewUI_XinShow2);
ENGINE_COMPONENT(NewUI_XinShow3);
ENGINE_COMPONENT(NewUI_XinShow4);
ENGINE_COMPONENT(NewUI_XinShow5);
ENGINE_COMPONENT(NewUI_XinShow6);
ENGINE_COMPONENT(NewUI_XinShow7);

// Each pointer is set in awake and cleared in onDestroy only if it still names that panel, so a
// replacement created earlier keeps its own. Callers have to test for null.
NewUI_XinShou1* NewUI_XinShou1::ins = nullptr;
NewUI_XinShow2* NewUI_XinShow2::ins = nullptr;
NewUI_XinShow3* NewUI_XinShow3::ins = nullptr;
NewUI_XinShow4* NewUI_XinShow4::ins = nullptr;
NewUI_XinShow5* NewUI_XinShow5::ins = nullptr;
NewUI_XinShow6* NewUI_XinShow6::ins = nullptr;
NewUI_XinShow7* NewUI_XinShow7::ins = nullptr;

namespace {

// Where a view of the race's tutorial shows its subject: the middle of the screen, a little below
// half its height (the bubble takes the top).
constexpr float kSubjectHeight = 0.42f;

void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}

void hudEffectsOff() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->CloseMyTeXiao();
}

void closeHudOverlays() {
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->AllCloseTan();
}

// Taking a pointer to member lets one function switch any of the HUD's masks; without a HUD it
// does nothing.
void showMask(engine::ObjectRef NewUI_Start::*mask, bool shown) {
  if (NewUI_Start* hud = NewUI_Start::Ins) show(hud->*mask, shown);
}

// The hall camera framed on a point of the hall: its size and the point's x and y, its own z.
void frameHall(engine::GameObject* marker, float size) {
  GameMain* gm = GameMain::Ins;
  engine::GameObject* cameraObject = gm ? gm->One.get() : nullptr;
  if (!cameraObject)
    return engine::log::missing("tutorial", "the hall camera (GameMain One)", "the hall is not framed");
  if (engine::Camera* camera = cameraObject->getComponent<engine::Camera>()) camera->orthographicSize = size;
  if (!marker) return;  // no point to frame: only the size changes
  engine::Vec3 at = cameraObject->transform().position();
  const engine::Vec3 target = marker->transform().position();
  at.x = target.x;
  at.y = target.y;
  cameraObject->transform().setPosition(at);
}

// Null when no tagged camera exists or it has no CamerGoPlay, so each caller tests the result.
CamerGoPlay* raceCamera(engine::World& world) {
  engine::GameObject* o = minigame::findTagged(world, minigame::kTagGameCamera);
  return o ? o->getComponent<CamerGoPlay>() : nullptr;
}

// What each view of the race's tutorial talks about: 0 the player's character, 1 the standing tree
// nearest to it, 2 the first slot of its track still without a plank, 3 its train.
engine::GameObject* raceSubject(int view) {
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  CeShiPlay* me = match ? match->tmpCshOW.get() : nullptr;
  if (!me) return nullptr;
  const engine::Vec3 here = me->transform().position();
  engine::GameObject* best = nullptr;
  // Starting at the largest float lets the first candidate win; with no candidates best stays null
  // and nothing is pointed at.
  float bestScore = std::numeric_limits<float>::max();
  switch (view) {
    case 0: return &me->gameObject();
    // Trees with CanCanMe set are passed over. The comparison is strict, so among trees at 6, 3
    // and 3 units the first of the two at 3 is kept.
    case 1:
      if (AllTreeManager::ins)
        for (const auto& ref : AllTreeManager::ins->alltree)
          if (NewTreeData* t = ref.get(); t && !t->CanCanMe && engine::distance(here, t->transform().position()) < bestScore) {
            bestScore = engine::distance(here, t->transform().position());
            best = &t->gameObject();
          }
      return best;
    // Here the score is the slot's id, not its distance: if slots 4, 7 and 9 exist and 4 has its
    // plank, slot 7 is chosen wherever the player stands.
    case 2:
      if (AllCanShowWood::ins)
        for (const auto& ref : AllCanShowWood::ins->allWoodCanGo)
          if (WoodMainBase* slot = ref.get(); slot && !slot->plankShown() && slot->slotId() < bestScore) {
            bestScore = static_cast<float>(slot->slotId());
            best = &slot->gameObject();
          }
      return best;
    case 3: return match->tmpTrain.get();
    default: return nullptr;
  }
}

}  // namespace

// --- what every step has ---

std::string XinShouStep::Line(int row) {
  GameMain* gm = GameMain::Ins;
  const auto* rows = gm ? &gm->tmpXSYD.dataArray : nullptr;
  // Rows count from 0, so a table of 46 rows ends at row 45. Asking for 46 logs an error and gives
  // an empty line instead of reading past the end.
  if (!rows || row < 0 || static_cast<size_t>(row) >= rows->size()) {
    engine::log::error("Release/XSYD: the tutorial shows row " + std::to_string(row) + ", which the table lacks");
    return "";
  }
  return (*rows)[static_cast<size_t>(row)].dialogue;
}

std::string XinShouStep::shownText() const {
  engine::Text* t = ShowSpeak.get();
  return t ? t->text() : "";
}

// The button's field name is a parameter because the templates differ: step 4 calls it
// "ExcelPanel", the others "ShowNext".
void XinShouStep::readCommon(const engine::TemplateFields& f, const char* button) {
  SpeakImage = f.object("SpeakImage");
  ShowSpeak = f.component<engine::Text>("ShowSpeak");
  next_ = f.object(button);
}

void XinShouStep::awake() { UImain::awake(); }

// The handler is a plain function pointer, so each step passes a lambda without captures that
// casts back to its own class. That cast holds only because a step binds its own handler. Binding
// twice would count each press twice.
void XinShouStep::bindNext(void (*press)(XinShouStep&)) {
  engine::GameObject* o = next_.get();
  engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
  if (!b)
    return engine::log::missing(gameObject(), "its next button (a Button on field next_)",
                                "the step cannot be passed by it");
  engine::Ref<XinShouStep> self(this);
  // The listener holds a Ref, so a click that arrives after the panel is gone does nothing.
  b->onClick().add([self, press] {
    if (XinShouStep* me = self.get()) press(*me);
  });
}

void XinShouStep::say(int row) {
  if (engine::Text* t = ShowSpeak.get()) t->setText(Line(row));
}

// The picture and the text are separate objects and have to be switched together, or one would
// stay on screen alone.
void XinShouStep::bubble(bool shown) {
  show(SpeakImage, shown);
  if (engine::Text* t = ShowSpeak.get()) t->gameObject().setActive(shown);
}

// Stays silent without a button, since bindNext has already logged that case.
void XinShouStep::enableNext(bool on) {
  engine::GameObject* o = next_.get();
  if (engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

// --- step 1: greeting ---

void NewUI_XinShou1::readFields(const engine::TemplateFields& f) {
  readCommon(f, "ShowNext");
  OneHand = f.object("OneHand");
  TwoHand = f.object("TwoHand");
}

void NewUI_XinShou1::awake() {
  XinShouStep::awake();
  ins = this;
  show(OneHand, false);
  show(TwoHand, false);
}

void NewUI_XinShou1::start() {
  hudEffectsOff();
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShou1&>(s).CanShows(); });
  say(0);
  bubble(true);
}

void NewUI_XinShou1::onDestroy() {
  if (ins == this) ins = nullptr;
}

// The first press replaces row 0 with row 1. The next one saves step 1 as ended, trades the bubble
// for the two hands and starts the wait for step 2.
void NewUI_XinShou1::CanShows() {
  ++tmpQ;
  if (tmpQ == 1) {
    say(1);
    bubble(true);
    return;
  }
  HuoAllData::ChangeXinShou(1, 1);
  show(OneHand, true);
  show(TwoHand, true);
  bubble(false);
  // The panel's own scale tweened to itself serves as the five-second timer.
  engine::Ref<NewUI_XinShou1> self(this);
  engine::tween::scale(gameObject(), transform().localScale(), kWaitSeconds).onComplete([self] {
    NewUI_XinShou1* me = self.get();
    // Step 2 opens only while its saved value is -1. Its start writes 0, so once it has begun a
    // late timer neither opens it a second time nor closes this panel here.
    if (!me || HuoAllData::ShowXinShou(2) != -1) return;
    if (GameMain::Ins && GameMain::Ins->UIMgr) GameMain::Ins->UIMgr->CreateUIByPath(NewUI_XinShow2::kPath, true);
    me->Close();
  });
}

// --- step 2: the railway ---

void NewUI_XinShow2::readFields(const engine::TemplateFields& f) { readCommon(f, "ShowNext"); }

void NewUI_XinShow2::awake() {
  XinShouStep::awake();
  ins = this;
}

void NewUI_XinShow2::start() {
  bubble(true);
  say(2);
  // The 0 is left in place when this panel closes: the level panel reads it to move the mask over
  // Play, and writes 1 once Play is accepted.
  HuoAllData::ChangeXinShou(2, 0);
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow2&>(s).ButtoncANsHOW(); });
  hudEffectsOff();
}

void NewUI_XinShow2::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Row 2 is already showing, so the first press gives row 3 and the second hands over to the mask.
void NewUI_XinShow2::ButtoncANsHOW() {
  ++TMPs;
  if (TMPs == 1) {
    say(3);
  } else if (TMPs == 2) {
    // The mask's hole is over the railway button; the level panel moves it over Play.
    showMask(&NewUI_Start::NewXinShow, true);
    Close();
  }
}

// --- step 3: the race's controls ---

void NewUI_XinShow3::readFields(const engine::TemplateFields& f) {
  readCommon(f, "ShowNext");
  OneShowPeo = f.object("OneShowPeo");
  OneShowPeo2 = f.object("OneShowPeo2");
  OneShowPeo3 = f.object("OneShowPeo3");
}

void NewUI_XinShow3::awake() {
  XinShouStep::awake();
  ins = this;
  // Hidden this early so that no pointer is seen before start picks the first one.
  for (const engine::ObjectRef* o : {&OneShowPeo, &OneShowPeo2, &OneShowPeo3}) show(*o, false);
}

// Remembers the pair that lateUpdate keeps aligned, and for the tree and the track also moves the
// race camera. A subject that cannot be found leaves the camera's placement alone here and the
// pointer where it stands.
void NewUI_XinShow3::pointAt(int view, const engine::ObjectRef& pointer) {
  subject_ = raceSubject(view);
  pointer_ = pointer;
  engine::GameObject* what = subject_.get();
  CamerGoPlay* camera = raceCamera(world());
  // The tree and the track are seen as the race sees the character (its height and its angle),
  // the subject in the middle of the screen below the bubble.
  engine::Camera* lens = camera ? camera->getComponent<engine::Camera>() : nullptr;
  if (what && lens && (view == 1 || view == 2)) {
    // The rotation and position must be set before the ray is taken, because the ray depends on
    // both.
    camera->transform().setRotation(camera->tmpCanPlayer);
    camera->transform().setPosition(camera->tmpStart);
    const engine::Ray ray = lens->viewportPointToRay({0.5f, kSubjectHeight, 0});
    const engine::Vec3 p = what->transform().position();
    // Only a ray that clearly points down can meet the subject's height in front of the camera; a
    // level one would divide by nearly zero.
    if (ray.direction.y < -1e-3f) {
      // Finds how far along the ray the subject's height lies, then backs the camera off from the
      // subject by that much. With the camera at height 10, the subject at 0 and direction.y -0.5,
      // t is 20 and the camera ends 20 units back along the ray, at height 10 again.
      const float t = (p.y - camera->tmpStart.y) / ray.direction.y;
      camera->transform().setPosition(p - ray.direction * t);
    }
  }
  // Places the pointer at once, so it does not spend a frame at its old spot.
  lateUpdate();
}

// Runs each frame after the updates, so the pointer follows a moving subject or camera. The
// subject's world position is projected to the screen and then converted back onto the plane of
// the pointer's parent.
void NewUI_XinShow3::lateUpdate() {
  engine::GameObject* pointer = pointer_.get();
  engine::GameObject* what = subject_.get();
  engine::GameObject* cameraObject = minigame::findTagged(world(), minigame::kTagGameCamera);
  engine::Camera* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
  engine::RectTransform* rect = pointer ? engine::RectTransform::of(*pointer) : nullptr;
  engine::RectTransform* parent = rect ? rect->parentRect() : nullptr;
  // A non-null parent implies a non-null pointer, which is why activeSelf can be called last
  // without its own test.
  if (!what || !camera || !parent || !pointer->activeSelf()) return;
  engine::Vec3 screen = camera->worldToScreenPoint(what->transform().position());
  // A point behind the camera would project to a misleading place on screen. Written as a
  // negation, the test rejects NaN too.
  if (!(screen.z > 0)) return;
  // The arrow stands just above its subject, pointing down at it.
  screen.y += rect->screenRect().height * 0.6f;
  // With an arrow 100 pixels tall, a subject at screen y 400 puts it at y 460.
  if (std::optional<engine::Vec3> at = parent->screenToWorld({screen.x, screen.y})) {
    // Only x and y are taken from the conversion; the pointer keeps its own depth.
    at->z = pointer->transform().position().z;
    pointer->transform().setPosition(*at);
  }
}

void NewUI_XinShow3::start() {
  hudEffectsOff();
  HuoAllData::ChangeXinShou(3, 0);
  panels::hallCamera(false);
  bubble(true);
  say(4);
  if (CamerGoPlay* camera = raceCamera(world())) camera->CanFlow(1);
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow3&>(s).CanSpeakButton(); });
  show(OneShowPeo, true);
  show(OneShowPeo2, false);
  show(OneShowPeo3, false);
  // The pointer has to be active by now, since lateUpdate skips one that is switched off.
  pointAt(0, OneShowPeo);
}

void NewUI_XinShow3::onDestroy() {
  if (ins == this) ins = nullptr;
}

void NewUI_XinShow3::CanSpeakButton() {
  ++tmpQ;
  if (tmpQ >= 1 && tmpQ <= 3) {
    // Press 1, 2 and 3: the pointers, the camera's view and the line of each view.
    static constexpr struct {
      bool second, third;
      int view, row;
    } kViews[] = {{true, false, 2, 5}, {false, true, 3, 6}, {true, false, 4, 7}};
    // Press 2 reads entry 1: the third pointer, camera view 3 and row 6. The camera's view number
    // runs one ahead of the press count because start has already used view 1.
    const auto& v = kViews[tmpQ - 1];
    show(OneShowPeo, false);
    show(OneShowPeo2, v.second);
    show(OneShowPeo3, v.third);
    if (CamerGoPlay* camera = raceCamera(world())) camera->CanFlow(v.view);
    // The press count doubles as the subject number: 1 the tree, 2 the track, 3 the train. This
    // follows CanFlow, so the placement made for the tree and the track comes last.
    pointAt(tmpQ, v.third ? OneShowPeo3 : OneShowPeo2);
    say(v.row);
  } else if (tmpQ == 4) {
    // With no subject lateUpdate stops moving the pointer.
    subject_ = {};
    if (CamerGoPlay* camera = raceCamera(world())) camera->CanFlow(5);
    HuoAllData::ChangeXinShou(3, 1);
    if (TimeToGo::ins) TimeToGo::ins->CanGoShowTime();
    Close();
  }
}

// --- step 4: the promotion button and the next match ---

void NewUI_XinShow4::readFields(const engine::TemplateFields& f) { readCommon(f, "ExcelPanel"); }

void NewUI_XinShow4::awake() {
  XinShouStep::awake();
  ins = this;
}

void NewUI_XinShow4::start() {
  if (NewUI_Start* hud = NewUI_Start::Ins) {
    hud->AllCloseTan();
    hud->CloseMyTeXiao();
    if (NewUI_ShowButtonToXuanChuan* promotion = hud->tmpMeSenToXuanChuan.get()) promotion->XinShow();
  }
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow4&>(s).CanSpeakButton(); });
  // CloseMe and the level panel both test for this 0 to tell that the step is still running.
  HuoAllData::ChangeXinShou(4, 0);
  panels::hallCamera(false);
  bubble(true);
  say(8);
}

void NewUI_XinShow4::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Presses 1 and 2 show rows 9 and 10, and press 3 gives way to the first mask. CanShowAgain then
// shows row 11, press 4 row 12, and press 5 puts up the second mask. The panel stays open after
// that, with its bubble hidden, until CloseMe is called.
void NewUI_XinShow4::CanSpeakButton() {
  ++tmpQ;
  switch (tmpQ) {
    case 1:
      say(9);
      panels::hallCamera(false);
      break;
    case 2:
      say(10);
      panels::hallCamera(false);
      break;
    case 3:
      showMask(&NewUI_Start::NewXinShow4, true);
      bubble(false);
      break;
    case 4: say(12); break;
    case 5:
      bubble(false);
      // The hole is over the railway button; the level panel moves it over Play.
      showMask(&NewUI_Start::NewXinShow4_1, true);
      break;
    default: break;
  }
}

// The count stays as it is: coming back after press 3, the next press is number 4 and shows row
// 12.
void NewUI_XinShow4::CanShowAgain() {
  showMask(&NewUI_Start::NewXinShow4, false);
  panels::hallCamera(false);
  bubble(true);
  say(11);
}

void NewUI_XinShow4::CloseMe() {
  Close();
  // The panel closes in any case, but the passenger flow and the camera are touched only while the
  // step is running, so a call after its end does not start the flow again.
  if (HuoAllData::ShowXinShou(4) != 0) return;
  decidePassengerFlow(FlowMoment::StepFourEnded);
  panels::hallCamera(true);
}

// --- step 5: upgrading the ticket hall ---

void NewUI_XinShow5::readFields(const engine::TemplateFields& f) {
  readCommon(f, "ShowNext");
  ShowADDSSS = f.object("ShowADDSSS");
  HandOne = f.object("HandOne");
  // The camera size for framing the ticket office comes from the template, unlike step 6, which
  // uses a constant.
  f.read("tmpQcANgO", tmpQcANgO);
}

void NewUI_XinShow5::awake() {
  XinShouStep::awake();
  ins = this;
}

void NewUI_XinShow5::start() {
  HuoAllData::ChangeXinShou(5, 0);
  if (NewUI_Start::Ins) {
    hudEffectsOff();
    closeHudOverlays();
  }
  show(ShowADDSSS, false);
  show(HandOne, false);
  bubble(true);
  say(13);
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow5&>(s).CANsHOW(); });
  enableNext(true);
}

void NewUI_XinShow5::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Press 1 takes the bubble away and waits for CANnEXT, which shows row 14. Presses 2 and 3 then
// give rows 15 and 16, and press 4 leaves the mask up and closes the step.
void NewUI_XinShow5::CANsHOW() {
  ++CanSpeak;
  switch (CanSpeak) {
    case 1: {
      show(ShowADDSSS, true);
      show(HandOne, true);
      bubble(false);
      // Keeps the count at 1 while the player is meant to use the pointed-at control; otherwise a
      // stray press would skip row 14.
      enableNext(false);
      RoomToShouPiao* office = AllRoomMain::ins ? AllRoomMain::ins->tmpShowPiaoMain.get() : nullptr;
      // If the office or its marker is gone, null is passed and only the camera's size changes.
      frameHall(office ? office->CanFlowXinShow.get() : nullptr, tmpQcANgO);
      break;
    }
    case 2: say(15); break;
    case 3: say(16); break;
    case 4:
      panels::hallCamera(false);
      showMask(&NewUI_Start::NewXinShow5, true);
      Close();
      break;
    default: break;
  }
}

// Undoes what press 1 set up, in particular the disabled next button, without which the step could
// not go on.
void NewUI_XinShow5::CANnEXT() {
  enableNext(true);
  show(ShowADDSSS, false);
  show(HandOne, false);
  bubble(true);
  say(14);
}

// --- step 6: hiring snack-shop staff ---

void NewUI_XinShow6::readFields(const engine::TemplateFields& f) {
  readCommon(f, "ShowNext");
  CANgO = f.object("CANgO");
}

void NewUI_XinShow6::awake() {
  XinShouStep::awake();
  ins = this;
  // Subscribed in awake, so the shop's tap can reach the step before start has run.
  shopTapped_ = world().service<HallFacts>().tutorialShopTapped.subscribe([self = engine::Ref<NewUI_XinShow6>(this)] {
    if (NewUI_XinShow6* me = self.get()) me->ShowCLOSEPlayer();
  });
}

void NewUI_XinShow6::start() {
  show(CANgO, false);
  if (NewUI_Start::Ins) {
    closeHudOverlays();
    hudEffectsOff();
  }
  HuoAllData::ChangeXinShou(6, 0);
  panels::hallCamera(false);
  bubble(true);
  say(17);
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow6&>(s).CanSpeakButton(); });
}

void NewUI_XinShow6::onDestroy() {
  if (ins == this) ins = nullptr;
  // The subscription lives in a service of the world, not in this panel, so it has to be given
  // back here.
  world().service<HallFacts>().tutorialShopTapped.leave(shopTapped_);
}

// Presses 1 and 2 show rows 18 and 19. Press 3 hides the bubble and leaves the panel open, waiting
// for the tap on the shop that ends the step through ShowCLOSEPlayer.
void NewUI_XinShow6::CanSpeakButton() {
  ++CanSpeak;
  switch (CanSpeak) {
    case 1:
      panels::hallCamera(false);
      say(18);
      break;
    case 2:
      panels::hallCamera(false);
      say(19);
      break;
    case 3: {
      bubble(false);
      // The hall camera is freed so that the shop can be tapped.
      panels::hallCamera(true);
      AllRoomMain* hall = AllRoomMain::ins;
      // A room that is absent or is not a ShopRoom gives null here, and the camera is then resized
      // without being moved.
      auto* shop = hall ? dynamic_cast<ShopRoom*>(hall->tmpShowXiaoMaiDian.get()) : nullptr;
      frameHall(shop ? shop->tmpShowNoPeoPle.get() : nullptr, kCameraSize);
      show(CANgO, true);
      break;
    }
    default: break;
  }
}

// The mask is raised before the panel closes and stays on the HUD to guide the next tap.
void NewUI_XinShow6::ShowCLOSEPlayer() {
  showMask(&NewUI_Start::NewXinShow6, true);
  Close();
}

// --- step 7: the speed-up refill ---

void NewUI_XinShow7::readFields(const engine::TemplateFields& f) {
  readCommon(f, "ShowNext");
  ShowADDSSS = f.object("ShowADDSSS");
  ShowADDSSS2 = f.object("ShowADDSSS2");
  HandOne = f.object("HandOne");
}

void NewUI_XinShow7::awake() {
  XinShouStep::awake();
  ins = this;
  show(ShowADDSSS2, false);
}

void NewUI_XinShow7::start() {
  if (NewUI_Start::Ins) {
    closeHudOverlays();
    hudEffectsOff();
  }
  panels::hallCamera(false);
  show(ShowADDSSS, false);
  bubble(true);
  bindNext([](XinShouStep& s) { static_cast<NewUI_XinShow7&>(s).CanSpeakButton(); });
  enableNext(true);
  say(41);
  // The template decides which control brings the bubble back: here the first pointer.
  engine::GameObject* pointer = ShowADDSSS.get();
  // Without a Button on the pointer no listener is added, and ShowMEaGAIN then has to be called
  // from elsewhere.
  if (engine::Button* b = pointer ? pointer->getComponent<engine::Button>() : nullptr) {
    engine::Ref<NewUI_XinShow7> self(this);
    b->onClick().add([self] {
      if (NewUI_XinShow7* me = self.get()) me->ShowMEaGAIN();
    });
  }
}

void NewUI_XinShow7::onDestroy() {
  if (ins == this) ins = nullptr;
}

// Repeated on presses 2, 3 and 4, so overlays or effects that appeared since the previous press
// are closed and the hall camera stays locked.
void NewUI_XinShow7::lock() {
  if (NewUI_Start::Ins) {
    closeHudOverlays();
    hudEffectsOff();
  }
  panels::hallCamera(false);
}

// Row 41 is up at the start; presses 1 and 2 show rows 42 and 43. Press 3 waits for the pointer,
// whose click shows row 44, then press 4 shows row 45 and press 5 ends the step.
void NewUI_XinShow7::CanSpeakButton() {
  ++CanSpeak;
  switch (CanSpeak) {
    case 1: say(42); break;
    case 2:
      say(43);
      lock();
      break;
    case 3:
      lock();
      show(ShowADDSSS, true);
      bubble(false);
      // Press 4 must not come before the pointer is clicked, or row 44 would be skipped.
      enableNext(false);
      break;
    case 4:
      lock();
      say(45);
      break;
    case 5:
      // Without a HUD the popup is left out, but the step still closes.
      if (NewUI_Start* hud = NewUI_Start::Ins) {
        hud->OpenTeXiao();
        if (NewUI_TanChuang* popups = hud->tmpFToTanChung.get()) popups->GetrOut(ALLTanChuang::补充加速, nullptr, true);
      }
      Close();
      break;
    default: break;
  }
}

// Turns the next button back on with the count still at 3, so the following press continues at row
// 45.
void NewUI_XinShow7::ShowMEaGAIN() {
  show(ShowADDSSS, false);
  bubble(true);
  enableNext(true);
  say(44);
}

// The hand and the second pointer appear and vanish as a pair; the press count and the bubble are
// not affected.
void NewUI_XinShow7::TrueHand(bool shown) {
  show(HandOne, shown);
  show(ShowADDSSS2, shown);
}
