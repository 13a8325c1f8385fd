/*
 * Drives each side's train along its registered slots and decides who wins. A head aims at slot
 * CanShow, counts up on arrival, stops where the next slot is not registered and checks on later
 * updates whether it has been laid. Carriages copy the head's speed and follow a fixed number of
 * slots behind it. The finish watchers compare the head's CanShow with the level's finish id: the
 * player's watcher lays the rest of the track and starts a final run that ends in the win screen,
 * while the rival's opens the loss screen. The flags gOwIN and cANShowsss let whichever side
 * finishes first block the other's result.
 */
#include "minigame/Trains.h"

#include <cmath>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "framework/ui_mgr.h"
#include "minigame/Cameras.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Track.h"

ENGINE_COMPONENT(TrainHand);
ENGINE_COMPONENT(TrainHandAI);
ENGINE_COMPONENT(TrainHandGoAddTraing);
ENGINE_COMPONENT(TrainHandGoAddTraingAI);
ENGINE_COMPONENT(TrainGo);
ENGINE_COMPONENT(TrainGoAI);
ENGINE_COMPONENT(TrainBoxFather);
ENGINE_COMPONENT(TrainBoxFatherAI);
ENGINE_COMPONENT(TrainBox);
ENGINE_COMPONENT(TrainBoxAI);

using EventDispatchSync::EventDispatch;

namespace {
const LeveConfig* currentLevel() {
  return GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
}
const TrainFbx* trainSkin() {
  if (!GameMain::Ins) return nullptr;
  const auto& rows = GameMain::Ins->tmpPiFuConfig.TrainFbx;
  if (rows.empty()) return nullptr;
  int id = HuoAllData::ShowTrainID();
  // A selected id outside the rows falls back to the first train; only an empty table or no
  // GameMain gives null.
  return id >= 1 && static_cast<size_t>(id) <= rows.size() ? &rows[static_cast<size_t>(id - 1)] : &rows.front();
}
void ignoreWithTagged(engine::Component& self, const char* tag) {
  auto* mine = self.getComponent<engine::Collider>();
  engine::GameObject* other = minigame::findTagged(self.world(), tag);
  auto* theirs = other ? other->getComponent<engine::Collider>() : nullptr;
  // Nothing happens unless both objects have a collider.
  if (mine && theirs) self.world().service<engine::Physics>().ignoreCollision(*mine, *theirs);
}
TrackManagerBase* trackOf(bool rival) {
  return rival ? static_cast<TrackManagerBase*>(AllCanShowWoodAI::ins) : static_cast<TrackManagerBase*>(AllCanShowWood::ins);
}
// The train parent's carriages of one side: the player's head looks for a TrainGo only, the
// rival's for a TrainGoAI only.
template <class Go>
TrainGoBase* trainOf(const engine::ObjectRef& father) {
  engine::GameObject* f = father.get();
  return f ? f->getComponent<Go>() : nullptr;
}
// The slot of the track within reach below `self` (the last such) becomes `slot`, marked as a
// start slot. False without a track.
bool takeStartSlot(engine::Component& self, TrackManagerBase* t, engine::Ref<WoodMainBase>& slot) {
  // The result tells only whether there is a track. When no slot is in reach, slot keeps the value
  // it came with.
  if (!t) return false;
  engine::Vec3 here = self.transform().position();
  for (auto& ref : t->allWoodCanGo)
    if (WoodMainBase* s = ref.get())
      if (engine::distance(s->transform().position(), here) < minigame::kStartSlotReach) slot = s;
  if (WoodMainBase* start = slot.get()) start->canshowMeButton = 3;
  return true;
}
void turnTo(engine::Component& self, engine::TweenRef& turn, engine::Vec3 euler, float seconds) {
  engine::Quat want = engine::Quat::euler(euler);
  // A turn is skipped only when the object already faces the right way and no tween is running; a
  // running one might still be carrying it elsewhere and has to be replaced.
  if (engine::angleBetween(self.transform().rotation(), want) < 0.01f && !turn.isActive()) return;
  turn.kill();
  turn = engine::tween::rotate(self.gameObject(), euler, seconds);
}
}  // namespace

// --- heads ---

void TrainHeadBase::AddMyUnduerDown() {
  if (takeStartSlot(*this, track(), tmpMyWood)) placeCarriages();
}

