/*
 * Keeps the hall populated through timers and coroutines. CanGo starts the flow: update then sees
 * its three flags set and arms one random-delay spawn, whose callback sets CanOutNPC again so that
 * the cycle repeats. Bursts pause that cycle by holding their own flag down. Timed people, bursts
 * and special visitors are all made by createPerson, but the callers decide who enters AllNpc, the
 * list measured against the cap. Delayed callbacks hold a Ref to the manager and test it first,
 * since they can fire after it has gone. Double income runs separately, on a timer, an end time
 * and a countdown routine.
 */
#include "hall/NpcGetOutToShow.h"

#include <algorithm>

#include "core/HuoAllData.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallFacts.h"
#include "hall/NPCgo_2D.h"
#include "hall/OutMoney.h"

ENGINE_COMPONENT(NpcGetOutToShow);

void NpcGetOutToShow::start() {
  AllNpc.clear();
  tmpAllMoney.clear();
  AllNpc.reserve(hall::kPeopleRoom);
  cityTrains_.reserve(16);  // one a city on the map, which has seven
}

void NpcGetOutToShow::update() {
  // The flag is lowered before the timer is armed, so later frames don't restart the wait; the
  // timer's callback raises it again.
  if (CanOutNPC && CanOutNPC2 && CanOutNPC3) {
    CanOutNPC = false;
    GetOutNumber();
  }
}

// Levels count from 1 and rows from 0, so level 3 reads rows[2]. An empty table gives 0.
int NpcGetOutToShow::cap() const {
  const auto& rows = hall::config().tmpShowGKJinDu.dataArray;
  if (rows.empty()) return 0;
  int level = HuoAllData::ShowLeves();
  // Once every level is won the last level's cap stays in force.
  if (level < 1 || level > static_cast<int>(rows.size())) return rows.back().PeoNumber;
  return rows[level - 1].PeoNumber;
}

// A Ref tests false once its person is gone, so this must run before the list's size is compared
// with the cap.
void NpcGetOutToShow::prune() {
  AllNpc.erase(std::remove_if(AllNpc.begin(), AllNpc.end(), [](const engine::Ref<NPCgo_2D>& p) { return !p; }),
               AllNpc.end());
}

void NpcGetOutToShow::forget(const NPCgo_2D& person) {
  AllNpc.erase(std::remove_if(AllNpc.begin(), AllNpc.end(),
                              [&](const engine::Ref<NPCgo_2D>& p) { return !p || p.get() == &person; }),
               AllNpc.end());
}

// Returns null when the template yields no object. Position, waypoints and times are set before
// GoRoom, which starts the person on a route. The person isn't added to AllNpc here; a caller that
// wants them counted does that.
NPCgo_2D* NpcGetOutToShow::createPerson(std::string_view templatePath) {
  engine::GameObject* o = hall::instantiate(templatePath, tmpPeopleFather.get());
  if (!o) return nullptr;
  if (tmpGetOutDian) o->transform().setPosition(tmpGetOutDian->transform().position());
  NPCgo_2D& walker = o->addComponent<NPCgo_2D>();
  walker.allDianWei.assign(AllcANgO.begin(), AllcANgO.end());
  walker.bornTime = world().time();
  walker.lastMoveTime = world().time();
  ++peopleSpawned;
  walker.GoRoom();
  return &walker;
}

void NpcGetOutToShow::GetOutNumber() {
  tmpD.kill();
  const auto& times = hall::config().tmpALLDataTOConfig.TimeOutNpc;
  // An empty table falls back to one second.
  float wait = times.empty() ? 1.0f : times[world().random().range(0, static_cast<int>(times.size()))];
  engine::Ref<NpcGetOutToShow> self(this);
  tmpD = engine::tween::delayedCall(&gameObject(), wait, [self] {
    if (!self) return;  // the flow left with the hall
    self->prune();
    if (static_cast<int>(self->AllNpc.size()) <= self->cap()) {
      {
        HuoAllData::RoutineChanges routine;
        HuoAllData::ChangeRenwu2();
      }
      const auto& people = hall::people().tmpALLNpcToChangKe;
      if (!people.empty()) {
        const auto& path = people[self->world().random().range(0, static_cast<int>(people.size()))];
        if (NPCgo_2D* p = self->createPerson(path)) self->AllNpc.push_back(p);
      }
    }
    // Set even when the hall was full or no template was available, so the next attempt follows
    // after another random wait.
    self->CanOutNPC = true;
  });
}

