/*
 * Runs the hall's lift as a loop between one car and its four floors. A person asking a floor for
 * a spot puts that floor on the car's call list; the car travels there, the floor opens, riders
 * get off at floors 2 to 4, and waiting people are sent in. Once the last boarder is inside, the
 * floor shuts its doors and asks the car for its next trip. Floors reach the car through the
 * shared DianTiJiao::Ins, and a floor's busy flag holds back the delayed dispatch while its doors
 * are working.
 */
#include "hall/DianTiJiao.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/ElevatorDispatch.h"
#include "hall/HallContext.h"
#include "hall/NPCgo_2D.h"

ENGINE_COMPONENT(DianTiJiao);
ENGINE_COMPONENT(DaiTiMain);
ENGINE_COMPONENT(KanPlayDian);

DianTiJiao* DianTiJiao::Ins = nullptr;

namespace {

void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

template <class T>
bool contains(const std::vector<engine::Ref<T>>& list, const T* item) {
  return std::find(list.begin(), list.end(), engine::Ref<T>(item)) != list.end();
}

// A list may hold references to people who have left the game, so a list that is not empty can
// still have nobody in it.
template <class T>
bool anyAlive(const std::vector<engine::Ref<T>>& list) {
  return std::any_of(list.begin(), list.end(), [](const engine::Ref<T>& r) { return static_cast<bool>(r); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The car

void DianTiJiao::awake() { Ins = this; }

// Clears the shared pointer only if it still names this car, so a car that awoke later keeps its
// place.
void DianTiJiao::onDestroy() {
  if (Ins == this) Ins = nullptr;
}

void DianTiJiao::start() {
  AllDianTiGo.clear();
  CanUpOrDown = true;
  AllDianTi = {{1, One}, {2, Two}, {3, Three}, {4, Four}};
  AllNpcList.clear();
  // Indexing the map creates an empty rider list for each floor.
  for (int f = 1; f <= 4; ++f) AllNpcList[f];
  CanGo(1, true);
  // The car steps only while it travels between floors.
  setIdle(!CanGoBool);
}

DaiTiMain* DianTiJiao::floor(int f) const {
  auto it = AllDianTi.find(f);
  return it == AllDianTi.end() ? nullptr : it->second.get();
}

// The default branch answers for floor 4 and for any other number; CanGo checks the range 1 to 4
// before it asks.
engine::Vec3 DianTiJiao::stopOf(int f) const {
  switch (f) {
    case 1: return OnePos;
    case 2: return TwoPos;
    case 3: return ThreePos;
    default: return FourPos;
  }
}

bool DianTiJiao::ridersEmpty() const {
  return std::all_of(AllNpcList.begin(), AllNpcList.end(), [](const auto& kv) { return kv.second.empty(); });
}

bool DianTiJiao::anyFloorBusy() const {
  return std::any_of(AllDianTi.begin(), AllDianTi.end(), [](const auto& kv) { return kv.second && kv.second->busy(); });
}

// Each floor is listed at most once. With CANgOS set, the call that makes the list one long also
// starts the car after a second; later calls only join the list and are served by the dispatch
// that ends each door closing.
void DianTiJiao::ListToEnDianTiIn(int IDlou, bool CANgOS) {
  if (std::find(AllDianTiGo.begin(), AllDianTiGo.end(), IDlou) != AllDianTiGo.end()) return;
  // The car's floor needs no call while the car stands there; once it is on its way out, a call
  // from the floor it left is kept, so that floor is not left waiting.
  if (IDlou == DianTiID && !CanGoBool) return;
  AllDianTiGo.push_back(IDlou);
  if (AllDianTiGo.size() == 1 && CANgOS) {
    engine::Ref<DianTiJiao> self(this);
    delayedDispatch_ = engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
      // A floor still opening or closing dispatches the car itself when it is done.
      if (self && self->CanGos && self->ridersEmpty() && !self->anyFloorBusy()) self->CanGoDianTiOut();
    });
  }
}

// Sends the car on its next trip. The chooser returns nothing at all only when the car's floor is
// not 1 to 4, as with the -1 it has before its first arrival.
void DianTiJiao::CanGoDianTiOut() {
  auto choice = chooseElevatorTarget(DianTiID, CanUpOrDown, AllDianTiGo);
  if (!choice) return;  // no floor is waiting for the lift
  CanUpOrDown = choice->up;
  DaiTiMain* here = floor(DianTiID);
  if (!choice->target) {
    // At rest on floor 1 with people still waiting there: open again for them.
    if (here && here->hasWaiters() && !here->busy()) here->CanPlayer();
    return;
  }
  if (DianTiID >= 2) engine::log::info(std::to_string(*choice->target));
  // People left behind get their floor called again. Leaving 2 upwards for 4 with somebody still
  // waiting at 2 makes the list 4, 2; after 4 is served the car comes back down to 2.
  if (here && here->hasWaiters() && *choice->target != DianTiID &&
      std::find(AllDianTiGo.begin(), AllDianTiGo.end(), DianTiID) == AllDianTiGo.end())
    AllDianTiGo.push_back(DianTiID);
  CanGo(*choice->target, false);
}

// Two kinds of trip: with CanShowsOne the car glides to floor 1 in two seconds by tween, whatever
// CanGoID says; otherwise only the target is set and update() moves the car. CanGos stays false
// for the whole trip and so refuses a second departure.
void DianTiJiao::CanGo(int CanGoID, bool CanShowsOne) {
  if (CanShowsOne) {
    CanGos = false;
    tmpQ2s.kill();
    if (!JiaoZi) return engine::log::missing(gameObject(), "the lift car (field JiaoZi)", "the lift does not move");
    engine::Ref<DianTiJiao> self(this);
    tmpQ2s = engine::tween::localMove(*JiaoZi.get(), OnePos, 2.0f).setEase(engine::Ease::Linear).onComplete([self] {
      if (!self) return;  // the lift left with the hall
      self->CanGos = true;
      self->DianTiID = 1;
      self->MuBiaoID = 1;
      if (DaiTiMain* f = self->floor(1)) f->OpenDoor();
    });
    return;
  }
  if (!CanGos || DianTiID == -1) return;
  CanGos = false;
  if (CanGoID >= 1 && CanGoID <= 4 && CanGoID != DianTiID) {
    MuBioPos = stopOf(CanGoID);
    MuBiaoID = CanGoID;
  }
  CanGoBool = true;
  // Without this the component would stay idle and update() would not move the car.
  setIdle(false);
}

void DianTiJiao::update() {
  if (!CanGoBool || !JiaoZi) return;
  engine::Transform& car = JiaoZi->transform();
  // Covers at most Speed per frame, so a gap of 5 units at 0.05 takes about 100 frames.
  engine::Vec3 p = engine::moveTowards(car.localPosition(), MuBioPos, Speed);
  car.setLocalPosition(p);
  if ((p - MuBioPos).length() < 1e-5f) {
    CanGos = true;
    CanGoBool = false;
    setIdle(true);
    // The new floor is recorded before its doors open, because the floor may dispatch the car at
    // once and the chooser starts from DianTiID.
    DianTiID = MuBiaoID;
    OpenFen(MuBiaoID);
  }
}

void DianTiJiao::OpenFen(int ID) {
  // The call is struck off first: OpenDoor on floor 1 reads a non-empty list as work elsewhere,
  // and a leftover entry would also block a fresh call from this floor.
  CanDIssNumberToAllDiantiGo(ID);
  if (DaiTiMain* f = floor(ID)) f->OpenDoor();
}

void DianTiJiao::CanDIssNumberToAllDiantiGo(int IDloU) {
  AllDianTiGo.erase(std::remove(AllDianTiGo.begin(), AllDianTiGo.end(), IDloU), AllDianTiGo.end());
}

// The leaves take 0.85 s, less than the second a floor waits before it lets people walk.
void DianTiJiao::OpenDoor() {
  if (tmpOneDoor) engine::tween::moveAxis(*tmpOneDoor.get(), 0, doorOneOpen, 0.85f, true);
  if (tmpTwoDoor) engine::tween::moveAxis(*tmpTwoDoor.get(), 0, doorTwoOpen, 0.85f, true);
}

void DianTiJiao::CloseDoor() {
  if (tmpOneDoor) engine::tween::moveAxis(*tmpOneDoor.get(), 0, doorOneShut, 0.85f, true);
  if (tmpTwoDoor) engine::tween::moveAxis(*tmpTwoDoor.get(), 0, doorTwoShut, 0.85f, true);
}

// ---------------------------------------------------------------------------------------------
// A floor

void DaiTiMain::start() {
  ShowMe(HuoAllData::ShowDaTingLeves());
  show(tmpDeng, false);
  show(tmpDeng2, false);
  show(tmpDeng3, false);
  CanNPCgoS = true;
  tmpAllNPC.clear();
  // Spots need this link to reach the floor's boarding list.
  for (auto& s : MeAllCanDian)
    if (s) s->MyFather = this;
  for (auto& s : MeAllCanDianInJiaoZi)
    if (s) s->MyFather = this;
  if (tmpCanAllInNpc)
    if (auto* c = tmpCanAllInNpc->getComponent<KanPlayDian>()) {
      c->MyFather = this;
      // The catch-all joins the ordinary spots, so the loops that close, reopen and empty spots
      // include it.
      MeAllCanDian.push_back(c);
    }
  // The shut positions are read from the scene, so the gate leaves must stand shut when this runs.
  if (ZhaLanMens2) StartOne1 = ZhaLanMens2->transform().localPosition();
  if (ZhaLanMens2you) StartOne2 = ZhaLanMens2you->transform().localPosition();
  if (ZhaLanMens3) StartTwo1 = ZhaLanMens3->transform().localPosition();
  if (ZhaLanMens3you) StartTwo2 = ZhaLanMens3you->transform().localPosition();
  watchBoarders();
}

// The floor steps only while boarders walk into the car, to notice one that leaves or is sent
// elsewhere on its way.
void DaiTiMain::watchBoarders() { setIdle(boarders_.empty()); }

void DaiTiMain::update() {
  if (boarders_.empty()) return;
  // A boarder that left the game, or was sent elsewhere on its way in, no longer holds the doors.
  size_t before = boarders_.size();
  boarders_.erase(std::remove_if(boarders_.begin(), boarders_.end(),
                                 [](const engine::Ref<NPCgo_2D>& b) { return !b || b->TeShuID != ArrivalCode::IntoCar; }),
                  boarders_.end());
  if (boarders_.size() == before) return;
  watchBoarders();
  tmpNumberToNpc = static_cast<int>(boarders_.size());
  // Nobody is left to report through boarderIn, so the doors are closed from here.
  if (tmpNumberToNpc == 0) CloseDoor();
}

// Counts both the boarding list and those held at the spots while boarding was closed.
bool DaiTiMain::hasWaiters() const {
  if (anyAlive(tmpAllNPC)) return true;
  return std::any_of(MeAllCanDian.begin(), MeAllCanDian.end(),
                     [](const engine::Ref<KanPlayDian>& s) { return s && anyAlive(s->LinShiList); });
}

// Calls the car to this floor, then claims the first free spot. A claimed spot stays taken until
// GetUpGoSun frees it; when none is free the catch-all is returned, however many already stand
// there.
KanPlayDian* DaiTiMain::GetOutDian(NPCgo_2D& tmpME) {
  if (DianTiJiao* car = DianTiJiao::Ins) car->ListToEnDianTiIn(tmpMyLouID, car->AllDianTiGo.empty());
  for (auto& s : MeAllCanDian)
    if (s && s->canGo) {
      s->canGo = false;
      return s.get();
    }
  return tmpCanAllInNpc ? tmpCanAllInNpc->getComponent<KanPlayDian>() : nullptr;
}

// Starts boarding if the car is standing here with its doors settled. CanNPCgoS lets this through
// once; it is set again when the floor next opens or passes the car on.
void DaiTiMain::Go() {
  if (!CanNPCgoS || !anyAlive(tmpAllNPC)) return;
  CanNPCgoS = false;
  DianTiJiao* car = DianTiJiao::Ins;
  // Doors that are closing finish first; the car then comes back for this floor.
  if (car && car->DianTiID == tmpMyLouID && car->CanGos && !busy_) GetUpGo();
}

void DaiTiMain::OpenDoor() {
  // Floor 1 with nobody waiting keeps its doors shut after the first opening and sends the car
  // straight on if there are calls. The other floors open each time, since riders may have to get
  // off.
  if (tmpQ == 0 || anyAlive(tmpAllNPC) || tmpMyLouID != 1) {
    CanPlayer();
    return;
  }
  CanNPCgoS = true;
  if (DianTiJiao* car = DianTiJiao::Ins)
    if (!car->AllDianTiGo.empty()) car->CanGoDianTiOut();
}

void DaiTiMain::showInterior(bool shown) {
  show(JiaoZiNei, shown);
  show(JiaoZiNei2, shown);
  show(JiaoZiNei3, shown);
}

void DaiTiMain::openCarDoors() {
  if (DianTiJiao* car = DianTiJiao::Ins) car->OpenDoor();
  if (HuoAllData::ShowDaTingLeves() == 1) hall::playClip(ZhaLanMens.get(), "kaimen");
  OpenDoorZhaLan();
  showInterior(true);
}

void DaiTiMain::CanPlayer() {
  busy_ = true;
  // Drops an earlier pending step, so that arrive() does not run twice for one opening.
  tmpQCanGo.kill();
  show(tmpDeng, true);
  show(tmpDeng2, true);
  show(tmpDeng3, true);
  openCarDoors();
  engine::Ref<DaiTiMain> self(this);
  tmpQCanGo = engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    if (self) self->arrive();
  });
}