TrackManagerBase* TrainHeadBase::track() const { return trackOf(rival()); }
int TrainHeadBase::finishId() const {
  const LeveConfig* L = currentLevel();
  // Without a level the finish id is 0.
  if (!L) return 0;
  return rival() ? L->tmpAIZhenMuID : L->tmpplayerZhenMuID;
}
float TrainHeadBase::speedCap() const {
  // Without the side's settings object the cap is 0, so speedUp holds the train at a standstill.
  if (rival()) return AllNumberToLoadAI::ins ? AllNumberToLoadAI::ins->SpeedToTrain : 0.0f;
  return AllNumberToLoad::ins ? AllNumberToLoad::ins->SpeedToTrain : 0.0f;
}
TrainGoBase* TrainHeadBase::train() const {
  return rival() ? trainOf<TrainGoAI>(tmpMyFather) : trainOf<TrainGo>(tmpMyFather);
}
engine::Vec3 TrainHeadBase::slotTarget(const WoodMainBase& slot) const {
  // The rival's slots are registered while still raised and then animated, so its head uses the
  // stored position. The player's are registered as they start to drop, and its head follows them
  // down.
  return rival() ? slot.tmpMePos : slot.transform().position();
}
float* TrainHeadBase::progressOut() const {
  if (!GameMain::Ins) return nullptr;
  return rival() ? &GameMain::Ins->CanShowPlayeringAI : &GameMain::Ins->CanShowPlayering;
}

void TrainHeadBase::ReadRotation() {
  TrackManagerBase* t = track();
  // The head turns by a slot it has already passed. Arriving at slot 10 makes CanShow 11 before
  // this runs, so slot 8 is read.
  WoodMainBase* slot = t ? t->slotAt(CanShow - 3) : nullptr;
  if (!slot) return;  // before the track's first slot or past its last
  float y = slot->transform().localEulerAngles().y;
  // A yaw of 0 marks a straight piece, on which the head returns to the rotation it had at the
  // start.
  if (y != 0)
    turnTo(*this, turn_, {0, y, 0}, 0.2f);
  else
    turnTo(*this, turn_, tmpMeReop, 0.25f);
}

float TrainHeadBase::progress() const {
  int span = finishId() - tmpCanShow;
  if (span == 0) return CanShow >= finishId() ? 1.0f : 0.0f;  // a start on the finish is no division
  // Starting at slot 7 with the finish at 47, CanShow 27 gives 20 / 40 = 0.5. The value is not
  // limited, so running on past the finish gives more than 1.
  return static_cast<float>(CanShow - tmpCanShow) / static_cast<float>(span);
}

void TrainHeadBase::readFields(const engine::TemplateFields& f) { tmpMess = f.object("tmpMess"); }

void TrainHeadBase::start() {
  if (!tmpMess) tmpMess = &gameObject();
  tmpMeReop = transform().eulerAngles();
  resetRun();
  AddMyUnduerDown();
}

void TrainHeadBase::update() {
  // Restart check of a stopped train: the flag is set at the end of one update and used in the
  // next. If the slot after the last one reached has been laid by then, CnaShows starts a new run
  // in the same update.
  if (CnaShowsDisWood) {
    CnaShowsDisWood = false;
    if (TrackManagerBase* t = track(); t && t->registered(CanShow + 1)) CnaShows = true;
  }
  if (CnaShows) {
    CnaShows = false;
    CanGoAdd(false);
  }
  if (CanGo)
    drive();
  else if (CanShiws)
    CnaShowsDisWood = true;
  if (float* out = progressOut()) *out = progress();
}

void TrainHeadBase::placeCarriages() {
  if (TrainGoBase* go = train()) go->CanAddGoShowMyDown();
}
void TrainHeadBase::restartCarriages() {
  if (TrainGoBase* go = train()) go->restartAll();
}
void TrainHeadBase::startCarriages(int n) {
  if (TrainGoBase* go = train()) go->CanAddBoxSpeed(n);
}

