/*
 * Drives the in-match screen: update copies the two race values from GameMain into the bars, then
 * turns the held finger into a joystick direction for its listeners. Presses arrive from
 * UIRockerTouch or are made up by followHeldFinger; both go through onPointerDown, onDrag and
 * onPointerUp, which share isTouched, touchedAxis and pressCanvas_. The stick takes presses only
 * after CloseMePlayer(true) opens the touch area, and the leave and replay buttons tear the match
 * down before moving on. The last part keeps the rival's marker inside the screen edges.
 */
#include "minigame/PlayScreen.h"

#include <algorithm>
#include <cmath>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/method_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/Cameras.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"

ENGINE_COMPONENT(UIRockerPlay);
ENGINE_COMPONENT(UIPlayingGOSeeUI);
ENGINE_COMPONENT(UIRockerTouch);
// start() reaches ButtonOne by this name through invoke, so a rename must change both places.
ENGINE_METHOD(UIRockerPlay, ButtonOne);

using EventDispatchSync::EventDispatch;

namespace {
// Accepts null and touches the object only when its state differs, so update can call it every
// frame.
void show(engine::Component* c, bool on) {
  if (c && c->gameObject().activeSelf() != on) c->gameObject().setActive(on);
}
}  // namespace

void UIRockerPlay::readFields(const engine::TemplateFields& f) {
  tmpRed = f.component<engine::Image>("tmpRed");
  tmpRedSun = f.component<engine::Image>("tmpRedSun");
  tmpRedSuns = f.component<engine::Image>("tmpRedSuns");
  tmpBlue = f.component<engine::Image>("tmpBlue");
  tmpBlueSun = f.component<engine::Image>("tmpBlueSun");
  tmpBlueSuns = f.component<engine::Image>("tmpBlueSuns");
  LeveTmp = f.component<engine::Text>("LeveTmp");
  DaoJishi = f.component<engine::Text>("DaoJishi");
  CanSHows = f.component<engine::Image>("CanSHows");
  tmpOne = f.component<engine::Button>("tmpOne");
  tmpTwo = f.component<engine::Button>("tmpTwo");
  tmpPanel = f.object("tmpPanel");
  CanShowsGuangGaoAgain = f.component<engine::Image>("CanShowsGuangGaoAgain");
  GuangGaoButtonGoAgAin = f.component<engine::Button>("GuangGaoButtonGoAgAin");
  NoPlayIng = f.component<engine::Button>("NoPlayIng");
  tmpCanGoplay = f.component<engine::Image>("tmpCanGoplay");
  selfTransform = f.component<engine::RectTransform>("selfTransform");
  touchArea = f.component<engine::Image>("touchArea");
  keyHint = f.object("keyHint");
  f.read("JoyStickRadius", JoyStickRadius);
  f.read("tmp25", tmp25);
}

// Each pair of event and method here has its twin in onDisable; a receiver added to one must be
// added to the other.
void UIRockerPlay::onEnable() {
  EventDispatch::RegisterReceiver<bool>(EventConst::tmpCloseMeToPlay, {this, &UIRockerPlay::CloseMePlayer});
  EventDispatch::RegisterReceiver<bool>(EventConst::tmpCanCloseUI, {this, &UIRockerPlay::CloseMe});
  EventDispatch::RegisterReceiver<int>(EventConst::TextTime, {this, &UIRockerPlay::TimeToME});
  EventDispatch::RegisterReceiver<bool>(EventConst::tmpCanSeeAi, {this, &UIRockerPlay::CANsHOWS});
}

void UIRockerPlay::onDisable() {
  EventDispatch::UnRegisterReceiver<bool>(EventConst::tmpCloseMeToPlay, {this, &UIRockerPlay::CloseMePlayer});
  EventDispatch::UnRegisterReceiver<bool>(EventConst::tmpCanCloseUI, {this, &UIRockerPlay::CloseMe});
  EventDispatch::UnRegisterReceiver<int>(EventConst::TextTime, {this, &UIRockerPlay::TimeToME});
  EventDispatch::UnRegisterReceiver<bool>(EventConst::tmpCanSeeAi, {this, &UIRockerPlay::CANsHOWS});
}