void NpcGetOutToShow::ButtonLoadNpc(int) {
  stopRoutine(burst1_);
  burst1_ = startRoutine(burst(1));
}

void NpcGetOutToShow::ButtonLoadNpc2(int) {
  stopRoutine(burst2_);
  burst2_ = startRoutine(burst(2));
}

// Makes people at 0.15 s intervals, so a total of 20 takes about 3 s. They aren't put in AllNpc
// and so don't use up the cap.
engine::Routine NpcGetOutToShow::burst(int kind) {
  const auto& tuning = hall::config().tmpALLDataTOConfig;
  bool& running = kind == 1 ? CanOutNPC2 : CanOutNPC3;
  // The count lives in the component, not in the routine: a burst restarted after 4 of 10 makes
  // the remaining 6.
  int& made = kind == 1 ? tmpQS : tmpQS2;
  const int total = kind == 1 ? tuning.TimeOutNumberOne : tuning.TimeOutNumberTwo;
  // Keeps update from arming a new timed spawn; one already pending still fires.
  running = false;
  while (made < total) {
    co_await engine::waitSeconds(0.15f);
    ++made;
    const auto& people = hall::people().tmpALLNpcToChangKe;
    if (!people.empty()) createPerson(people[world().random().range(0, static_cast<int>(people.size()))]);
  }
  made = 0;
  CanOutNPC = true;
  running = true;
}

void NpcGetOutToShow::CanGo() {
  CanOutNPC = true;
  // Comes before the move below, because it chooses which train Train refers to.
  TreeShow(HuoAllData::ShowDaTingLeves());
  if (Train) engine::tween::localMove(*Train.get(), One, 0.1f);
  GetOutTuHao();
  GetOutLiHe();
  GetOutXiaoTou();
}

void NpcGetOutToShow::TreeShow(int stage) {
  // The platform trains of the three hall stages; the train in use is the stage's, and it takes
  // the place of the one it replaces.
  engine::ObjectRef trains[] = {Train2, Train3, Train4};
  // A stage outside 1 to 3 leaves the trains and Train as they were.
  if (stage < 1 || stage > 3) return;
  for (int s = 1; s <= 3; ++s)
    if (trains[s - 1]) trains[s - 1]->setActive(s == stage);
  engine::GameObject* chosen = trains[stage - 1].get();
  if (!chosen) return engine::log::missing(gameObject(), "the train of this stage", "no train is shown");
  if (engine::GameObject* old = Train.get(); old && old != chosen) {
    chosen->transform().setLocalPosition(old->transform().localPosition());
  }
  Train = chosen;
}

void NpcGetOutToShow::GetOutTuHao() {
  // One pending timer per visitor kind: arming again replaces the one that waits.
  tuHaoTimer_.kill();
  const auto& gg = hall::config().tmpShowGG.dataArray;
  float wait = gg.size() > 1 ? gg[1].intervaltime : 0.0f;
  engine::Ref<NpcGetOutToShow> self(this);
  tuHaoTimer_ = engine::tween::delayedCall(&gameObject(), wait, [self] {
    // Checked when the timer fires, not when it is armed. Below 30 nobody comes, and this callback
    // doesn't arm another attempt.
    if (!self || HuoAllData::ShowChePiao() < 30) return;
    if (NPCgo_2D* p = self->createPerson(hall::people().tmpTuHao)) {
      self->tmpTuHao = p;
      self->AllNpc.push_back(p);
    }
  });
}

void NpcGetOutToShow::GetOutLiHe() {
  hall::publish(&HallFacts::giftBoxVisitorWaiting, false);
  liHeTimer_.kill();
  const auto& gg = hall::config().tmpShowGG.dataArray;
  float wait = gg.size() > 2 ? gg[2].intervaltime : 0.0f;
  engine::Ref<NpcGetOutToShow> self(this);
  liHeTimer_ = engine::tween::delayedCall(&gameObject(), wait, [self] {
    if (!self) return;  // the flow left with the hall
    if (NPCgo_2D* p = self->createPerson(hall::people().tmpLiHe)) {
      self->tmpLiHeNpc = p;
      self->AllNpc.push_back(p);
      if (auto* c = p->getComponent<engine::BoxCollider>()) c->setEnabled(false);
    }
  });
}