// Starts or resumes a run and sets CnaDis to the last slot that can be reached without a gap.
void TrainHeadBase::runRequest() {
  TrackManagerBase* t = track();
  if (!t) return engine::log::missing(gameObject(), "its side's track", "the train does not move on");
  // CanShow is still 0 only before the first run, which also fixes tmpCanShow as the zero point of
  // progress.
  if (CanShow == 0) {
    int n = t->registeredCount();
    WoodMainBase* last = t->slotAt(n - 1);
    // Ids start at 0, so the last of n registered slots is n - 1. With 12 registered and the start
    // at slot 7, CnaDis is 11 and the carriages are sent 4 slots ahead.
    CnaDis = last ? last->slotId() : n - 1;
    WoodMainBase* start = tmpMyWood.get();
    CanShow = tmpCanShow = start ? start->slotId() : 0;
    startCarriages(CnaDis - CanShow);
  } else {
    if (WoodMainBase* s = t->slotAt(CanShow)) tmpMyWood = s;
    // From slot 15 with 16 to 18 registered, this ends at 18.
    CnaDis = CanShow;
    while (t->registered(CnaDis + 1)) ++CnaDis;
    // If slot CanShow could not be found, tmpMyWood is still the earlier slot and the head resumes
    // from that one.
    if (WoodMainBase* s = tmpMyWood.get()) CanShow = s->slotId();
    restartCarriages();
  }
  CanGo = true;
}

// Stops the train when the slot it aims at is not registered, and tells the caller whether it did.
bool TrainHeadBase::stopIfMissing() {
  TrackManagerBase* t = track();
  if (t && t->registered(CanShow)) return false;
  CanShiws = true;
  tmpCanGo = 0;
  CanGo = false;
  // Steps back to the last slot reached. With slots up to 11 laid, CanShow goes from 12 to 11, and
  // the restart check then waits for slot 12 and not 13.
  CanShow -= 1;
  return true;
}

// Catches the first time the head aims at the last registered slot: with 12 registered, that is
// CanShow 11. Setting CanShiws hands later stops over to stopIfMissing and switches on the restart
// check in update.
bool TrainHeadBase::firstStop() {
  TrackManagerBase* t = track();
  if (!t || CanShow < t->registeredCount() - 1) return false;
  CanShiws = true;
  return true;
}

// Unlike stopIfMissing, this leaves CanShow on the slot being aimed at.
void TrainHeadBase::halt() {
  CanGo = false;
  tmpCanGo = 0;
}

void TrainHeadBase::speedUp(float capScale) {
  tmpCanGo += world().deltaTime() * (currentLevel() ? currentLevel()->tarinFloatToSpeed : 0.0f);
  float cap = speedCap();
  // Passing the cap sets the speed to capScale times the cap. With a cap of 0.2 and a scale of 2,
  // the speed climbs to 0.2 and then jumps to 0.4, where it stays.
  if (tmpCanGo > cap) tmpCanGo = capScale * cap;
}

void TrainHeadBase::moveStep() {
  TrackManagerBase* t = track();
  WoodMainBase* slot = t ? t->slotAt(CanShow) : nullptr;
  if (!slot) return;  // past the track's last slot
  engine::Vec3 target = slotTarget(*slot);
  float d = engine::distance(transform().position(), target);
  // tmpCanGo is the distance covered in one update, not in one second. mayMove holds back only the
  // movement; the arrival check below still runs.
  if (mayMove()) transform().setPosition(engine::moveTowards(transform().position(), target, tmpCanGo));
  // The distance was measured before the step, so an arrival is counted in the update after the
  // one that brought the head into reach.
  if (d < minigame::kSlotArrival) {
    CanShow += 1;
    // Has to follow the count, because ReadRotation works from the new CanShow.
    ReadRotation();
  }
}

void TrainHand::resetRun() {
  gOwIN = false;
  CanGoendtwo = false;
  CanGoEnd = false;
}

// Called with false to resume after a stop and with true by the finish watcher for the final run.
void TrainHand::CanGoAdd(bool tmpQ) {
  if (engine::GameObject* m = tmpMess.get())
    if (auto* watcher = m->getComponent<TrainHandGoAddTraing>()) watcher->CanWin = true;
  runRequest();
  CanGoEnd = tmpQ;
  if (!tmpQ) return;
  // From here on drive allows twice the speed cap.
  CanGOTreainDiess = true;
  if (AIDao_D::Ins) AIDao_D::Ins->CanPlaying = false;
  minigame::setDarkness(false);
  if (engine::GameObject* cam = minigame::gameCamera())
    if (auto* follow = cam->getComponent<CamerGoPlay>()) follow->CameraGoShow(true);
  if (engine::GameObject* ai = minigame::findTagged(world(), minigame::kTagAI))
    if (auto* test = ai->getComponent<QMR_IsRendering>()) test->isRendering = false;
}