void DaiTiMain::arrive() {
  Doors = true;
  // People held at the spots must join the boarding list before the checks below, or the floor
  // would look empty and close on them.
  for (auto& s : MeAllCanDian)
    if (s) s->CanADDToPaiDuiListAgain();
  DianTiJiao* car = DianTiJiao::Ins;
  if (tmpMyLouID >= 2 && car) {
    // The riders for this floor get off; the car's list and this floor's trade storage.
    std::vector<engine::Ref<NPCgo_2D>>& riders = arriving_;
    riders.clear();
    // Swapping leaves the car with an empty list for this floor, so these riders are not let off
    // again on the next visit.
    std::swap(riders, car->AllNpcList[tmpMyLouID]);
    engine::GameObject* root = AllRoomMain::ins ? &AllRoomMain::ins->gameObject() : nullptr;
    for (auto& r : riders) {
      NPCgo_2D* p = r.get();
      if (!p) continue;
      // Riders hang under the car and would travel on with it. The depth is set after the move
      // because it is local to the new parent.
      p->gameObject().setParent(root, true);
      p->CanPlayer(XiaDianTiDian.get(), ArrivalCode::OutOfCar);
      engine::Vec3 lp = p->transform().localPosition();
      p->transform().setLocalPosition({lp.x, lp.y, -0.1f});
    }
  }
  if (tmpMyLouID != 1 || tmpQ > 0) {
    if (anyAlive(tmpAllNPC)) {
      CanNPCgoS = false;
      engine::log::info("上电梯走人");
      GetUpGo();
    } else {
      CanNPCgoS = true;
      engine::log::info("CloseDoor");
      CloseDoor();
    }
  } else {
    // The first opening at floor 1: the car waits there open until the first boarder.
    if (anyAlive(tmpAllNPC)) {
      CanNPCgoS = false;
      GetUpGo();
    } else {
      CanNPCgoS = true;
      busy_ = false;
    }
  }
  // Counted after the decision above, which needs to see 0 at the first opening.
  ++tmpQ;
}

