/*
 * Runs the security queue and its single scanner as a chain of arrivals. GetOutDian gives a
 * passenger a spot or a place on the waiting list; from the front spot it steps up to the scanner,
 * AnJianNpc times the scan, and scanned frees the scanner, calls the next passenger and sends this
 * one to its bag. A spot's CanPlay marks it as held and its Npc names the holder, so the two
 * change together. CanShowTmpallDianID is the index of the next spot to hand out. The lamps and
 * the officer follow the figure of the security row.
 */
#include "hall/JInZhanRoom.h"

#include <algorithm>
#include <string>

#include "core/Bage.h"
#include "core/HuoAllData.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/NPCgo_2D.h"

ENGINE_COMPONENT(JInZhanRoom);
ENGINE_COMPONENT(AnJianData);
ENGINE_COMPONENT(JinZhanDianWei);
ENGINE_COMPONENT(JinZhanaoGuo);

JInZhanRoom* JInZhanRoom::ins = nullptr;

namespace {
JinZhanDianWei* spot(const engine::ObjectRef& o) { return o ? o->getComponent<JinZhanDianWei>() : nullptr; }
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
// The key held as a string once, not made again for every frame's look.
const std::string kSpawnKey{"a"};
}  // namespace

void JInZhanRoom::awake() { ins = this; }

void JInZhanRoom::onDestroy() {
  // Another room may have taken over ins in its own awake; this test keeps that one reachable when
  // the older room goes.
  if (ins == this) ins = nullptr;
}

void JInZhanRoom::start() {
  CloseDeng();
  allNpcNo.clear();
  CanShowTmpallDianID = 0;
  // CanGoAnJian finds the queue through myFather, so the scanner spot needs it before the first
  // passenger comes. Queue spots get theirs in GetOutDian.
  if (auto* s = spot(AnJianDian)) s->myFather = this;
  if (auto* s = spot(ChuShengDian)) s->myFather = this;
}

void JInZhanRoom::update() {
  // A passenger that left the game while it held the scanner or the front spot would block the
  // check for good: the scanner is freed and the queue moves up.
  if (JinZhanDianWei* scanner = scannerSpot_.get(AnJianDian)) {
    if (scanner->CanPlay) {
      // While a scan is still running its callback frees the scanner, even for a passenger that is
      // gone, so this branch leaves it alone.
      if (!scanner->Npc && !scan_.isActive()) {
        scanner->CanPlay = false;
        scanner->CanGoAnJian();
      }
    } else if (JinZhanDianWei* front = tmpALLDian.empty() ? nullptr : frontSpot_.get(tmpALLDian[0]);
               front && front->CanPlay && !front->Npc) {
      scanner->CanGoAnJian();
    }
  }
  // Development key: a bare passenger at the spawn point, with no route.
  if (!world().input().keyDown(kSpawnKey)) return;
  engine::GameObject* p = hall::instantiate("DaTing/ChengKeNpc/Player", nullptr);
  if (!p) return;  // logged by the loader
  if (ChuShengDian) p->transform().setPosition(ChuShengDian->transform().position());
  p->setName(gameObject().name() + std::to_string(tmpQsss));
  ++tmpQsss;
}

JinZhanDianWei* JInZhanRoom::SpotCache::get(const engine::ObjectRef& o) {
  if (o == of)
    if (JinZhanDianWei* found = spot.get()) return found;
  of = o;
  // The leading :: reaches the helper function above, which the member of the same name hides
  // here.
  spot = ::spot(o);
  return spot.get();
}