void TrainHand::drive() {
  // On the final run the speed may reach twice the cap.
  speedUp(CanGOTreainDiess ? 2.0f : 1.0f);
  // Every stop copies CanGoEnd, which is true only on the final run, so an ordinary stop for a
  // missing plank never counts as the win.
  if (stopIfMissing()) CanGoendtwo = CanGoEnd;
  moveStep();
  if (!CanShiws) {
    if (firstStop()) {
      CanGoendtwo = CanGoEnd;
      // Before the finish the head halts here. At or past it, it drives on until stopIfMissing
      // finds no further slot.
      if (CanShow < finishId()) halt();
    }
  } else if (stopIfMissing()) {
    CanGoendtwo = CanGoEnd;
  }
}

void TrainHand::update() {
  TrainHeadBase::update();
  // The win waits until the head really stands still. Both flags are cleared before the call, so
  // it is made once per final run.
  if (CanGoendtwo && !CanGo) {
    minigame::setDarkness(false);
    if (PlayerDao_D::Ins) PlayerDao_D::Ins->CanShows = true;
    CanGoendtwo = false;
    CanGoEnd = false;
    CanPlayShowMeWin(0);
  }
}

void TrainHand::CanPlayShowMeWin(int) {
  // gOwIN is set when the rival's finish has already decided the match as a loss.
  if (gOwIN) return;
  if (engine::GameObject* ai = minigame::findTagged(world(), minigame::kTagAI))
    if (auto* rival = ai->getComponent<AIGoScript>()) rival->CanGo = true;
  CanGopLAYERiNG();
}

void TrainHand::CanGopLAYERiNG() {
  minigame::setDarkness(false);
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("win");
  EventDispatch::Dispatch<bool>(EventConst::tmpCanCloseUI, true);
  if (GameMain::Ins && GameMain::Ins->UIMgr) GameMain::Ins->UIMgr->CreateUIByPath(UIOver::kPath, true);
}

void TrainHandAI::resetRun() { cANShowsss = false; }

// The argument is ignored, as the rival has no final run: its watcher opens the loss screen as
// soon as the finish is reached.
void TrainHandAI::CanGoAdd(bool) {
  if (engine::GameObject* m = tmpMess.get())
    if (auto* watcher = m->getComponent<TrainHandGoAddTraingAI>()) watcher->CanPlayer = true;
  runRequest();
}

void TrainHandAI::drive() {
  speedUp(1.0f);
  moveStep();
  if (!CanShiws) {
    // Halts whatever the finish id is, unlike the player's head.
    if (firstStop()) halt();
  } else {
    stopIfMissing();
  }
}

// --- finish watchers ---

void TrainHandGoAddTraing::start() {
  if (HuoAllData::ShowLeves() == 2) ignoreWithTagged(*this, minigame::kTagPlayer);
  NumberToTrains = 0;
  CanEnd = false;
  CanWin = false;
}

void TrainHandGoAddTraing::update() {
  auto* head = getComponent<TrainHand>();
  if (!head) return engine::log::missing(gameObject(), "component TrainHand", "the win is not checked");
  // CanWin is set by the head's CanGoAdd, so a train that has not been started cannot win.
  if (head->CanShow >= (currentLevel() ? currentLevel()->tmpplayerZhenMuID : 0) && CanWin) CanEnd = true;
  if (!CanEnd) return;
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("finish 1");
  EventDispatch::Dispatch<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, MyAnimationZhu::daiji);
  // Registers the remaining slots before the final run is requested, so that runRequest finds the
  // track complete to its end.
  if (AllCanShowWood::ins) AllCanShowWood::ins->CanGoAllAddCanGoDis();
  head->CanGoAdd(true);
  EventDispatch::Dispatch<bool>(EventConst::tmpCloseMeToPlay, false);
  // These have to be cleared after CanGoAdd, which sets CanWin again. Cleared earlier, the next
  // update would still see CanShow past the finish and run the whole ending again.
  CanEnd = false;
  CanWin = false;
}

void TrainHandGoAddTraingAI::start() { NumberToTrains = 0; }

void TrainHandGoAddTraingAI::update() {
  auto* head = getComponent<TrainHandAI>();
  if (!head) return engine::log::missing(gameObject(), "component TrainHandAI", "the rival's win is not checked");
  // CanPlayer stays set after the finish, so LoadNewUI is called again on later updates;
  // lossHandled makes those calls do nothing.
  if (head->CanShow >= (currentLevel() ? currentLevel()->tmpAIZhenMuID : 0) && CanPlayer) CanGoPlayer = true;
  if (CanGoPlayer) {
    LoadNewUI();
    CanGoPlayer = false;
  }
}

