/*
 * Turns rows of three configuration tables and their saved claim states into sorted goal lists,
 * and lights the red dots from them. Facts from the save mark `dots_` due; at the frame's end it
 * runs HongDianChange, which refills empty lists, sorts each through order() and then records the
 * next targets that filter later counter facts. StartMeTime runs once, from start or a later
 * update, and is what begins a first launch or a new day.
 */
#include "hud/RenWuMain.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/NetTime.h"
#include "core/SaveDataFacts.h"
#include "core/StoredTime.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hud/NewUI_RenWu.h"
#include "hud/NewUI_Start.h"
#include "hud/NewUi_LaChaung.h"
#include "panels/HallPanel.h"

ENGINE_COMPONENT(RenWuMain);

RenWuMain* RenWuMain::ins = nullptr;

namespace {

// Today's daily ids as stored: decimal numbers joined by "|". A piece that is not a number is
// passed over (it names no task).
std::vector<int> savedDailyIds() {
  // Pieces are read as doubles, so "12" and "12.0" both give 12. The finite and 2e9 checks keep
  // the cast within int. "3||7|" gives 3 and 7: the empty piece fails to parse, and nothing is
  // left after the last bar.
  std::vector<int> ids;
  std::optional<std::string> text = HuoAllData::ShowMeShowMeiRiID();
  if (!text) return ids;
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t bar = rest.find('|');
    std::string_view piece = rest.substr(0, bar);
    double value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec == std::errc{} && end == piece.data() + piece.size() && std::isfinite(value) &&
        std::abs(value) < 2e9)
      ids.push_back(static_cast<int>(value));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return ids;
}

// The value a count task compares with its target, or nullopt for a type that is not a count.
std::optional<int> countValue(int type) {
  // Types 16 to 19 and 21 to 32 fall to the default, which sends CeShiRenWUwNCheng on to its
  // level, all-shops and flag tests.
  switch (type) {
    case 1: return HuoAllData::ShowMERenWu1();
    case 2: return HuoAllData::ShowMERenWu2();
    case 3: return HuoAllData::ShowMERenWu3();
    case 4: return HuoAllData::ShowKFCLevel();
    case 5: return HuoAllData::ShowKFCPeoLevel();
    case 6: return HuoAllData::ShowChaPuLevel();
    case 7: return HuoAllData::ShowChaPuPeoLevel();
    case 8: return HuoAllData::ShowXMDPuLevel();
    case 9: return HuoAllData::ShowXMDPeoLevel();
    case 10: return HuoAllData::ShowCoffeeLevel();
    case 11: return HuoAllData::ShowCoffeePeoLevel();
    case 12: return HuoAllData::ShowShouPiaoLevel();
    case 13: return HuoAllData::ShowAnJianLevel();
    case 14: return HuoAllData::ShowATMLevel();
    case 15: return HuoAllData::ShowJianPiaoLevel();
    case 20: return HuoAllData::ShowRenwU19_33(20);
    case 33: return HuoAllData::ShowRenwU19_33(33);
    default: return std::nullopt;
  }
}

// 20 and 33 are left out because countValue compares them with a target, though they are read
// through the same ShowRenwU19_33.
bool isFlagType(int type) { return type == 19 || (type >= 21 && type <= 32); }

void showDot(engine::GameObject* dot, bool shown) {
  if (dot) dot->setActive(shown);
}

// The task panel, when the HUD and its task drawer exist.
NewUI_RenWu* taskPanel() {
  NewUI_Start* hud = NewUI_Start::Ins;
  if (!hud) return nullptr;
  NewUi_LaChaung* drawers = hud->tmpFLaChaung.get();
  HallPanel* drawer = drawers ? drawers->tmpRenwu.get() : nullptr;
  return drawer ? drawer->gameObject().getComponent<NewUI_RenWu>() : nullptr;
}

}  // namespace

RenWuMain& addTaskGoals(engine::World& world) {
  engine::GameObject& o = world.createObject("RenWuMain");
  return o.addComponent<RenWuMain>();
}

void RenWuMain::readFields(const engine::TemplateFields& f) { f.read("HongDianTime", HongDianTime); }