// Hands out spots from front to back. With four spots and CanShowTmpallDianID at 2, the passenger
// gets index 2 and the counter becomes 3; at 4 it joins allNpcNo and null is returned. CanAgain
// marks a passenger taken from that list, whose entry is erased once it has a spot.
engine::GameObject* JInZhanRoom::GetOutDian(NPCgo_2D& NPC, bool CanAgain) {
  if (CanShowTmpallDianID >= static_cast<int>(tmpALLDian.size())) {
    allNpcNo.push_back(&NPC);
    return nullptr;
  }
  int k = CanShowTmpallDianID;
  engine::GameObject* o = tmpALLDian[k].get();
  JinZhanDianWei* s = spot(tmpALLDian[k]);
  if (!o || !s) return nullptr;
  s->CanPlay = true;
  s->ID = k;
  s->Npc = &NPC;
  if (!s->myFather) s->myFather = this;
  // ID and myFather must be set before this call: for the front spot CanPlayer runs approachFront,
  // which reads both.
  NPC.CanPlayer(o, k == 0 ? ArrivalCode::SecurityFront : ArrivalCode::QueueMoveUp);
  CanShowTmpallDianID = k + 1;
  if (CanAgain) {
    auto it = std::find(allNpcNo.begin(), allNpcNo.end(), engine::Ref<NPCgo_2D>(&NPC));
    if (it != allNpcNo.end()) allNpcNo.erase(it);
  }
  return o;
}

// Reserving the scanner when the walk starts keeps two passengers from claiming it. If it is
// already held, WaitingForScanner makes the arrival do nothing, and the passenger stands until
// CanGoAnJian calls it.
std::optional<ArrivalCode> JInZhanRoom::approachFront(engine::GameObject* target, NPCgo_2D& person) {
  JinZhanDianWei* s = target ? target->getComponent<JinZhanDianWei>() : nullptr;
  if (!s || s->ID != 0) return std::nullopt;
  JInZhanRoom* room = s->myFather ? s->myFather.get() : ins;
  JinZhanDianWei* scanner = room ? spot(room->AnJianDian) : nullptr;
  if (!scanner || scanner->CanPlay) return ArrivalCode::WaitingForScanner;
  scanner->CanPlay = true;
  scanner->Npc = &person;
  return ArrivalCode::SecurityFront;
}

void JInZhanRoom::handOverBag(engine::GameObject* from, NPCgo_2D& person) {
  JinZhanDianWei* leaving = from ? from->getComponent<JinZhanDianWei>() : nullptr;
  JInZhanRoom* room = leaving && leaving->myFather ? leaving->myFather.get() : ins;
  if (room) room->AnjianBoxGo(person.PlayerID, person.speed, person);
  person.CloseMeBags();
}

void JInZhanRoom::frontArrival(engine::GameObject* at, NPCgo_2D& person) {
  JinZhanDianWei* front = at ? at->getComponent<JinZhanDianWei>() : nullptr;
  JInZhanRoom* room = front && front->myFather ? front->myFather.get() : ins;
  if (!room) return engine::log::missing(person.gameObject(), "its security room", "the passenger is not checked");
  // The scanner is marked as held before the queue moves. Otherwise the passenger that CanNext
  // pulls to the front would find it free in approachFront and reserve it as well.
  if (JinZhanDianWei* scanner = spot(room->AnJianDian)) {
    scanner->CanPlay = true;
    scanner->Npc = &person;
  }
  if (front) {
    front->CanPlay = false;
    front->Npc = nullptr;
    front->CanNext();
  }
  person.CanPlayer(room->AnJianDian.get(), ArrivalCode::Scanner);
}

void JInZhanRoom::scannerArrival(NPCgo_2D& person) { AnJianNpc(person, person.PlayerID); }

void JInZhanRoom::scanned(NPCgo_2D* person) {
  if (JinZhanDianWei* s = spot(AnJianDian)) {
    // Cleared before the call, because CanGoAnJian sets the flag again when it brings up the front
    // passenger.
    s->CanPlay = false;
    s->CanGoAnJian();
  }
  if (person) person->CanPlayer(tmpBagDian.get(), ArrivalCode::BagPickup);
}