void TrainHandGoAddTraingAI::LoadNewUI() {
  auto* head = getComponent<TrainHandAI>();
  // No loss is declared once the player has finished first, which sets cANShowsss, or once it has
  // been declared already.
  if (!head || head->cANShowsss || lossHandled) return;
  lossHandled = true;
  if (LoadAllGameJevt::ins)
    if (engine::GameObject* father = LoadAllGameJevt::ins->tmpFather.get())
      if (auto* go = father->getComponent<TrainGo>())
        if (engine::GameObject* h = go->TarinHand.get())
          if (auto* player = h->getComponent<TrainHand>()) {
            player->GoDisAIToShow = false;
            // Blocks the win screen in CanPlayShowMeWin, even if the player's train was about to
            // end its run.
            player->gOwIN = true;
            player->CanGo = false;
          }
  minigame::setDarkness(false);
  if (engine::GameObject* ai = minigame::findTagged(world(), minigame::kTagAI))
    if (auto* rival = ai->getComponent<AIGoScript>()) rival->CanGo = true;
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("loss");
  EventDispatch::Dispatch<bool>(EventConst::tmpCanCloseUI, true);
  if (GameMain::Ins && GameMain::Ins->UIMgr) GameMain::Ins->UIMgr->CreateUIByPath(UIOverLose::kPath, true);
}

void TrainHandGoAddTraingAI::addShowCanGo(engine::GameObject& tmpPlayer) {
  if (auto* data = tmpPlayer.getComponent<AIData>()) {
    // The wood is added to the total before the carried count is zeroed; without AllNumberToLoadAI
    // it is just cleared.
    if (AllNumberToLoadAI::ins) AllNumberToLoadAI::ins->AllWoodCanSHow += data->WoodNumber;
    data->WoodNumber = 0;
  }
}

// --- carriages ---

int TrainGoBase::firstOffset() const {
  // Distance in slots from the head to the first carriage. This and laterOffset must match
  // TrainBoxBase::offset, or the carriages start in places they do not keep while driving.
  if (rival()) return 7;
  const TrainFbx* T = trainSkin();
  return T ? T->TrainJianGe3 : 0;
}
int TrainGoBase::laterOffset() const {
  if (rival()) return 5;
  const TrainFbx* T = trainSkin();
  return T ? T->TrainJianGe4 : 0;
}

void TrainGoBase::CanAddGoShowMyDown() {
  // Only the first call assigns slots, so a later one cannot move carriages that are already under
  // way.
  if (TMPid == 0) {
    engine::GameObject* h = TarinHand.get();
    auto* head = h ? h->getComponent<TrainHeadBase>() : nullptr;
    WoodMainBase* start = head ? head->tmpMyWood.get() : nullptr;
    TrackManagerBase* t = trackOf(rival());
    if (start && t) {
      int key = start->slotId();
      int k = 0;
      for (auto& ref : tmpAllTarn) {
        // With the rival's head at slot 20, the carriages get slots 13, 8 and 3. The lookup covers
        // registered slots only, so a carriage whose slot is not laid gets none. The count also
        // goes on past an empty entry, which keeps the spacing of those behind it.
        key -= k == 0 ? firstOffset() : laterOffset();
        if (engine::GameObject* o = ref.get())
          if (auto* box = o->getComponent<TrainBoxBase>()) box->TmpMyWoodsGo = t->slotAt(key);
        ++k;
      }
    }
  }
  TMPid += 1;
}

void TrainGoBase::CanAddBoxSpeed(int IdToNumber) {
  TrackManagerBase* t = trackOf(rival());
  if (!t) return engine::log::missing(gameObject(), "its side's track", "the carriages keep their speed");
  for (auto& ref : tmpAllTarn) {
    engine::GameObject* o = ref.get();
    auto* box = o ? o->getComponent<TrainBoxBase>() : nullptr;
    WoodMainBase* at = box ? box->TmpMyWoodsGo.get() : nullptr;
    if (!at) continue;
    // Sends each carriage as many slots ahead as the head will travel: with 4, a carriage at slot
    // 13 gets slot 17. One without a start or target slot is left alone.
    if (WoodMainBase* slot = t->slotAt(IdToNumber + at->slotId())) box->CanGoAdd(*slot);
  }
}

