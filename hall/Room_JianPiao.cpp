/*
 * Lets passengers through the gate one at a time. GetoutDian queues a passenger and hands out a
 * spot, ComeToME starts the passage if it is idle, and callFront takes the front passenger off the
 * queue and sends it to the passage point. MeNpcSHowAndDoor opens the door, waits, books the
 * ticket and sends the passenger out, then Next calls the following one. CanSHows (idle), current
 * (the passenger called) and passage_ (the wait) together let update notice a called passenger who
 * has vanished. LoadNpc has to run first, since it sets the Number that picks the door.
 */
#include "hall/Room_JianPiao.h"

#include <algorithm>

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/NPCgo_2D.h"

ENGINE_COMPONENT(Room_JianPiao);
ENGINE_COMPONENT(JianPiaoDianChu);
ENGINE_COMPONENT(JinZHanDian);

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void Room_JianPiao::start() {
  show(CanGoPlaying, false);
  allNpc.clear();
}

engine::GameObject* Room_JianPiao::GetoutDian(NPCgo_2D& Npc) {
  allNpc.push_back(&Npc);
  for (auto& s : tmpAllJinZhanDian)
    if (s && s->CanShow) {
      s->CanShow = false;
      return &s->gameObject();
    }
  return WanNengDian1.get();
}

void Room_JianPiao::CANgO() {
  engine::GameObject* icon = CanGoPlaying.get();
  if (!icon) return engine::log::missing(gameObject(), "icon (field CanGoPlaying)", "the gate's icon is not shown");
  // Ends a flight that is still running, so that two tweens do not move the icon at once.
  tmpChePiaoShow.kill();
  engine::Vec3 p = icon->transform().position();
  icon->transform().setPosition({p.x, -1.5f, p.z});
  icon->setActive(true);
  engine::ObjectRef ref = icon;
  // The icon rises from -1.5 to -0.75 in one second. Completion hides it and puts it back at -1.5.
  tmpChePiaoShow = engine::tween::moveAxis(*icon, 1, -0.75f, 1.0f).onComplete([ref] {
    if (engine::GameObject* o = ref.get()) {
      o->setActive(false);
      engine::Vec3 q = o->transform().position();
      o->transform().setPosition({q.x, -1.5f, q.z});
    }
  });
}

// A number outside 1 to 3 leaves the dressing as it is but still reloads the attendant, because
// LoadNpc takes its level from HuoAllData and not from nUmber.
void Room_JianPiao::NumberToShowME(int nUmber) {
  if (nUmber >= 1 && nUmber <= 3) {
    show(LEVE1, nUmber == 1);
    show(LEVE2, nUmber == 2);
    show(LEVE3, nUmber == 3);
    if (nUmber == 3) {
      if (ThreeDoor1) engine::tween::localMove(*ThreeDoor1.get(), DoorOnePos, 0.5f);
      if (ThreeDoor2) engine::tween::localMove(*ThreeDoor2.get(), DoorTwoPos, 0.5f);
    }
  }
  LoadNpc();
}

void Room_JianPiao::LoadNpc() {
  Number = HuoAllData::ShowDaTingLeves();
  if (MyNpc) world().destroy(MyNpc.get());
  MyNpc = nullptr;
  const auto& attendants = hall::people().tmpALLNpcToJianPiao;
  // Attendants are listed by level from index 0, so level 2 takes entry 1. A level outside the
  // list leaves the gate without an attendant, since the old one is already gone.
  if (Number < 1 || Number > static_cast<int>(attendants.size())) return;
  if (engine::GameObject* o = hall::instantiate(attendants[Number - 1], &gameObject())) {
    o->transform().setLocalPosition(NpcOne1);
    MyNpc = o;
  }
}

// Needs tmpMyFather to be set; both callers check it first.
void JianPiaoDianChu::callFront() {
  Room_JianPiao* room = tmpMyFather.get();
  auto& q = room->allNpc;
  // People who left the game while queueing are passed over.
  q.erase(std::remove_if(q.begin(), q.end(), [](const engine::Ref<NPCgo_2D>& p) { return !p; }), q.end());
  if (q.empty()) {
    CanSHows = true;
    current = nullptr;
    ALLNpcCanShowGOAgAIN();
    return;
  }
  NPCgo_2D* front = q.front().get();
  current = front;
  front->CanPlayer(room->tmpChuZhan.get(), ArrivalCode::GatePassage);
  // The front leaves the queue before the rest move up, so the second passenger in line gets the
  // first spot.
  q.erase(q.begin());
  ALLNpcCanShowGOAgAIN();
}