// Pulls the passenger behind into this spot, then repeats on the spot it left, so the gap travels
// backwards. Say spots 1 and 2 of five are held and spot 0 empties: 1 moves to 0, 2 moves to 1,
// and spot 2, with nobody behind it, becomes the next one to hand out.
void JinZhanDianWei::CanNext() {
  JInZhanRoom* room = myFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its security room (field myFather)", "the queue does not move on");
  const int n = static_cast<int>(room->tmpALLDian.size());
  const int k = ID;
  if (k + 1 >= n) {
    // A queue of one spot has nothing behind it to move up; its waiting list would never be
    // admitted, so the vacated spot is handed out again.
    if (n == 1 && !CanPlay) {
      room->CanShowTmpallDianID = k;
      while (!room->allNpcNo.empty() && !room->allNpcNo.front()) room->allNpcNo.erase(room->allNpcNo.begin());
      if (!room->allNpcNo.empty()) room->GetOutDian(*room->allNpcNo.front().get(), true);
    }
    return;
  }
  JinZhanDianWei* next = spot(room->tmpALLDian[k + 1]);
  if (!next)
    return engine::log::missing(gameObject(), "component JinZhanDianWei on the next queue spot",
                                "the queue does not move on");
  if (!next->CanPlay) {
    // The counter is set back first, since GetOutDian reads it to choose the spot for the first
    // waiting passenger.
    room->CanShowTmpallDianID = k;
    // Waiting passengers that left the game are dropped rather than given a spot.
    while (!room->allNpcNo.empty() && !room->allNpcNo.front()) room->allNpcNo.erase(room->allNpcNo.begin());
    if (room->CanShowTmpallDianID < n && !room->allNpcNo.empty())
      room->GetOutDian(*room->allNpcNo.front().get(), true);
    return;
  }
  // Null when the passenger behind has left the game. Its empty place still moves up marked as
  // held, and is dropped once it reaches the front.
  NPCgo_2D* mover = next->Npc.get();
  next->CanPlay = false;
  Npc = next->Npc;
  next->Npc = nullptr;
  if (mover) mover->CanPlayer(&gameObject(), k == 0 ? ArrivalCode::SecurityFront : ArrivalCode::QueueMoveUp);
  next->ID = k + 1;
  next->CanNext();
  CanPlay = true;
}

void JinZhanDianWei::CanGoAnJian() {
  JInZhanRoom* room = myFather.get();
  if (!room || room->tmpALLDian.empty()) return;
  JinZhanDianWei* front = spot(room->tmpALLDian[0]);
  if (!front || !front->CanPlay) return;
  NPCgo_2D* p = front->Npc.get();
  Npc = front->Npc;
  front->Npc = nullptr;
  front->CanPlay = false;
  CanPlay = true;
  front->ID = 0;
  if (p) p->CanPlayer(&gameObject(), ArrivalCode::Scanner);
  else CanPlay = false;  // the front passenger left the game: the scanner stays free
  // This comes last, when the scanner is marked either held or free. The passenger moving up gets
  // its answer from approachFront by that mark: wait, or step up.
  front->CanNext();
}

void JInZhanRoom::AnjianBoxGo(int ID, float Speed, NPCgo_2D& NPC) {
  auto path = Bage::ForType(ID);
  if (!path) return;  // a passenger of this type carries no bag
  engine::GameObject* bag = hall::instantiate(*path, &gameObject());
  if (!bag) return;  // logged by the loader
  auto* b = bag->getComponent<JinZhanaoGuo>();
  if (!b) b = &bag->addComponent<JinZhanaoGuo>();
  b->Npc = &NPC;
  bag->transform().setLocalPosition(bag1);
  // The bag's step is a little longer than its owner's: a speed of 0.02 gives 0.022, and update
  // doubles that to 0.044 at double speed.
  b->CanShows(Speed + 0.002f, bag2);
  NPC.Bage = b;
}

