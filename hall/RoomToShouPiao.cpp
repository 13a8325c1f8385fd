/*
 * Takes passengers through the ticket windows, from joining a queue to paying. GetOutDian queues a
 * passenger and hands out a spot; on arrival queueArrival offers it to the window, whose CanShows
 * calls it to the service point and moves the queue up. CanShowGouPiao waits out the service time
 * and takes the price, and DisGouPiaoNixt then calls the front of the queue or frees the window. A
 * window's state is split between CanReading (free) and current (the passenger called or served).
 * CanShows does not take the passenger out of the queue itself; getOutNpc does.
 */
#include "hall/RoomToShouPiao.h"

#include <algorithm>

#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/NPCgo_2D.h"
#include "hall/TicketWindowChoice.h"

ENGINE_COMPONENT(RoomToShouPiao);
ENGINE_COMPONENT(ShouPiaoData);
ENGINE_COMPONENT(CanPlayerToChuangKou);
ENGINE_COMPONENT(GouPaoDian);
ENGINE_COMPONENT(ShouPiaoDian);

RoomToShouPiao* RoomToShouPiao::ins = nullptr;

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void RoomToShouPiao::awake() {
  ins = this;
  AllNpcToMe1.clear();
  AllNpcToMe2.clear();
  AllNpcToMe3.clear();
}

void RoomToShouPiao::onDestroy() {
  if (ins == this) ins = nullptr;
}

void RoomToShouPiao::start() {
  CanGoBuy = true;
  for (int w = 1; w <= 3; ++w) {
    for (auto& s : spotsOf(w))
      if (s) s->tmpMeFather = this;
    queueOf(w).reserve(hall::kPeopleRoom);
  }
}

std::vector<engine::Ref<NPCgo_2D>>& RoomToShouPiao::queueOf(int w) {
  return w == 1 ? AllNpcToMe1 : w == 2 ? AllNpcToMe2 : AllNpcToMe3;
}
std::vector<engine::Ref<ShouPiaoDian>>& RoomToShouPiao::spotsOf(int w) {
  return w == 1 ? tmpALLMyDian1 : w == 2 ? tmpALLMyDian2 : tmpALLMyDian3;
}
engine::GameObject* RoomToShouPiao::overflowOf(int w) const {
  return (w == 1 ? WanNengDian1 : w == 2 ? WanNengDian2 : WanNengDian3).get();
}
engine::GameObject* RoomToShouPiao::servicePointOf(int w) const {
  return (w == 1 ? GouPiaoDian1 : w == 2 ? GouPiaoDian2 : GouPiaoDian3).get();
}
CanPlayerToChuangKou* RoomToShouPiao::window(int w) const {
  return (w == 1 ? TMPOne : w == 2 ? TMPOne2 : TMPOne3).get();
}
engine::GameObject* RoomToShouPiao::clerkOf(int w) const {
  return (w == 1 ? NpcToMeThree : w == 2 ? NpcToMeTwo : NpcToMeOne).get();
}

// The passenger is queued before a spot is sought, so it keeps its place in line even when every
// spot is taken and it is sent to the overflow spot. The first free spot in list order wins and is
// marked taken at once, so that the next caller cannot get it too.
engine::GameObject* RoomToShouPiao::GetOutDian(NPCgo_2D& Npc) {
  if (tmpLeveID != 1 && tmpLeveID != 2) engine::log::info("GetOutDianThree");
  // The sizes still count passengers who have left the game, until DisGouPiaoNixt drops their
  // empty entries.
  TicketWindowChoice c = chooseTicketWindow(tmpLeveID, AllNpcToMe1.size(), AllNpcToMe2.size(), AllNpcToMe3.size());
  if (!c.logLine.empty()) engine::log::info(c.logLine);
  queueOf(c.window).push_back(&Npc);
  for (auto& s : spotsOf(c.window))
    if (s && s->CanShow) {
      s->CanShow = false;
      return &s->gameObject();
    }
  return overflowOf(c.window);
}

void RoomToShouPiao::CanSHow(int figure) {
  // Asking for the level already shown does nothing, so the clerks are not destroyed and built
  // again.
  if (figure == tmpLeveID) return;
  tmpLeveID = figure;
  showMeImageToLeve(figure);
  LoadNpc(figure);
}