void UIRockerPlay::start() {
  // A ShowLeves() of 2 keeps this button hidden, 3 shows it.
  show(tmpOne.get(), HuoAllData::ShowLeves() > 2);
  if (engine::Text* t = DaoJishi.get()) t->setText("");
  if (engine::GameObject* panel = tmpPanel.get()) panel->setActive(false);
  if (ShowAiCamera::ins) ShowAiCamera::ins->tmpPanel = tmpPanel;
  const LeveConfig* L = GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
  if (L && L->ID == minigame::kSpecialLevel) show(tmpTwo.get(), false);
  // The click handlers hold a Ref instead of this, so a click that outlives the screen finds null
  // and does nothing.
  engine::Ref<UIRockerPlay> me(this);
  if (engine::Button* b = NoPlayIng.get())
    b->onClick().add([me] {
      if (UIRockerPlay* p = me.get()) show(p->CanShowsGuangGaoAgain.get(), false);
    });
  if (engine::Button* b = tmpOne.get()) {
    b->onClick().add([me] {
      if (UIRockerPlay* p = me.get()) p->invoke("ButtonOne", 0.15f);
    });
    // Visible but dead until enableButtons, so the match cannot be left from here before it
    // starts.
    b->setEnabled(false);
  }
  if (engine::Button* b = tmpTwo.get()) {
    b->onClick().add([me] {
      if (UIRockerPlay* p = me.get()) p->GoStrate2();
    });
    b->setEnabled(false);
  }
  // CeShiPlay::cANaDDmYpLAYERING finds the joystick through tmpS, so this must have run before the
  // character subscribes.
  if (GameMain::Ins) GameMain::Ins->tmpS = this;
  show(tmpBlueSuns.get(), false);
  show(tmpRedSuns.get(), false);
  if (engine::Text* t = LeveTmp.get()) t->setText(std::to_string(HuoAllData::ShowLevess()));
  if (engine::GameObject* hint = keyHint.get()) hint->setActive(world().input().keyboard());
  // Presses pass the stick by until CloseMePlayer(true) turns this on.
  if (engine::Image* area = touchArea.get()) area->setRaycastTarget(false);
  if (engine::Image* base = tmpCanGoplay.get()) {
    // The base has two switches: CloseMePlayer activates the object, while onPointerDown enables
    // the image. An open stick therefore stays invisible until it is pressed.
    base->gameObject().setActive(false);
    base->setEnabled(false);
  }
  if (engine::RectTransform* knob = selfTransform.get()) {
    if (auto* img = knob->getComponent<engine::Image>()) img->setEnabled(false);
    // The knob's resting place: GetJoyStickAxis adds the drag offset to it and onPointerUp puts
    // the knob back there.
    originPosition = knob->anchoredPosition();
  }
  if (engine::Button* b = GuangGaoButtonGoAgAin.get())
    b->onClick().add([me] {
      if (UIRockerPlay* p = me.get()) p->ButtonOne2();
    });
}

void UIRockerPlay::enableButtons() {
  if (engine::Button* b = tmpOne.get()) b->setEnabled(true);
  if (engine::Button* b = tmpTwo.get()) b->setEnabled(true);
}

void UIRockerPlay::update() {
  float blue = GameMain::Ins ? GameMain::Ins->CanShowPlayering : 0;
  float red = GameMain::Ins ? GameMain::Ins->CanShowPlayeringAI : 0;
  // Reads the fill back from the image and places the marker by that, so the two agree. The bar is
  // 400 units long: a fill of 0.5 puts the marker at x = 200.
  auto bar = [](engine::Image* fill, engine::Image* sun, float value) {
    if (fill) fill->setFillAmount(value);
    float held = fill ? fill->fillAmount() : std::clamp(value, 0.0f, 1.0f);
    if (sun) {
      auto& rt = engine::RectTransform::ensure(sun->gameObject());
      rt.setAnchoredPosition({held * 400.0f, rt.anchoredPosition().y});
    }
    return held;
  };
  float b = bar(tmpBlue.get(), tmpBlueSun.get(), blue);
  float r = bar(tmpRed.get(), tmpRedSun.get(), red);
  // The two tests are opposites, so one badge shows at a time; a tie goes to blue.
  show(tmpBlueSuns.get(), b >= r);
  show(tmpRedSuns.get(), b < r);
  // Runs before the move event so that listeners get this frame's axis, and none at all if the
  // finger has just let go.
  followHeldFinger();
  // touchedAxis holds the knob's offset in canvas units, so with the default of 25 a shorter drag
  // moves the knob but not the character. Listeners get only the unit direction; a longer drag is
  // not faster.
  if (isTouched && touchedAxis.length() >= tmp25) OnJoyStickTouchMove.invoke(TouchedAxis());
}