void JInZhanRoom::AnJianNpc(NPCgo_2D& person, int ID) {
  // With no officer in place nobody is scanned, and the person goes straight on to the bag pickup.
  if (!NpcToMe) {
    scanned(&person);
    return;
  }
  float wait = 0;
  float speed = tmpMeData ? tmpMeData->tmpAnJianData.Speed : 0.0f;
  if (isVisitor(ID, SpecialVisitor::Thief)) {
    hall::changeCharacterState(NpcToMe.get(), 1);
    ShowDeng(false);
    wait = speed;
  } else {
    ShowDeng(true);
    hall::changeCharacterState(NpcToMe.get(), 2);
    // Double speed halves the wait for ordinary visitors only: a row Speed of 4 gives 2 seconds,
    // while a thief still takes 4.
    wait = hall::doubleSpeed() ? speed * 0.5f : speed;
  }
  engine::Ref<JInZhanRoom> self(this);
  engine::Ref<NPCgo_2D> who(&person);  // two handles: the call fits std::function's own storage
  scan_ = engine::tween::delayedCall(&gameObject(), wait, [self, who] {
    if (!self) return;  // the room left with the hall
    self->CloseDeng();
    self->scanned(who.get());
    if (self) hall::changeCharacterState(self->NpcToMe.get(), 0);
  });
}

// False is the alarm case: a thief lights Deng1, Deng2H or Deng3h and the alarm sounds. True
// lights the L lamp of level 2 or 3; level 1 has none, so an ordinary scan shows nothing there.
// Any other level returns before the alarm.
void JInZhanRoom::ShowDeng(bool CANrED) {
  switch (tmpLeveID) {
    case 1:
      if (!CANrED) show(Deng1, true);
      break;
    case 2: show(CANrED ? Deng2L : Deng2H, true); break;
    case 3: show(CANrED ? Deng3L : Deng3h, true); break;
    default: return;
  }
  if (!CANrED) hall::playAlarm();
}

void JInZhanRoom::CloseDeng() {
  for (auto* d : {&Deng1, &Deng2L, &Deng2H, &Deng3L, &Deng3h}) show(*d, false);
}

void JInZhanRoom::showMeImageToLeve(int figure) {
  if (figure == tmpLeveID) return;
  tmpLeveID = figure;
  // A figure outside 1 to 3 leaves the three pictures as they were, but it still becomes tmpLeveID
  // and still reaches SteatMe.
  if (figure >= 1 && figure <= 3) {
    show(One, figure == 1);
    show(Two, figure == 2);
    show(Three, figure == 3);
  }
  SteatMe(figure);
}

// The old officer is removed before the range test, so a figure with no entry leaves the room
// without one and AnJianNpc then lets people through unscanned. Figures count from 1, so figure 2
// takes officers[1].
void JInZhanRoom::SteatMe(int figure) {
  if (NpcToMe) world().destroy(NpcToMe.get());
  NpcToMe = nullptr;
  const auto& officers = hall::people().tmpALLAnJianPeo;
  if (figure < 1 || figure > static_cast<int>(officers.size())) return;
  engine::GameObject* o = hall::instantiate(officers[figure - 1], &gameObject());
  if (!o) return;  // logged by the loader
  if (tmpNpcV3) o->transform().setPosition(tmpNpcV3->transform().position());
  NpcToMe = o;
}

void AnJianData::StartMe() {
  const auto& rows = hall::config().tmpAnJianData.dataArray;
  int level = HuoAllData::ShowAnJianLevel();
  // A level other than 0 picks the row with that Level; if none matches, tmpAnJianData keeps what
  // it had. Level 0 takes the first row.
  if (level != 0) {
    for (const Item& r : rows)
      if (r.Level == level) tmpAnJianData = r;
  } else if (!rows.empty()) {
    tmpAnJianData = rows[0];
    HuoAllData::ChangeAnJianLevel();
  }
  if (tmpMe) tmpMe->showMeImageToLeve(tmpAnJianData.figure);
}

void JinZhanaoGuo::CanShows(float speed, engine::Vec3 bag2) {
  speed2 = speed;
  bag22 = bag2;
  CanShow = true;
  setIdle(false);
}

void JinZhanaoGuo::CloseBoxGo() { world().destroy(&gameObject()); }

void JinZhanaoGuo::update() {
  if (!CanShow) return;
  float step = hall::doubleSpeed() ? speed2 * 2 : speed2;
  const engine::Vec3 at = engine::moveTowards(transform().localPosition(), bag22, step);
  transform().setLocalPosition(at);
  // At the belt's end the bag waits for its owner: it stays put until it is sent again.
  if (at == bag22) setIdle(true);
}
