#pragma once
// The goals behind the task panel: today's daily tasks (drawn afresh after each day away), the
// main tasks and the achievements (each reached and claimed once). Only the claim state of a goal
// is saved; whether it is complete is worked out afresh from the save data's counters and levels
// every time a list is rebuilt. A timer refreshes the lists and the red dots of the HUD's task
// button and of the task panel's tabs, except while the task panel is open.
//
// The launch decision (first launch, new day, or nothing) waits for the launch's network-time
// read to answer or fail, so a wrong device clock does not hand out a new day; no frame waits.
//
// Template fields: "HongDianTime" (seconds between two red-dot refreshes, default 2).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/StoredTime.h"
#include "core/config/reward_rows.h"
#include "engine/component.h"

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
  bool CanCLagain = true;  // the timed refresh runs only while this is on (off while the panel is open)

  void StartMeTime();
  void ChangeNewDayRenwu();
  void RenWuAdd();
  void ChengJuAdd();
  void ChangeNewDayRenwuAgain();
  void RenWuAgain();
  void ChengJuAgain();
  // The completion test of a task of type IDToRenwu; fills its progress fields.
  bool CeShiRenWUwNCheng(int IDToRenwu, MeRenWuClass& tmpRenwu);
  void StartHongDainShow();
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

  bool decided_ = false;
  TaskList complete_, running_, claimed_;  // order()'s sorting, kept for their storage
};

// Adds the goals' object to the scene (the game's assembly and the HUD's tests call it).
RenWuMain& addTaskGoals(engine::World& world);
