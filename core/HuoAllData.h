#pragma once
// The save data: every persistent value of the game is one key of the preferences store, and this
// facade is the only code that writes it. Per value: a getter (`Show...`) that gives a fixed value
// for a missing key, a change function (`Change...`) that starts from 0 for a missing key, and the
// first-run default (`Start...`). Currency and facility changes also count task progress and
// refresh the HUD, and the ticket total unlocks features and sends the special visitors; those
// are published as the world's facts (`SaveDataFacts.h`) for whoever follows them. The tutorial
// steps a change brings open through the composition root's panel manager.
//
// Additions never wrap: they are computed wide and saturate at the 32-bit limits. A key holding
// the wrong kind of value reads as missing.
#include <chrono>
#include <optional>
#include <string>

namespace engine {
class PrefsStore;
}

class HuoAllData {
 public:
  HuoAllData() = delete;
  using TimePoint = std::chrono::system_clock::time_point;

  // While one lives, the changes made are routine (coin and ticket income, the passengers' task
  // counters, the last-seen heartbeat): the store commits them together every few seconds instead
  // of at the end of their frame, so a kill loses at most those seconds of them. Any other change
  // (a purchase, a reward, a claim, a level's result) is committed at the end of its frame.
  class RoutineChanges {
   public:
    RoutineChanges();
    ~RoutineChanges();
    RoutineChanges(const RoutineChanges&) = delete;
    RoutineChanges& operator=(const RoutineChanges&) = delete;

   private:
    engine::PrefsStore* store_;
  };

  // --- Launch and currencies ---

  // The launch step, once per launch: on an empty store (no launch counter) clears the store and
  // writes every first-run default; otherwise puts running tutorial steps 2 to 7 back to not begun
  // and counts the launch. Returns the counter: 0 on the first launch.
  static int GoCanSeeOne();

  static int ShowGard();
  static int ShowWood();
  static int ShowZuanShi();
  static int ShowChePiao();
  static int ShowSuiPian();
  // Add `tmpAdd` (negative spends; no floor). `CanShow` true suppresses the floating "+N" label.
  static void ChangeGard(int tmpAdd, bool CanShow);
  static void ChangeWood(int tmpAdd, bool CanShow);
  static void ChangeZuanShi(int tmpAdd, bool CanShow);
  static void ChangeChePiao(int tmpAdd, bool CanShow);
  static void ChangeSuiPian(int tmpAdd);
  static void StartAll();
  static void StartGard();
  static void StartWood();
  static void StartZuANShi();
  static void StartChePiao();
  static void StartSuiPian();

  // --- Facility levels (0 to 30; a raise does nothing at 30) ---

  static int ShowATMLevel();
  static int ShowAnJianLevel();
  static int ShowShouPiaoLevel();
  static int ShowJianPiaoLevel();
  static int ShowKFCLevel();
  static int ShowKFCPeoLevel();
  static int ShowChaPuLevel();
  static int ShowChaPuPeoLevel();
  static int ShowXMDPuLevel();
  static int ShowXMDPeoLevel();
  static int ShowCoffeeLevel();
  static int ShowCoffeePeoLevel();
  static int ShowTeChanDianLevel();
  static int ShowTeChanDianPeoLevel();
  static void ChangeATMLevel();
  static void ChangeAnJianLevel();
  static void ChangeShouPiaoLevel();
  static void ChangeJianPiaoLevel();
  static void ChangeKFCLevel();
  static void ChangeKFCPeoLevel();
  static void ChangeChaPuLevel();
  static void ChangeChaPuPeoLevel();
  static void ChangeXMDLevel();
  static void ChangeXMDPeoLevel();
  static void ChangeCoffeeLevel();
  static void ChangeCoffeePeoLevel();
  static void ChangeTeChanDianLevel();
  static void ChangeTeChanDianPeoLevel();
  static void StartAllLevel();

  // --- Upgrade timers: remaining seconds of a running timed upgrade, 0 when none runs ---

  static int ShowKFCADDLevel();
  static int ShowKFCPeoADDLevel();
  static int ShowChaPuADDLevel();
  static int ShowChaPuPeoADDLevel();
  static int ShowXMDADDLevel();
  static int ShowXMDPeoADDLevel();
  static int ShowCoffeeADDLevel();
  static int ShowCofffeePeoADDLevel();
  static int ShowTeChanDianADDLevel();
  static int ShowTeChanDianPeoADDLevel();
  static void ChangeKFCADDLevel(int seconds);
  static void ChangeKFCPeoADDLevel(int seconds);
  static void ChangeChaPuADDLevel(int seconds);
  static void ChangeChaPuPeoADDLevel(int seconds);
  static void ChangeXMDADDLevel(int seconds);
  static void ChangeXMDPeoADDLevel(int seconds);
  static void ChangeCoffeeADDLevel(int seconds);
  static void ChangeCofffeePeoADDLevel(int seconds);
  static void ChangeTeChanDianADDLevel(int seconds);
  static void ChangeTeChanDianPeoADDLevel(int seconds);

  // --- ATM, specialties, hall stage ---

  static int ShowATMGold();
  // Adds `Gold`, or with `CanChange` stores it as it is; then redraws the ATM's display.
  static void ChangeATMGold(int Gold, bool CanChange);
  static int ShowTeChanNumber(int ID);
  static void ChangeTeChanNumber(int ID, int Number);
  static int ShowDaTingLeves();
  // Raises the hall stage while it stays 3 or less; the hall is shown the saved stage either way.
  static void ChangeDatingLeve(int tmpAdd);