void RoomToShouPiao::showMeImageToLeve(int count) {
  if (count < 1 || count > 3) return;
  show(One, count == 1);
  show(Two, count == 2);
  show(Three, count == 3);
  if (count == 3) {
    // Only windows 1 and 2 have a separate place for level 3. Nothing here moves them back for a
    // lower level.
    if (TMPOne) TMPOne->transform().setLocalPosition(tmpOneChuangKou);
    if (TMPOne2) TMPOne2->transform().setLocalPosition(tmpOneChuangKou2);
  }
}

void RoomToShouPiao::LoadNpc(int count) {
  if (count < 1 || count > 3) return;
  const auto& clerks = hall::people().tmpALLShouPiaoPeo;
  // The old clerk is destroyed and the slot cleared before the index is checked, so a template
  // past the end of the list leaves the slot empty instead of holding the old clerk.
  auto place = [&](engine::ObjectRef& slot, size_t templ, engine::Vec3 at) {
    if (slot) world().destroy(slot.get());
    slot = nullptr;
    if (templ >= clerks.size()) return;
    if (engine::GameObject* o = hall::instantiate(clerks[templ], &gameObject())) {
      o->transform().setLocalPosition(at);
      slot = o;
    }
  };
  // Each level has its own run of templates: index 0 for level 1, 1 and 2 for level 2, 3 to 5 for
  // level 3. A slot that a level does not name keeps what it holds.
  if (count == 1) {
    place(NpcToMeOne, 0, NpcOne1);
  } else if (count == 2) {
    place(NpcToMeOne, 1, NpcOne1);
    place(NpcToMeTwo, 2, NpcTwo1);
  } else {
    place(NpcToMeOne, 3, NpcOne2);
    place(NpcToMeTwo, 4, NpcTwo2);
    place(NpcToMeThree, 5, NpcThree1);
  }
}

// Copies the row of the saved level. Level 0 takes the first row and calls ChangeShouPiaoLevel;
// when no row matches, the row held before stays.
void ShouPiaoData::StartMe() {
  const auto& rows = hall::config().tmpShowPiaoConfig.dataArray;
  int level = HuoAllData::ShowShouPiaoLevel();
  if (level != 0) {
    for (const ItemToShouPiao& r : rows)
      if (r.Level == level) tmpShouPiaoData = r;
  } else if (!rows.empty()) {
    tmpShouPiaoData = rows[0];
    HuoAllData::ChangeShouPiaoLevel();
  }
  RoomToShouPiao* room = tmpME.get();
  if (!room) return engine::log::missing(gameObject(), "its ticket hall (field tmpME)", "no ticket window is set up");
  // Rows may share a LeveNumbewr. Moving between two such rows changes the price and times but
  // must not rebuild the windows and clerks.
  if (room->tmpLeveID != 0 && room->tmpLeveID == tmpShouPiaoData.LeveNumbewr) return;
  room->tmpLeveID = tmpShouPiaoData.LeveNumbewr;
  room->showMeImageToLeve(room->tmpLeveID);
  room->LoadNpc(room->tmpLeveID);
}

void RoomToShouPiao::queueArrival(engine::GameObject* at, NPCgo_2D& person) {
  ShouPiaoDian* spot = at ? at->getComponent<ShouPiaoDian>() : nullptr;
  if (!spot) {
    person.CanPlayer(tmpMeGetOutDian.get(), ArrivalCode::TicketOfficeExit);
    return;
  }
  // Any MyID other than 1 and 2 counts as window 3, as it does in getOutNpc.
  CanPlayerToChuangKou* w = spot->MyID == 1 ? TMPOne.get() : spot->MyID == 2 ? TMPOne2.get() : TMPOne3.get();
  if (w) w->CanShows(person, false);
}

// CShow false is an arrival, which a busy window turns away; the passenger stays queued until it
// is called. CShow true is the call from DisGouPiaoNixt, made while CanReading is still false, so
// it must pass the check.
void CanPlayerToChuangKou::CanShows(NPCgo_2D& Npc, bool CShow) {
  if (!CShow && !CanReading) return;
  RoomToShouPiao* room = tmpMyFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its ticket hall (field tmpMyFather)", "the window serves no one");
  CanReading = false;
  current = &Npc;
  Npc.CanPlayer(room->servicePointOf(MyID), ArrivalCode::TicketWindow);
  auto& queue = room->queueOf(MyID);
  auto& spots = room->spotsOf(MyID);
  // Spot c belongs to queue entry c. With three spots and a queue of two, entries 0 and 1 go to
  // spots 0 and 1, and spot 2 becomes free. Entries beyond the last spot are not moved.
  for (size_t c = 0; c < spots.size(); ++c) {
    ShouPiaoDian* s = spots[c].get();
    if (!s) continue;
    if (c >= queue.size()) {
      s->CanShow = true;
    } else {
      if (NPCgo_2D* p = queue[c].get()) p->CanPlayer(&s->gameObject(), ArrivalCode::QueueMoveUp);
      s->CanShow = false;
    }
  }
}