// Does by polling what pointer events cannot: gives the stick to a finger that was down before the
// touch area opened, then feeds its drags and release by hand.
void UIRockerPlay::followHeldFinger() {
  engine::Input& in = world().input();
  // Keeps the first position seen for each id. A Began with a known id replaces the old entry,
  // because ids can be reused.
  auto remember = [&](int id, engine::Vec2 at, bool began, bool down) {
    auto it = std::find_if(fingerStarts_.begin(), fingerStarts_.end(), [id](const auto& f) { return f.first == id; });
    if (!down) {
      if (it != fingerStarts_.end()) fingerStarts_.erase(it);
    } else if (began || it == fingerStarts_.end()) {
      if (it != fingerStarts_.end()) fingerStarts_.erase(it);
      fingerStarts_.emplace_back(id, at);
    }
  };
  for (const engine::Touch& t : in.touches())
    remember(t.fingerId, t.position, t.phase == engine::TouchPhase::Began,
             t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled);
  remember(engine::PointerEvent::kMouse, in.mousePosition(), in.mouseButtonDown(0), in.mouseButton(0));
  // Drops fingers that left the touch list without an Ended or Canceled phase. The mouse is exempt
  // because it is not looked up in that list; remember() erases it on release.
  std::erase_if(fingerStarts_, [&](const auto& f) {
    return f.first != engine::PointerEvent::kMouse &&
           std::none_of(in.touches().begin(), in.touches().end(), [&](const engine::Touch& t) { return t.fingerId == f.first; });
  });
  auto heldAt = [&](int id) -> std::optional<engine::Vec2> {
    if (id == engine::PointerEvent::kMouse) return in.mouseButton(0) ? std::optional(in.mousePosition()) : std::nullopt;
    for (const engine::Touch& t : in.touches())
      if (t.fingerId == id && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
        return t.position;
    return std::nullopt;
  };
  // Tried in one update only, whether or not a finger is found; a later press comes as a normal
  // pointer event.
  if (pickUp_) {
    pickUp_ = false;
    if (isTouched) return;
    std::optional<int> id;
    // Began is left out: a finger landing in this very frame is left to the normal press event.
    for (const engine::Touch& t : in.touches())
      if (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) {
        id = t.fingerId;
        break;
      }
    // The mouse counts only when there are no touches, and not in the frame its button goes down,
    // for the same reason.
    if (!id && in.touchCount() == 0 && in.mouseButton(0) && !in.mouseButtonDown(0)) id = engine::PointerEvent::kMouse;
    if (!id) return;
    // Only a finger on the open field: one held on a button stays the button's.
    const engine::Vec2 at = *heldAt(*id);
    auto* events = world().findService<engine::EventSystem>();
    engine::GameObject* top = events ? events->topmostAt(at) : nullptr;
    if (!top || !touchArea || top != &touchArea->gameObject()) return;
    heldFinger_ = id;
    engine::PointerEvent e;
    e.pointerId = *id;
    // Presses at the finger's first position and then drags to the present one. A finger that went
    // down at x = 100 pixels and slid to 160 thus starts with a 60-pixel pull instead of a centred
    // stick.
    auto start = std::find_if(fingerStarts_.begin(), fingerStarts_.end(), [&](const auto& f) { return f.first == *id; });
    e.position = e.pressPosition = start != fingerStarts_.end() ? start->second : at;
    onPointerDown(e);
    e.position = at;
    onDrag(e);
    return;
  }
  // From here on only the picked-up finger is polled; an ordinary press leaves heldFinger_ empty.
  if (!heldFinger_) return;
  if (auto at = heldAt(*heldFinger_)) {
    engine::PointerEvent e;
    e.pointerId = *heldFinger_;
    e.position = *at;
    onDrag(e);
  } else {
    heldFinger_.reset();
    onPointerUp({});
  }
}

// Gives a unit vector, or zero when the offset is too short to divide by.
engine::Vec2 UIRockerPlay::TouchedAxis() const {
  float l = touchedAxis.length();
  return l > 1e-6f ? touchedAxis / l : engine::Vec2{};
}

// The canvas is 768 wide on any screen and its height follows the aspect ratio: 1080 by 1920
// pixels gives 768 * 1920 / 1080, about 1365. A screen without width counts as square.
float UIRockerPlay::canvasHeight() const {
  const auto& s = world().screen();
  return s.width > 0 ? 768.0f * static_cast<float>(s.height) / static_cast<float>(s.width) : 768.0f;
}

// Both axes end up scaled by 768 / width, so distances keep their shape and JoyStickRadius stays a
// circle.
engine::Vec2 UIRockerPlay::toCanvas(engine::Vec2 px) const {
  const auto& s = world().screen();
  float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
  float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
  return {768.0f * px.x / w, canvasHeight() * px.y / h};
}

engine::Vec2 UIRockerPlay::GetJoyStickAxis(const engine::PointerEvent& e) {
  // The knob sits at the base's centre, which is where the press was; the pointer's place on the
  // knob's plane is its offset from there.
  engine::Vec2 offset = toCanvas(e.position) - pressCanvas_;
  // Cuts the offset to the radius and keeps its direction: {60, 80} has length 100, so a radius of
  // 50 gives {30, 40}.
  if (offset.length() >= JoyStickRadius) offset = offset / offset.length() * JoyStickRadius;
  if (engine::RectTransform* knob = selfTransform.get()) knob->setAnchoredPosition(originPosition + offset);
  return offset;
}

void UIRockerPlay::onPointerDown(const engine::PointerEvent& e) {
  pressCanvas_ = toCanvas(e.position);
  if (engine::Image* base = tmpCanGoplay.get()) {
    float H = canvasHeight();
    // Moves the origin from the screen corner to its centre: a press at canvas x = 384 gives 0.
    engine::RectTransform::ensure(base->gameObject()).setAnchoredPosition({pressCanvas_.x - 384.0f, pressCanvas_.y - H / 2});
    base->gameObject().setActive(true);
    base->setEnabled(true);
  }
  if (engine::RectTransform* knob = selfTransform.get())
    if (auto* img = knob->getComponent<engine::Image>()) img->setEnabled(true);
  isTouched = true;
  // The press is its own centre, so the offset is zero here and the begin listeners get a zero
  // vector.
  touchedAxis = GetJoyStickAxis(e);
  OnJoyStickTouchBegin.invoke(TouchedAxis());
}

// Only stores the axis; update tells the listeners once a frame, however many drags arrive. A drag
// without a press is dropped.
void UIRockerPlay::onDrag(const engine::PointerEvent& e) {
  if (isTouched) touchedAxis = GetJoyStickAxis(e);
}

// Ignores its argument, which lets followHeldFinger and CloseMePlayer release the stick with an
// empty event.
void UIRockerPlay::onPointerUp(const engine::PointerEvent&) {
  if (engine::Image* base = tmpCanGoplay.get()) base->setEnabled(false);
  if (engine::RectTransform* knob = selfTransform.get()) {
    if (auto* img = knob->getComponent<engine::Image>()) img->setEnabled(false);
    knob->setAnchoredPosition(originPosition);
  }
  isTouched = false;
  touchedAxis = {};
  OnJoyStickTouchEnd.invoke();
}

// Opens or closes the stick for tmpCloseMeToPlay, which PlayerDao_D::stun sends as false and later
// true. Opening sets pickUp_, so a finger held through the stun can take the stick again.
void UIRockerPlay::CloseMePlayer(bool on) {
  if (engine::Image* area = touchArea.get()) area->setRaycastTarget(on);
  pickUp_ = on;
  // A picked-up finger is driven by polling, so its release has to be made here. The end listeners
  // run inside this call.
  if (!on && heldFinger_) {
    heldFinger_.reset();
    onPointerUp({});
  }
  if (engine::Image* base = tmpCanGoplay.get()) base->gameObject().setActive(on);
}

void UIRockerPlay::CloseMe(bool over) {
  if (over && !IsClose) Close();
}

void UIRockerPlay::TimeToME(int seconds) {
  engine::Text* t = DaoJishi.get();
  if (!t) return;  // the countdown reached 0 and its text was removed
  t->setText(std::to_string(seconds));
  // The 0 is the last number: the text object goes, and the emptied reference makes later calls
  // return early.
  if (seconds == 0) {
    world().destroy(&t->gameObject());
    DaoJishi = {};
  }
}

void UIRockerPlay::CANsHOWS(bool offScreen) { show(CanSHows.get(), offScreen); }

void UIRockerPlay::GoStrate2() { show(CanShowsGuangGaoAgain.get(), true); }

namespace {
void resetNumbers() {
  if (AllNumberToLoad::ins) {
    AllNumberToLoad::ins->CanGoNextData();
    AllNumberToLoad::ins->CanLoad();
  }
  if (AllNumberToLoadAI::ins) {
    AllNumberToLoadAI::ins->CanGoNextData();
    AllNumberToLoadAI::ins->CanShowAgain();
  }
}
}  // namespace

// Leaves for the hall. The match is torn down and the numbers are reset before the hall comes
// back, and the screen closes itself last unless it is already closed.
void UIRockerPlay::ButtonOne() {
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->TearDownMatch(false);
  resetNumbers();
  minigame::returnToHall(false);
  SendGameEvent("gt_hall", "lev", std::to_string(HuoAllData::ShowLeves()));
  minigame::freeHall(false);
  if (!IsClose) Close();
}

// Shares the teardown and number reset with ButtonOne, but hands over to GameMain::Again and does
// not close the screen itself.
void UIRockerPlay::ButtonOne2() {
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->TearDownMatch(false);
  resetNumbers();
  if (GameMain::Ins) GameMain::Ins->Again();
}

// Looked up at each event, so the component works at any depth under the screen, and events
// without such a parent are dropped.
UIRockerPlay* UIRockerTouch::screen() const { return gameObject().getComponentInParent<UIRockerPlay>(); }
void UIRockerTouch::onPointerDown(const engine::PointerEvent& e) {
  if (UIRockerPlay* s = screen()) s->onPointerDown(e);
}
void UIRockerTouch::onDrag(const engine::PointerEvent& e) {
  if (UIRockerPlay* s = screen()) s->onDrag(e);
}
void UIRockerTouch::onPointerUp(const engine::PointerEvent& e) {
  if (UIRockerPlay* s = screen()) s->onPointerUp(e);
}

// --- off-screen marker ---

void UIPlayingGOSeeUI::readFields(const engine::TemplateFields& f) { CanShows = f.component<engine::Text>("CanShows"); }

void UIPlayingGOSeeUI::awake() {
  auto& rt = engine::RectTransform::ensure(gameObject());
  labelUI_HalfWidth = rt.sizeDelta().x / 2;
  labelUI_HalfHeight = rt.sizeDelta().y / 2;
  labelUI_img = getComponent<engine::Image>();
}

// Both characters are looked up once, by tag; if either is absent, update returns early and the
// marker stays where it is.
void UIPlayingGOSeeUI::start() {
  AI = minigame::findTagged(world(), minigame::kTagAI);
  Player = minigame::findTagged(world(), minigame::kTagPlayer);
  const auto& s = world().screen();
  Yss = s.width > 0 ? 768.0f * static_cast<float>(s.height) / static_cast<float>(s.width) : 768.0f;
}

void UIPlayingGOSeeUI::update() {
  engine::GameObject* ai = AI.get();
  engine::GameObject* player = Player.get();
  engine::GameObject* camObj = minigame::gameCamera();
  engine::Camera* cam = camObj ? camObj->getComponent<engine::Camera>() : nullptr;
  if (!ai || !player || !cam) return;
  engine::Vec3 d = (ai->transform().position() - player->transform().position()).normalized();
  // The x part of the direction. acos gives only 0 to 180 degrees, so this sign tells update which
  // side the rival is on.
  dot1 = engine::dot(d, {1, 0, 0});
  // Degrees away from world +z; the clamp stops a rounding error just above 1 from giving NaN. A
  // rival straight along +x gives 90 with dot1 = 1, so the marker turns to -90; along -x it turns
  // to +90.
  angle = std::acos(std::clamp(engine::dot(d, {0, 0, 1}), -1.0f, 1.0f)) * 57.29578f;
  if (engine::Text* t = CanShows.get())
    if (auto* data = ai->getComponent<AIData>()) t->setText(std::to_string(data->WoodNumber));
  transform().setLocalEulerAngles({0, 0, dot1 > 0 ? -angle : angle});
  engine::Vec3 p = cam->worldToScreenPoint(ai->transform().position());
  const auto& s = world().screen();
  // Screen pixels to canvas units; the max avoids a division by zero.
  float x = p.x * 768.0f / static_cast<float>(std::max(1, s.width));
  float y = p.y * Yss / static_cast<float>(std::max(1, s.height));
  // Keeps the whole label 10 units inside the edge: a label 100 wide has a half width of 50, so x
  // stays within 60 and 708.
  x = std::clamp(x, labelUI_HalfWidth + 10, 768.0f - labelUI_HalfWidth - 10);
  y = std::clamp(y, labelUI_HalfHeight + 10, Yss - labelUI_HalfHeight - 10);
  tmpChange = {x, y};
  engine::RectTransform::ensure(gameObject()).setAnchoredPosition(tmpChange);
}