  // --- Mini-game progress ---

  // The next level to play, 1 to 21; -1 once every level is won (or when missing).
  static int ShowLeves();
  // Past 21 the level becomes -1 (all won); once all are won a raise does nothing.
  static void ChangeLeve(int tmpAdd);
  static int ShowLevess();
  static void ChangeLeves(int tmpAdd);

  // --- Abilities and props of the mini-game (the change stores the level given) ---

  static int ShowYISULevel();
  static int ShowTreeLevel();
  static int ShowKanshuSuDuLevel();
  static int ShowYanWuLevel();
  static int ShowDaoLevel();
  static int ShowMuBangLevel();
  static int ShowWuYunLevel();
  static int ShowBoolLevel();
  static void ChangeYISULevel(int level);
  static void ChangeTreeLevel(int level);
  static void ChangeKanshuSuDuLevel(int level);
  static void ChangeYanWuLevel(int level);
  static void ChangeDaoLevel(int level);
  static void ChangeMuBangLevel(int level);
  static void ChangeWuYunLevel(int level);
  static void ChangeBoolLevel(int level);
  // The level cap of every ability and prop.
  static int ShowDaoJu();

  // --- Fragments ---

  static int ShowjueseSui();
  static int ShowPjinengSui();
  static int ShowGjinengSui();
  static void ChangejueseSui(int n);
  static void ChangePjinengSui(int n);
  static void ChangeGjinengSui(int n);
  static void StartAllSuiPian();

  // --- Skins: owned flags of ids 1 to 9 and the selected id ---

  static int ShowPlayer(int ID);
  static int ShowTarin(int ID);
  static int ShowWuqi(int ID);
  static void ChangeShowPlayer(int ID);
  static void ChangeShowTarin(int ID);
  static void ChangeShowWuQi(int ID);
  static int ShowPlayerID();
  static int ShowTrainID();
  static int ShowWuQIID();
  static void ChangePlayerID(int id);
  static void ChangeTarinID(int id);
  static void ChangeWuQIID(int id);
  // Owns skin 1 and none of 2 to `slots`.
  static void StartShowPlayer(int slots);
  static void StartShowTarin(int slots);
  static void StartShowWuQi(int slots);

  // --- Sign-in and lottery ---

  // Days settled in the current cycle, 0 to 6; a finished cycle (7) starts again at 0.
  static int ShowQDLevel();
  static void ChangeQDLevel();
  static int ShowQDData(int ID);
  static void ChangeQDData(int ID, int tmpQ);
  static std::optional<std::string> ShowDisTime();
  static void AddDisTime(const std::string& Distime);
  static int ShowChouJiangNumber();
  static void ChangeChouJiangNumber();
  static void StartChouJiangNumber();

  // --- Tasks, achievements and dailies: -1 not offered, 0 offered, 1 claimed ---

  static void StartRenWU(int id);
  static int ShowRenWU(int ID);
  static void ChangeRenWU(int id, int zhuangtai);
  static void StartChengJiu(int id);
  static int ShowChengJiu(int ID);
  static void ChangeChengJiu(int id, int zhuangtai);
  static void StartOneDayRenWU(int id);
  static int ShowOneDayRenWU(int ID);
  static void ChangeOneDayRenWU(int id, int zhuangtai);
  static void ClearOneDayRenWU(int id);
  // Today's daily-task ids joined by "|".
  static std::optional<std::string> ShowMeShowMeiRiID();
  static void SetIDRenwu(int ID);
  static void ClearRenWuID();
  static std::optional<std::string> ShowDisTimeRenWu();
  static void AddDisTimeRenWu(const std::string& Distime);

  // --- Task counters, reset daily ---

  static int ShowMERenWu1();
  static int ShowMERenWu2();
  static int ShowMERenWu3();
  static void ChangeRenwu1(int nUMBER);
  static void ChangeRenwu2();
  static void ChangeRenwu3();
  static int ShowRenwU19_33(int ID);
  // Ids 20 and 33 count (add TMPq); the others are flags set to 1. Ids outside 19 to 33 are
  // ignored.
  static void ChangeRenwu19_33(int ID, int TMPq);
  static void StartRenwu1();
  static void StartRenwu2();
  static void StartRenwu3();
  static void StartRenwu19_33();
  // The daily reset: 3 lottery spins and every counter 0.
  static void AllStartRenWuNumber();

  // --- Intro comic and tutorial: -1 not begun, 0 running, 1 done ---

  static int ShowManHua();
  static void ChangeManHua();
  static int ShowXinShou(int id);
  // Step 1 is stored as done whatever state is given.
  static void ChangeXinShou(int id, int zhuangTai);
  static void StartXinShou(int TMpq);
  static void StartXinShou();
  // Puts running steps 2 to 7 back to not begun.
  static void GetCanShowXinShow();

  // --- Time stamps and the 24-hour countdown's start value ---

  static std::optional<std::string> ShowDisTime2();
  static void AddDisTime2(const std::string& Distime);
  static int ShowTimeOne();
  static int ShowTimeOne2();
  static int ShowTimeOne3();
  static void TimeOneShowStart(int Time);
  static void TimeOneShowStart2(int Time);
  static void TimeOneShowStart3(int Time);
  // The absolute difference, never negative.
  static std::chrono::seconds GetSubSeconds(TimePoint startTimer, TimePoint endTimer);
  static int GetSubHours(TimePoint startTimer, TimePoint endTimer);
};