void RenWuMain::awake() {
  ins = this;
  // The callbacks hold this reference instead of `this` and look it up on each call, so one that
  // outlives the component does nothing. The ready test answers yes when the component is gone,
  // because a no would keep the redraw in the due list frame after frame.
  engine::Ref<RenWuMain> self(this);
  dots_.emplace(
      world(),
      [self] {
        if (RenWuMain* me = self.get()) me->HongDianChange();
      },
      [self] {
        RenWuMain* me = self.get();
        return !me || me->CanCLagain;
      });
  auto& save = world().service<SaveDataFacts>();
  facts_.add(save.tasksChanged, [self] {
    if (RenWuMain* me = self.get()) me->dots_->due();
  });
  facts_.add(save.taskCounterRose, [self](int type, int value) {
    RenWuMain* me = self.get();
    if (!me) return;  // the task panel left with its scene
    // With type 2 goals in progress at 10 and 50, a rise to 9 is passed over and one to 10 marks
    // the redraw due; once the first is complete, the bar moves to 50. A type outside the array
    // has no recorded target, so it always gets through.
    if (type < 0 || type >= kCounterTypes || value >= me->nextTarget_[static_cast<size_t>(type)]) me->dots_->due();
  });
}

void RenWuMain::onDestroy() {
  if (ins == this) ins = nullptr;
  // The subscriptions go first: their handlers call due() on `dots_`, which must still hold its
  // redraw whenever a fact arrives.
  facts_.leaveAll();
  dots_.reset();
}

void RenWuMain::start() {
  // The lists are emptied before the decision, since StartMeTime may fill them at once. The redraw
  // is marked due in either case, so the dots get their first drawing even if no fact ever comes.
  RiChang.clear();
  RenWu.clear();
  ChengJiu.clear();
  if (networkTimeSettled()) StartMeTime();
  dots_->due();
}

void RenWuMain::update() {
  if (!decided_ && networkTimeSettled()) StartMeTime();
  // Once decided there is nothing left to look at each frame.
  if (decided_) setEnabled(false);
}

bool RenWuMain::networkTimeSettled() const {
  NetTime* time = world().findService<NetTime>();
  return !time || time->state() != NetTime::State::Reading;
}

int64_t RenWuMain::wholeDaysBetween(const StoredTime::Stamp& a, const StoredTime::Stamp& b) {
  // This counts elapsed spans of 86400 seconds, not calendar dates: from 23:00 to 01:00 the next
  // day is 0 days, and 25 hours is 1. Because the sign is dropped, a clock set back by a day or
  // more also counts as days away.
  return abs(StoredTime::between(a, b)).count() / 86400;
}

void RenWuMain::StartMeTime() {
  if (decided_) return;
  // Set before any work, so the calls from start and update cannot hand out the daily tasks twice.
  decided_ = true;
  const StoredTime::Stamp now = world().service<NetTime>().stamp();
  // A reset time that is missing or does not read counts as long ago, so a reset follows. It is
  // measured on the clock that stored it, so a device clock a day off resets nothing early.
  std::optional<std::string> stamp = HuoAllData::ShowDisTimeRenWu();
  std::optional<StoredTime::Stamp> last = stamp ? StoredTime::parseStamp(*stamp) : std::nullopt;
  int64_t days = last ? wholeDaysBetween(*last, now) : std::numeric_limits<int32_t>::max();

  if (GameMain::Ins && GameMain::Ins->IDtOpLAYING == 0) {
    ChangeNewDayRenwu();
    RenWuAdd();
    ChengJuAdd();
  } else if (days >= 1) {
    HuoAllData::AllStartRenWuNumber();
    // Storing the time makes a launch within the next 24 hours find 0 days and keep today's tasks.
    // Main tasks and achievements are not set up again in this branch.
    HuoAllData::AddDisTimeRenWu(StoredTime::format(now));
    ChangeNewDayRenwu();
  }
}

void RenWuMain::ChangeNewDayRenwu() {
  // The old ids' saved states must be cleared before the id list itself, which is the only record
  // here of which ids they were.
  for (int id : savedDailyIds()) HuoAllData::ClearOneDayRenWU(id);
  HuoAllData::ClearRenWuID();
  RiChang.clear();
  if (!GameMain::Ins)
    return engine::log::missing(gameObject(), "the composition root (GameMain)", "no daily tasks are drawn");
  std::vector<const ItemToRW*> candidates;
  for (const ItemToRW& row : GameMain::Ins->tmpRenWu1.dataArray) candidates.push_back(&row);
  int wanted = GameMain::Ins->tmpALLDataTOConfig.RenWuNumber;
  // More dailies asked for than the pool holds: the whole pool, in drawn order.
  for (int i = 0; i < wanted && !candidates.empty(); ++i) {
    // Drawing without repeats: each pick is erased from the candidates, so the range shrinks with
    // them. Three tasks from a pool of five are picked from 5, then 4, then 3 rows. The upper
    // bound must stay exclusive, as the result is used as an index.
    int pick = world().random().range(0, static_cast<int>(candidates.size()));
    auto task = std::make_shared<MeRenWuClass>();
    task->tmpMEdATA = candidates[pick];
    RiChang.push_back(task);
    candidates.erase(candidates.begin() + pick);
  }
  for (const auto& task : RiChang) {
    HuoAllData::StartOneDayRenWU(task->tmpMEdATA->ID);
    // The saved ids let ChangeNewDayRenwuAgain find the same rows after a restart, when `RiChang`
    // is empty.
    HuoAllData::SetIDRenwu(task->tmpMEdATA->ID);
  }
}

