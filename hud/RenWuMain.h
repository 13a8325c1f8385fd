#pragma once
// The goals behind the task panel: today's daily tasks (drawn afresh after each day away), the
// main tasks and the achievements (each reached and claimed once). Only the claim state of a goal
// is saved; whether it is complete is worked out afresh from the save data's counters and levels
// every time a list is rebuilt. The lists and the red dots of the HUD's task button and of the task
// panel's tabs are rebuilt at the end of a frame in which the save data said something they read
// changed (`SaveDataFacts`: a task counter rose, a level, a claim), except while the task panel is
// open: then they wait for it to close. A counter's rise is passed over while it stays below every
// target of a goal in progress that it counts, so coin income rebuilds nothing until a goal is met.
//
// The launch decision (first launch, new day, or nothing) waits for the launch's network-time
// read to answer or fail, so a wrong device clock does not hand out a new day; no frame waits.
//
// Template fields: "HongDianTime" (read and kept for older templates; the dots no longer wait on a
// timer).
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Facts.h"
#include "core/StoredTime.h"
#include "core/config/reward_rows.h"
#include "engine/component.h"
#include "hud/Redraws.h"

// One listed goal. `tmpMEdATA` points into the configuration table, which GameMain keeps for the
// whole run.
struct MeRenWuClass {
  const ItemToRW* tmpMEdATA = nullptr;
  int myIdtier = 0;  // 0 in progress, 1 complete and not claimed, 2 claimed
  float myFilley = 0;
  int MyFilleyBig = 0;
  int MyFillEySmolle = 0;
};

class RenWuMain : public engine::Component {
 public:
  using TaskList = std::vector<std::shared_ptr<MeRenWuClass>>;
  static RenWuMain* ins;

  TaskList RiChang;   // today's daily tasks
  TaskList RenWu;     // main tasks
  TaskList ChengJiu;  // achievements
  float HongDianTime = 2;
  bool CanCLagain = true;  // the lists and dots are rebuilt only while this is on (off while the panel is open)

  void StartMeTime();
  void ChangeNewDayRenwu();
  void RenWuAdd();
  void ChengJuAdd();
  void ChangeNewDayRenwuAgain();
  void RenWuAgain();
  void ChengJuAgain();
  // The completion test of a task of type IDToRenwu; fills its progress fields.
  bool CeShiRenWUwNCheng(int IDToRenwu, MeRenWuClass& tmpRenwu);
  // Rebuilds the lists and redraws the red dots now.
  void HongDianChange();

  // Whether the launch decision has been made (it waits for network time).
  bool decided() const { return decided_; }
  // Whole days between two times, never negative.
  static int64_t wholeDaysBetween(const StoredTime::Stamp& a, const StoredTime::Stamp& b);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& f) override;

 private:
  bool networkTimeSettled() const;
  void order(TaskList& list, int (*savedState)(int));
  // The lowest target of a listed goal in progress counted by each counter type (the types of
  // `SaveDataFacts::taskCounterRose`); a rise below it completes nothing.
  void noteTargets();

  bool decided_ = false;
  std::optional<hud::Redraw> dots_;
  Subscriptions facts_;
  static constexpr int kCounterTypes = 34;
  std::array<int, kCounterTypes> nextTarget_{};  // 0 until the lists were first built: any rise counts
  TaskList complete_, running_, claimed_;  // order()'s sorting, kept for their storage
};

// Adds the goals' object to the scene (the game's assembly and the HUD's tests call it).
RenWuMain& addTaskGoals(engine::World& world);