void JianPiaoDianChu::ComeToME() {
  if (!CanSHows || !tmpMyFather) return;
  // Closed before the call, because callFront opens it again when it finds the queue empty.
  CanSHows = false;
  callFront();
}

void JianPiaoDianChu::ALLNpcCanShowGOAgAIN() {
  Room_JianPiao* room = tmpMyFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its gate room (field tmpMyFather)",
                                "the waiting passengers are not sent on");
  auto& q = room->allNpc;
  auto& spots = room->tmpAllJinZhanDian;
  for (size_t c = 0; c < spots.size(); ++c) {
    JinZHanDian* s = spots[c].get();
    if (!s) continue;
    if (c >= q.size()) {
      s->CanShow = true;
    } else {
      if (NPCgo_2D* p = q[c].get()) p->CanPlayer(&s->gameObject(), ArrivalCode::QueueMoveUp);
      s->CanShow = false;
    }
  }
}

void JianPiaoDianChu::MeNpcSHowAndDoor(NPCgo_2D& NPC) {
  Room_JianPiao* room = tmpMyFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its gate room (field tmpMyFather)",
                                "the passenger does not pass the gate");
  // Forgets the last door, so that the closing step plays no clip if none is opened this time.
  room->plexaArmature1 = nullptr;
  switch (room->Number) {
    case 1:
    case 2:
    case 3: {
      hall::changeCharacterState(room->MyNpc.get(), 1);
      engine::ObjectRef door = room->Number == 1 ? room->MyDoor : room->Number == 2 ? room->MyDoor2 : room->MyDoor3;
      // Number is only refreshed by LoadNpc and may lag behind the level. Door 1 therefore opens
      // only while the current level is still 1.
      if (door && (room->Number != 1 || HuoAllData::ShowDaTingLeves() == 1)) {
        room->plexaArmature1 = door;
        hall::playClip(door.get(), "kaimen");
      }
      break;
    }
    default: break;
  }
  float wait = hall::config().tmpALLDataTOConfig.Speed;
  if (hall::doubleSpeed()) wait *= 0.5f;
  engine::Ref<JianPiaoDianChu> self(this);
  engine::Ref<NPCgo_2D> who(&NPC);
  passage_ = engine::tween::delayedCall(&gameObject(), wait, [self, who] {
    if (!self) return;  // the gate left with the hall
    Room_JianPiao* room = self->tmpMyFather.get();
    if (!room)
      return engine::log::missing(self->gameObject(), "its gate room (field tmpMyFather)",
                                  "the passenger does not pass the gate");
    NPCgo_2D* p = who.get();
    if (p) {
      // GoOut comes later and needs the exit route in place, so the waypoints and the index are
      // set first.
      p->allDianWei.assign(room->GetOutDIan.begin(), room->GetOutDIan.end());
      p->tmpNextGoDis = 0;
    }
    if (room->plexaArmature1) hall::playClip(room->plexaArmature1.get(), "guanmen");
    if (p) {
      // The pass and the ticket are booked only for a passenger who is still there. If it has
      // gone, the door still closes and the queue moves on.
      ++room->passes;
      {
        HuoAllData::RoutineChanges routine;
        HuoAllData::ChangeChePiao(1, false);
      }
      // The ticket may have sent a visitor or replaced the hall; the passenger is checked again.
      if (NPCgo_2D* still = who.get()) still->GoOut();
    }
    if (!self) return;  // the gate left with the hall (the ticket may replace it)
    room->CANgO();
    // Emptied before Next, so that a passage begun by that call keeps its handle.
    self->passage_ = {};
    self->Next();
  });
}

void JianPiaoDianChu::Next() {
  if (!tmpMyFather)
    return engine::log::missing(gameObject(), "its gate room (field tmpMyFather)", "the queue does not move on");
  callFront();
  // With no one called, the passage must be idle again, or ComeToME would turn the next arrival
  // away.
  if (!current) CanSHows = true;
}

void JianPiaoDianChu::update() {
  // The passenger called to the passage left the game before it got there: the next one comes.
  if (CanSHows || current || passage_.isActive() || !tmpMyFather) return;
  Next();
}