void CanPlayerToChuangKou::update() {
  // The passenger called to the window left the game before it was served: the next one is called.
  if (CanReading || current) return;
  RoomToShouPiao* room = tmpMyFather.get();
  GouPaoDian* point = room && room->servicePointOf(MyID) ? room->servicePointOf(MyID)->getComponent<GouPaoDian>() : nullptr;
  // During a service the delayed call moves the queue on by itself, even if its passenger has
  // gone. Without the serving() test the next passenger would be called twice.
  if (point && !point->serving()) point->DisGouPiaoNixt();
}

void GouPaoDian::CanShowGouPiao(NPCgo_2D& Npc) {
  RoomToShouPiao* room = myFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its ticket hall (field myFather)", "the passenger buys no ticket here");
  hall::changeCharacterState(room->clerkOf(ID), 1);
  const std::vector<float>* speeds = room->tmpMeData ? &room->tmpMeData->tmpShouPiaoData.Speed : nullptr;
  // Speed holds one time per window at index ID - 1, so window 2 reads Speed[1]. A missing data
  // holder or a list that is too short gives a wait of 0.
  float wait = speeds && ID >= 1 && ID <= static_cast<int>(speeds->size()) ? (*speeds)[ID - 1] : 0.0f;
  if (hall::doubleSpeed()) wait *= 0.5f;
  engine::Ref<GouPaoDian> self(this);
  engine::Ref<NPCgo_2D> who(&Npc);
  service_ = engine::tween::delayedCall(&gameObject(), wait, [self, who] {
    if (!self) return;  // the window left with the hall
    RoomToShouPiao* room = self->myFather.get();
    // A passenger who left during the wait pays nothing and is not counted, but the steps below
    // still run, or the window would stay busy.
    if (NPCgo_2D* p = who.get(); p && room) {
      p->GouPiaoEnd(room->tmpMeGetOutDian.get());
      int price = room->tmpMeData ? room->tmpMeData->tmpShouPiaoData.Price : 0;
      p->CanShowMoney(price);
      ++room->ticketsSold;
    }
    // Cleared before the next call, so that the handle of a service started by that call is not
    // wiped.
    self->service_ = {};
    self->DisGouPiaoNixt();
  });
}

void GouPaoDian::DisGouPiaoNixt() {
  RoomToShouPiao* room = myFather.get();
  CanPlayerToChuangKou* w = TMPmE.get();
  if (!room || !w) return;
  hall::changeCharacterState(room->clerkOf(ID), 2);
  w->current = nullptr;
  auto& queue = room->queueOf(ID);
  if (queue.empty()) {
    w->CanReading = true;
    return;
  }
  // Only an empty front entry sets off the sweep. The sweep drops all empty entries, so whoever is
  // in front afterwards can be called.
  if (!queue.front()) {
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const engine::Ref<NPCgo_2D>& p) { return !p; }),
                queue.end());
    if (queue.empty()) {
      w->CanReading = true;
      return;
    }
  }
  w->CanShows(*queue.front().get(), true);
}

void ShouPiaoDian::getOutNpc(NPCgo_2D& NPC) {
  RoomToShouPiao* room = tmpMeFather.get();
  if (!room)
    return engine::log::missing(gameObject(), "its ticket hall (field tmpMeFather)", "the passenger is not sent on");
  auto& queue = room->queueOf(MyID == 1 ? 1 : MyID == 2 ? 2 : 3);
  auto it = std::find(queue.begin(), queue.end(), engine::Ref<NPCgo_2D>(&NPC));
  if (it != queue.end()) queue.erase(it);
  // The spot stays marked as taken. The window's next CanShows decides from the queue length
  // whether it is free.
  CanShow = false;
}