void DaiTiMain::GetUpGo() {
  busy_ = true;
  // From here on new arrivals are held at their spot instead of joining the list being boarded.
  for (auto& s : MeAllCanDian)
    if (s) s->CanIn = false;
  if (Doors) {
    GetUpGoSun();
    return;
  }
  openCarDoors();
  engine::Ref<DaiTiMain> self(this);
  tmpQCanGo = engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    if (self) self->GetUpGoSun();
  });
}

// Sends the waiting people into the car. Two bound for 3 and one for 4 give three boarders, rider
// lists of two and one, and calls for 3 and 4; the doors start closing when the third is inside.
void DaiTiMain::GetUpGoSun() {
  DianTiJiao* car = DianTiJiao::Ins;
  if (car) car->AllNpcList[tmpMyLouID].clear();
  // The boarding list is taken whole (those arriving meanwhile wait for the next car); the two
  // lists trade storage, so neither goes back to the heap.
  std::vector<engine::Ref<NPCgo_2D>>& list = boarding_;
  list.clear();
  std::swap(list, tmpAllNPC);
  for (auto& b : list) {
    NPCgo_2D* p = b.get();
    // Only people still waiting for this car board it, each once.
    if (!p || p->TeShuID != ArrivalCode::ElevatorWait || contains(boarders_, p)) continue;
    if (p->ToDianTi == tmpMyLouID) {
      // Already on its floor: it steps out instead of riding a car that would never let it off.
      engine::log::info("就是你卡死的电梯");  // a jam the elevator handles by itself: routine
      p->CanPlayer(XiaDianTiDian.get(), ArrivalCode::OutOfCar);
      continue;
    }
    if (MeAllCanDianInJiaoZi.empty() || !car) continue;
    // Entered before the person is sent off, since boarderIn ignores anyone not on this list.
    boarders_.push_back(p);
    watchBoarders();
    car->AllNpcList[p->ToDianTi].push_back(p);
    // The standing spot is drawn without being claimed, so two boarders may get the same one.
    int pick = world().random().range(0, static_cast<int>(MeAllCanDianInJiaoZi.size()));
    KanPlayDian* spot = MeAllCanDianInJiaoZi[pick].get();
    p->CanPlayer(spot ? &spot->gameObject() : nullptr, ArrivalCode::IntoCar);
    // No delayed start is asked for: the end of CloseDoor dispatches the car.
    car->ListToEnDianTiIn(p->ToDianTi, false);
  }
  tmpNumberToNpc = static_cast<int>(boarders_.size());
  // A spot where somebody arrived during boarding stays claimed; that person joins the boarding
  // list when the doors have shut.
  for (auto& s : MeAllCanDian)
    if (s && s->LinShiList.empty()) {
      s->CanIn = true;
      s->canGo = true;
    }
  if (tmpNumberToNpc == 0) CloseDoor();
}