void RenWuMain::RenWuAdd() {
  if (!GameMain::Ins)
    return engine::log::missing(gameObject(), "the composition root (GameMain)", "no tasks are set up");
  RenWu.clear();
  for (const ItemToRW& row : GameMain::Ins->tmpRenWu2.dataArray) {
    auto task = std::make_shared<MeRenWuClass>();
    task->tmpMEdATA = &row;
    RenWu.push_back(task);
  }
  // Starts the saved state of every row, so this belongs to the first launch; later rebuilds go
  // through RenWuAgain, which only reads that state.
  for (const auto& task : RenWu) HuoAllData::StartRenWU(task->tmpMEdATA->ID);
}

void RenWuMain::ChengJuAdd() {
  if (!GameMain::Ins)
    return engine::log::missing(gameObject(), "the composition root (GameMain)", "no achievements are set up");
  ChengJiu.clear();
  for (const ItemToRW& row : GameMain::Ins->tmpRenWu3.dataArray) {
    auto task = std::make_shared<MeRenWuClass>();
    task->tmpMEdATA = &row;
    ChengJiu.push_back(task);
  }
  for (const auto& task : ChengJiu) HuoAllData::StartChengJiu(task->tmpMEdATA->ID);
}

// Sorts a list into complete, running and claimed goals, keeping the former order within each
// group: A claimed, B running, C complete becomes C, B, A. The three scratch lists are shared by
// all calls, so each call must leave them empty for the next.
void RenWuMain::order(TaskList& list, int (*savedState)(int)) {
  TaskList& complete = complete_;
  TaskList& running = running_;
  TaskList& claimed = claimed_;
  for (const auto& task : list) {
    int state = savedState(task->tmpMEdATA->ID);
    // A saved claim settles the matter, so the completion test runs only for unclaimed goals and a
    // claimed one keeps its progress fields as they were.
    if (state == 1) {
      task->myIdtier = 2;
      claimed.push_back(task);
    } else if (state == 0) {
      bool done = CeShiRenWUwNCheng(task->tmpMEdATA->Tasktype, *task);
      task->myIdtier = done ? 1 : 0;
      (done ? complete : running).push_back(task);
    }
    // Any other state: the goal is not offered and leaves the list.
  }
  list.clear();
  list.insert(list.end(), complete.begin(), complete.end());
  list.insert(list.end(), running.begin(), running.end());
  list.insert(list.end(), claimed.begin(), claimed.end());
  complete.clear();
  running.clear();
  claimed.clear();
}

void RenWuMain::ChangeNewDayRenwuAgain() {
  // The list is empty here after a launch that drew no new tasks, and is then refilled in the
  // order of the saved ids. An id without a row in the table adds nothing.
  if (RiChang.empty() && GameMain::Ins) {
    for (int id : savedDailyIds())
      for (const ItemToRW& row : GameMain::Ins->tmpRenWu1.dataArray)
        if (row.ID == id) {
          auto task = std::make_shared<MeRenWuClass>();
          task->tmpMEdATA = &row;
          RiChang.push_back(task);
        }
  }
  order(RiChang, &HuoAllData::ShowOneDayRenWU);
}

void RenWuMain::RenWuAgain() {
  if (RenWu.empty() && GameMain::Ins)
    for (const ItemToRW& row : GameMain::Ins->tmpRenWu2.dataArray) {
      auto task = std::make_shared<MeRenWuClass>();
      task->tmpMEdATA = &row;
      RenWu.push_back(task);
    }
  order(RenWu, &HuoAllData::ShowRenWU);
}

void RenWuMain::ChengJuAgain() {
  if (ChengJiu.empty() && GameMain::Ins)
    for (const ItemToRW& row : GameMain::Ins->tmpRenWu3.dataArray) {
      auto task = std::make_shared<MeRenWuClass>();
      task->tmpMEdATA = &row;
      ChengJiu.push_back(task);
    }
  order(ChengJiu, &HuoAllData::ShowChengJiu);
}