void NpcGetOutToShow::GetOutXiaoTou() {
  if (tmpXiaoTouNpc) return;
  xiaoTouTimer_.kill();
  engine::Ref<NpcGetOutToShow> self(this);
  xiaoTouTimer_ = engine::tween::delayedCall(&gameObject(), static_cast<float>(hall::config().tmpALLDataTOConfig.ShowXiaoTouTime), [self] {
    // The slot is tested again because it may have been filled during the wait.
    if (!self || self->tmpXiaoTouNpc || HuoAllData::ShowChePiao() < 60) return;
    if (NPCgo_2D* p = self->createPerson(hall::people().tmpXiaoTou)) {
      self->tmpXiaoTouNpc = p;
      self->AllNpc.push_back(p);
    }
  });
}

void NpcGetOutToShow::releaseThiefLater() {
  // The timer lives here rather than on the thief, which may have left through the gate before
  // it fires; otherwise no thief would ever come again.
  thiefRelease_.kill();
  engine::Ref<NpcGetOutToShow> self(this);
  thiefRelease_ = engine::tween::delayedCall(&gameObject(), 5.0f, [self] {
    if (!self) return;  // the flow left with the hall
    // Must be cleared before GetOutXiaoTou, which returns at once while the slot holds a thief.
    self->tmpXiaoTouNpc = nullptr;
    engine::log::info("XiaoTouOut2");
    self->GetOutXiaoTou();
  });
}

float NpcGetOutToShow::doubleIncomeLeft() const {
  if (!CanDoubeBool) return 0;
  return std::max(0.0f, static_cast<float>(doubleIncomeEnds_ - world().time()));
}

// Adds the row's time to what is still running, up to the row's ceiling: with 80 s left, 30 s
// added and a ceiling of 100, the new run is 100 s. Does nothing when the table has fewer than
// five rows.
void NpcGetOutToShow::CanGoDoubeToGetShow() {
  const auto& gg = hall::config().tmpShowGG.dataArray;
  if (gg.size() <= 4) return;
  const ItemToGG& row = gg[4];
  // Read before the flag and the end time change, as it is computed from both. Fractions are
  // dropped: 12.7 s counts as 12.
  int left = static_cast<int>(doubleIncomeLeft());
  CanDoubeBool = true;
  DoubeNumber = row.ceiling;
  TimeTwoDown = std::min(row.ceiling, left + static_cast<int>(row.time));
  // The earlier timer has to stop first; its completion would clear CanDoubeBool while the
  // extended time still runs.
  tmpNumber.Stop(false);
  engine::Ref<NpcGetOutToShow> self(this);
  VURovev::Common::Delay::Init();
  tmpNumber = VURovev::Common::Delay::Timer(static_cast<float>(TimeTwoDown)).OnComplete([self] {
    if (self) self->CanDoubeBool = false;
  });
  doubleIncomeEnds_ = world().time() + TimeTwoDown;
  stopRoutine(tmpQ);
  tmpQ = startRoutine(TimessShuangBei(TimeTwoDown));
}

// Publishes the seconds left once a second, with -1 in place of 0 to mark the end. Started with 3,
// it publishes 2, 1 and -1 after one, two and three seconds.
engine::Routine NpcGetOutToShow::TimessShuangBei(int TotalTime) {
  if (TotalTime < 0) co_return;
  co_await engine::waitSeconds(1);
  while (true) {
    TotalTime -= 1;
    if (TotalTime < 0) co_return;
    if (TotalTime == 0) {
      hall::publish(&HallFacts::doubleIncomeLeft, -1);
      co_await engine::waitSeconds(1);
      co_return;
    }
    hall::publish(&HallFacts::doubleIncomeLeft, TotalTime);
    co_await engine::waitSeconds(1);
  }
}