// A second report from the same person finds no entry and is ignored, so closing starts once.
void DaiTiMain::boarderIn(NPCgo_2D& person) {
  auto it = std::find(boarders_.begin(), boarders_.end(), engine::Ref<NPCgo_2D>(&person));
  if (it == boarders_.end()) return;
  boarders_.erase(it);
  watchBoarders();
  tmpNumberToNpc = static_cast<int>(boarders_.size());
  if (tmpNumberToNpc == 0) CloseDoor();
}

// Closes in two steps of a second each: first a pause, then the leaves move, and when they have
// had time to shut the lights go out and the car is dispatched. The floor is busy throughout.
void DaiTiMain::CloseDoor() {
  busy_ = true;
  tmpCanPlingDoorClose.kill();
  engine::Ref<DaiTiMain> self(this);
  tmpCanPlingDoorClose = engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    if (!self) return;  // the lift hall left with the hall
    self->CloseDoorZhaLan();
    if (HuoAllData::ShowDaTingLeves() == 1) hall::playClip(self->ZhaLanMens.get(), "guanmen");
    if (DianTiJiao* car = DianTiJiao::Ins) car->CloseDoor();
    self->tmpCanPlingDoorClose2.kill();
    self->tmpCanPlingDoorClose2 = engine::tween::delayedCall(&self->gameObject(), 1.0f, [self] {
      if (!self) return;  // the lift hall left with the hall
      show(self->tmpDeng, false);
      show(self->tmpDeng2, false);
      show(self->tmpDeng3, false);
      self->Doors = false;
      self->showInterior(false);
      for (auto& s : self->MeAllCanDian)
        if (s) {
          s->CanIn = true;
          s->CanADDToPaiDuiListAgain();
        }
      // Cleared before the dispatch, which reopens floor 1 for people still waiting only if that
      // floor is not busy.
      self->busy_ = false;
      if (DianTiJiao* car = DianTiJiao::Ins) car->CanGoDianTiOut();
    });
  });
}