// Count types fill the bar in proportion: 4 of 10 gives 0.4 with the numbers 10 and 4, and
// reaching 10 gives 1 and true. The zero checks on the target guard the divisions.
bool RenWuMain::CeShiRenWUwNCheng(int IDToRenwu, MeRenWuClass& t) {
  const int target = t.tmpMEdATA ? t.tmpMEdATA->Numbertasks : 0;
  if (std::optional<int> value = countValue(IDToRenwu)) {
    if (*value >= target) {
      t.myFilley = 1;
      return true;
    }
    t.myFilley = target != 0 ? static_cast<float>(*value) / static_cast<float>(target) : 0.0f;
    t.MyFilleyBig = target;
    t.MyFillEySmolle = *value;
    return false;
  }
  if (IDToRenwu == 16 || IDToRenwu == 18) {
    const int level = HuoAllData::ShowLeves();
    // The level must be past the target, not just at it: with target 5, level 5 is still in
    // progress and level 6 completes. A level of -1 completes the goal whatever its target.
    if (level > target || level == -1) {
      t.myFilley = 1;
      return true;
    }
    // Type 16 shows all or nothing, 0 of 1, while type 18 shows the way there: level 3 of 5 gives
    // 0.6.
    if (IDToRenwu == 16) {
      t.myFilley = 0;
      t.MyFilleyBig = 1;
      t.MyFillEySmolle = 0;
    } else {
      t.myFilley = target != 0 ? static_cast<float>(level) / static_cast<float>(target) : 0.0f;
      t.MyFilleyBig = target;
      t.MyFillEySmolle = level;
    }
    return false;
  }
  if (IDToRenwu == 17) {
    const std::array<int, 8> levels{HuoAllData::ShowKFCLevel(),    HuoAllData::ShowAnJianLevel(),
                                    HuoAllData::ShowATMLevel(),    HuoAllData::ShowShouPiaoLevel(),
                                    HuoAllData::ShowCoffeeLevel(), HuoAllData::ShowChaPuLevel(),
                                    HuoAllData::ShowXMDPuLevel(),  HuoAllData::ShowTeChanDianLevel()};
    // One level below the target holds the whole goal at 0; there is no partial progress.
    bool all = std::all_of(levels.begin(), levels.end(), [&](int l) { return l >= target; });
    t.myFilley = all ? 1.0f : 0.0f;
    return all;
  }
  // Flags leave the progress fields alone. A type no branch knows is never complete, so its goal
  // stays in progress.
  if (isFlagType(IDToRenwu)) return HuoAllData::ShowRenwU19_33(IDToRenwu) == 1;
  return false;
}

void RenWuMain::noteTargets() {
  // The maximum stands for a type no running goal counts, which keeps its rises from causing a
  // rebuild.
  nextTarget_.fill(std::numeric_limits<int>::max());
  for (const TaskList* list : {&RiChang, &RenWu, &ChengJiu})
    for (const auto& task : *list) {
      const int type = task->tmpMEdATA->Tasktype;
      if (task->myIdtier != 0 || type < 0 || type >= kCounterTypes) continue;
      int& target = nextTarget_[static_cast<size_t>(type)];
      target = std::min(target, task->tmpMEdATA->Numbertasks);
    }
}

// Calling this directly rebuilds at once, even with `CanCLagain` off; only the redraw's ready test
// looks at that flag.
void RenWuMain::HongDianChange() {
  NewUI_RenWu* panel = taskPanel();
  if (panel) {
    showDot(panel->HongDian3.get(), false);
    showDot(panel->HongDian2.get(), false);
    showDot(panel->HongDian1.get(), false);
  }
  // The lists must be rebuilt before the dots and noteTargets, as both read the `myIdtier` that
  // order() sets. This happens without a panel too, since the HUD's own dot needs the result.
  ChangeNewDayRenwuAgain();
  ChengJuAgain();
  RenWuAgain();
  auto anyDue = [](const TaskList& list) {
    // Only complete, unclaimed goals light a dot; claiming the last one in a list turns its dot
    // off at the next rebuild.
    return std::any_of(list.begin(), list.end(), [](const auto& t) { return t->myIdtier == 1; });
  };
  const bool daily = anyDue(RiChang), main = anyDue(RenWu), achievement = anyDue(ChengJiu);
  noteTargets();
  if (panel) {
    if (daily) showDot(panel->HongDian3.get(), true);
    if (main) showDot(panel->HongDian1.get(), true);
    if (achievement) showDot(panel->HongDian2.get(), true);
  }
  if (NewUI_Start* hud = NewUI_Start::Ins) showDot(hud->HongDianToRenWu.get(), daily || main || achievement);
}