void TrainGoBase::restartAll() {
  for (auto& ref : tmpAllTarn)
    if (engine::GameObject* o = ref.get())
      if (auto* box = o->getComponent<TrainBoxBase>()) box->CanGo = true;
}

void TrainBoxFatherBase::awake() {
  if (!tmpMeTrBox) tmpMeTrBox = getComponent<TrainBoxBase>();
  // Links the carriage to its holder here in awake, because the carriage's start takes its number
  // from the holder's name.
  if (TrainBoxBase* box = tmpMeTrBox.get()) box->tmpFather = this;
}

void TrainBoxBase::CanGoAdd(WoodMainBase& CanGoPlayer) {
  // The starting slot has to be read before TmpMyWoodsGo is replaced by the target below, and only
  // on the first run; later runs keep the count.
  if (CanShow == 0) {
    WoodMainBase* start = TmpMyWoodsGo.get();
    CanShow = start ? start->slotId() : 0;
  }
  CanGoNumber = CanGoPlayer.slotId();
  CanGo = true;
  TmpMyWoodsGo = &CanGoPlayer;
}

TrackManagerBase* TrainBoxBase::track() const { return trackOf(rival()); }

int TrainBoxBase::offset() const {
  // Slots between this carriage and the head: the rival's carriages 0, 1 and 2 follow 7, 12 and 17
  // behind.
  if (rival()) return 7 + ID * 5;
  const TrainFbx* T = trainSkin();
  return T ? T->TrainJianGe3 + ID * T->TrainJianGe4 : 0;
}

void TrainBoxBase::AddMyUnduerDown() { takeStartSlot(*this, track(), tmpMyWood); }

void TrainBoxBase::start() {
  if (rival())
    ignoreWithTagged(*this, minigame::kTagAI);
  else if (HuoAllData::ShowLeves() == 2)
    ignoreWithTagged(*this, minigame::kTagPlayer);
  TrainBoxFatherBase* holder = tmpFather.get();
  // The number in the name sets the distance to the head. A negative result counts as 0, which
  // puts the carriage directly behind the head.
  ID = std::max(0, minigame::numberAfterUnderscore(holder ? holder->gameObject().name() : gameObject().name()));
  tmpMeReop = transform().eulerAngles();
  AddMyUnduerDown();
}

void TrainBoxBase::ReadRotation() {
  TrackManagerBase* t = track();
  WoodMainBase* slot = t ? t->slotAt(CanShow) : nullptr;
  if (!slot) return;  // before the track's first slot or past its last
  float y = slot->transform().localEulerAngles().y;
  if (y != 0)
    turnTo(*this, turn_, {tmpMeReop.x, y + tmpMeReop.y, 0}, 0.2f);
  else
    turnTo(*this, turn_, tmpMeReop, rival() ? 0.25f : 0.2f);
}

void TrainBoxBase::update() {
  TrainBoxFatherBase* holder = tmpFather.get();
  TrainHeadBase* head = holder ? holder->TarinHand.get() : nullptr;
  TrackManagerBase* t = track();
  if (!head || !t) return;
  int off = offset();
  if (CanGo) {
    // Copying the head's speed on every update keeps the train together.
    tmpCanGo = head->tmpCanGo;
    if (WoodMainBase* slot = t->slotAt(CanShow)) {
      // Both sides' carriages head for where the slot stands now (the rival's head for where
      // it was made).
      engine::Vec3 target = slot->transform().position();
      float d = engine::distance(transform().position(), target);
      if (head->mayMove()) transform().setPosition(engine::moveTowards(transform().position(), target, tmpCanGo));
      if (d < minigame::kSlotArrival) {
        // The turn is read before counting up, so a carriage turns by the slot it has just
        // reached.
        ReadRotation();
        CanShow += 1;
      }
    }
    // CanShow + off is where the head belongs when this carriage is at CanShow. With an offset of
    // 12, a carriage aiming at slot 8 stops if slot 20 is not laid, and steps back by one as the
    // head does.
    if (!t->registered(CanShow + off)) {
      tmpCanGo = 0;
      CanGo = false;
      CanShow -= 1;
    }
  }
  // Restarts a carriage that has fallen behind: with the head at 25 and an offset of 12, it has to
  // be below slot 13.
  if (t->registered(CanShow + off) && head->CanGo && CanShow < head->CanShow - off) CanGo = true;
  // Comes last so that a stopped head overrules the restart above.
  if (!head->CanGo) CanGo = false;
}