void DaiTiMain::OpenDoorZhaLan() {
  if (ZhaLanMens2) engine::tween::localMove(*ZhaLanMens2.get(), tmpOne1, 0.5f);
  if (ZhaLanMens2you) engine::tween::localMove(*ZhaLanMens2you.get(), tmpOne2, 0.5f);
  if (ZhaLanMens3) engine::tween::localMove(*ZhaLanMens3.get(), tmpTwo1, 0.5f);
  if (ZhaLanMens3you) engine::tween::localMove(*ZhaLanMens3you.get(), tmpTwo2, 0.5f);
}

void DaiTiMain::CloseDoorZhaLan() {
  if (ZhaLanMens2) engine::tween::localMove(*ZhaLanMens2.get(), StartOne1, 0.5f);
  if (ZhaLanMens2you) engine::tween::localMove(*ZhaLanMens2you.get(), StartOne2, 0.5f);
  if (ZhaLanMens3) engine::tween::localMove(*ZhaLanMens3.get(), StartTwo1, 0.5f);
  if (ZhaLanMens3you) engine::tween::localMove(*ZhaLanMens3you.get(), StartTwo2, 0.5f);
}

void DaiTiMain::AddSunFather() {
  for (auto& s : MeAllCanDian)
    if (s) s->MyFather = this;
  for (auto& s : MeAllCanDianInJiaoZi)
    if (s) s->MyFather = this;
}

// A stage outside 1 to 3 leaves the floor looking as it does.
void DaiTiMain::ShowMe(int stage) {
  if (stage < 1 || stage > 3) return;
  show(tmpmeFathersss, stage == 1);
  show(Level1, stage == 1);
  show(Level2, stage == 2);
  show(Level3, stage == 3);
}

// ---------------------------------------------------------------------------------------------
// A spot

void KanPlayDian::start() {
  canGo = true;
  CanIn = true;
  LinShiList.clear();
}

// Puts the person on the floor's boarding list, or holds them here while boarding is closed, when
// teshu is 1, or when the spot has no floor. Neither list takes the same person twice.
void KanPlayDian::CanAddToPaiDuiList(NPCgo_2D& NPC) {
  DaiTiMain* f = MyFather.get();
  if (CanIn && teshu != 1 && f) {
    if (!contains(f->tmpAllNPC, &NPC)) f->tmpAllNPC.push_back(&NPC);
  } else if (!contains(LinShiList, &NPC)) {
    LinShiList.push_back(&NPC);
  }
}

// Moves the held people over without looking for duplicates; GetUpGoSun skips anyone already
// boarding.
void KanPlayDian::CanADDToPaiDuiListAgain() {
  DaiTiMain* f = MyFather.get();
  if (f)
    for (auto& p : LinShiList)
      if (p) f->tmpAllNPC.push_back(p);
  LinShiList.clear();
}
