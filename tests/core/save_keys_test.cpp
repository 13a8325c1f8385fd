// The key table: what each getter reads for a missing key and under which key it reads, and what
// the change functions store, including the task counters they mark.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/HuoAllData.h"
#include "core/save_world.h"
#include "engine/log.h"

namespace {
using core_test::MemorySave;
using H = HuoAllData;

// One row of the getter table; the test reads it against four states of the key: absent, text that
// is no number, the text "1" and the number 1.
struct Getter {
  std::string key;  // as saved
  // Holds plain getters and lambdas alike; getters that take an id are wrapped with one fixed id,
  // as ShowTeChanNumber(22) is for "T_ShowTeChanNumber_22".
  std::function<int()> read;
  // What a missing or unreadable key gives: 0 or -1, depending on the getter. With -1 a caller can
  // tell a key that was never written from a stored 0, as the achievements need: -1 is not
  // offered, 0 is offered.
  int missing;
};

// Every integer getter, by the key it reads.
const std::vector<Getter>& getters() {
  // The keys are written out rather than built, because a value on disk is found only by its exact
  // spelling: the three f's in "R_ShowCofffeePeoADDLevel_ADD_", the absent last underscore of
  // "D_StartDaoLevel" and the extra 1 in "X_StartXinShou14" for step 4 all count. Changing one in
  // the getter would make that value read as missing in saves already written. A new integer
  // getter needs a row here to be covered.
  static const std::vector<Getter> table = {
      {"M_ShowGard_", H::ShowGard, -1},
      {"M_ShowWood_", H::ShowWood, -1},
      {"M_ShowZuanShi_", H::ShowZuanShi, -1},
      {"M_ShowChePiao_", H::ShowChePiao, 0},  // gains count from 0, so the total does too
      {"M_ShowSuiPian_", H::ShowSuiPian, -1},
      {"R_ShowATMLevel_", H::ShowATMLevel, 0},
      {"R_ShowAnJianLevel_", H::ShowAnJianLevel, 0},
      {"R_ShowShouPiaoLevel_", H::ShowShouPiaoLevel, 0},
      {"R_ShowJianPiaoLevel_", H::ShowJianPiaoLevel, 0},
      {"R_ShowKFCLevel_", H::ShowKFCLevel, 0},
      {"R_ShowKFCPeoLevel_", H::ShowKFCPeoLevel, 0},
      {"R_ShowChaPuLevel_", H::ShowChaPuLevel, 0},
      {"R_ShowChaPuPeoLevel_", H::ShowChaPuPeoLevel, 0},
      {"R_ShowXMDPuLevel_", H::ShowXMDPuLevel, 0},
      {"R_ShowXMDPeoLevel_", H::ShowXMDPeoLevel, 0},
      {"R_ShowCoffeeLevel_", H::ShowCoffeeLevel, 0},
      {"R_ShowCoffeePeoLevel_", H::ShowCoffeePeoLevel, 0},
      {"R_ShowTeChanDianLevel_", H::ShowTeChanDianLevel, 0},
      {"R_ShowTeChanDianPeoLevel_", H::ShowTeChanDianPeoLevel, 0},
      {"R_ShowKFCLevel_ADD_", H::ShowKFCADDLevel, 0},
      {"R_ShowKFCPeoLevel_ADD_", H::ShowKFCPeoADDLevel, 0},
      {"R_ShowChaPuADDLevel_ADD_", H::ShowChaPuADDLevel, 0},
      {"R_ShowChaPuPeoADDLevel_ADD_", H::ShowChaPuPeoADDLevel, 0},
      {"R_ShowXMDADDLevel_ADD_", H::ShowXMDADDLevel, 0},
      {"R_ShowXMDPeoADDLevel_ADD_", H::ShowXMDPeoADDLevel, 0},
      {"R_ShowCoffeeADDLevel_ADD_", H::ShowCoffeeADDLevel, 0},
      {"R_ShowCofffeePeoADDLevel_ADD_", H::ShowCofffeePeoADDLevel, 0},
      {"R_ShowTeChanDianADDLevel_ADD_", H::ShowTeChanDianADDLevel, 0},
      {"R_ShowTeChanDianPeoADDLevel_ADD_", H::ShowTeChanDianPeoADDLevel, 0},
      {"R_ShowATMGold_", H::ShowATMGold, 0},
      {"T_ShowTeChanNumber_22", [] { return H::ShowTeChanNumber(22); }, 0},
      {"A_DaTingLevesGo_", H::ShowDaTingLeves, 0},
      {"LevesGo_", H::ShowLeves, -1},
      {"LevesGos_", H::ShowLevess, -1},
      {"StartYISULevel_", H::ShowYISULevel, 0},
      {"ShowTreelevel_", H::ShowTreeLevel, 0},
      {"StartKanshuSuDuLevel_", H::ShowKanshuSuDuLevel, 0},
      {"D_StartYanWuLevel", H::ShowYanWuLevel, 0},
      {"D_StartDaoLevel", H::ShowDaoLevel, 0},
      {"D_StartMuBangLevel", H::ShowMuBangLevel, 0},
      {"D_StartWuYunLevel", H::ShowWuYunLevel, 0},
      {"D_ShowBoolLevel", H::ShowBoolLevel, 0},
      {"DaoJu", H::ShowDaoJu, -1},
      {"P_ShowjueseSui_", H::ShowjueseSui, 0},
      {"P_PjinengSui_", H::ShowPjinengSui, 0},
      {"P_GjinengSui_", H::ShowGjinengSui, 0},
      {"ShowPlayer_3", [] { return H::ShowPlayer(3); }, -1},
      {"ShowTarin_4", [] { return H::ShowTarin(4); }, -1},
      {"ShowWuqi_9", [] { return H::ShowWuqi(9); }, -1},
      {"ShowPlayerPiFu_", H::ShowPlayerID, -1},
      {"ShowTarinPIfU_", H::ShowTrainID, -1},
      {"ShowWuQiPIfU_", H::ShowWuQIID, -1},
      {"Q_ShowQDDay_", H::ShowQDLevel, 0},
      {"Q_ShowQDDay_ID_5", [] { return H::ShowQDData(5); }, -1},
      {"C_ShowChouJiangNumber_", H::ShowChouJiangNumber, 0},
      {"L_StartRenWU_ID_12", [] { return H::ShowRenWU(12); }, -1},
      {"L_StartChengJiu_ID_4", [] { return H::ShowChengJiu(4); }, -1},
      {"L_StartOneDayRenWU_ID_7", [] { return H::ShowOneDayRenWU(7); }, -1},
      {"D_StartRenwu1", H::ShowMERenWu1, -1},
      {"D_StartRenwu2", H::ShowMERenWu2, -1},
      {"D_StartRenwu3", H::ShowMERenWu3, -1},
      {"D_StartRenwu27", [] { return H::ShowRenwU19_33(27); }, -1},
      {"X_StartManHua", H::ShowManHua, -1},
      {"X_StartXinShou14", [] { return H::ShowXinShou(4); }, -1},
      {"T_TimeOne", H::ShowTimeOne, 0},
      {"T_TimeOne2", H::ShowTimeOne2, 0},
      {"T_TimeOne3", H::ShowTimeOne3, 0},
  };
  return table;
}

// Walks all getters through one store in phases, each overwriting the keys of the one before. The
// final value 1 equals neither missing value, so a getter that still falls back to 0 or -1 fails.
TEST(SaveKeys, EveryGetterReadsItsFixedValueWhenMissingAndItsOwnKeyWhenSet) {
  MemorySave save;
  for (const Getter& g : getters()) EXPECT_EQ(g.read(), g.missing) << g.key;
  // Text that is no number reads as missing; text that is one as that number (here 1, inside
  // every key's range); each key with one warning.
  engine::LogCapture log;
  for (const Getter& g : getters()) save.store->setString(g.key, "five");
  for (const Getter& g : getters()) EXPECT_EQ(g.read(), g.missing) << g.key;
  // A second read of every bad key; the count of 1 below therefore means one warning for a key,
  // not one for a read.
  for (const Getter& g : getters()) g.read();
  // Counting by key also ties each getter to its own key: one that read its neighbour's could
  // return the right value above, yet its own key would have no warning and the count would be 0.
  for (const Getter& g : getters())
    EXPECT_EQ(log.count(fmt::format("'{}' holds the text \"five\" where a number belongs; read as missing", g.key)), 1u)
        << g.key;
  for (const Getter& g : getters()) save.store->setString(g.key, "1");
  for (const Getter& g : getters()) EXPECT_EQ(g.read(), 1) << g.key;
  // 1 lies inside every key's range (a value outside reads as the nearest inside: save_ranges_test).
  for (const Getter& g : getters()) save.store->setInt(g.key, 1);
  for (const Getter& g : getters()) EXPECT_EQ(g.read(), 1) << g.key;
}

// The text getters return an empty optional for a missing key, so a caller has to test for it
// before using the time or the id list.
TEST(SaveKeys, TextKeysReadAsNullWhenMissing) {
  MemorySave save;
  EXPECT_EQ(H::ShowDisTime(), std::nullopt);
  EXPECT_EQ(H::ShowDisTime2(), std::nullopt);
  EXPECT_EQ(H::ShowDisTimeRenWu(), std::nullopt);
  EXPECT_EQ(H::ShowMeShowMeiRiID(), std::nullopt);
  // The three times differ in their last second, 05, 06 and 07, so two setters writing each
  // other's key would fail the checks. Reading back through the store rather than the getters pins
  // the key names.
  H::AddDisTime("2026-01-02 03:04:05");
  H::AddDisTime2("2026-01-02 03:04:06");
  H::AddDisTimeRenWu("2026-01-02 03:04:07");
  EXPECT_EQ(save.store->getString("EndTime_"), "2026-01-02 03:04:05");
  EXPECT_EQ(save.store->getString("EndTime2_"), "2026-01-02 03:04:06");
  EXPECT_EQ(save.store->getString("RenWuTime_"), "2026-01-02 03:04:07");
}

// A change on a store holding `before`; `after` lists keys as saved (nullopt: absent).
struct Change {
  // Shown with a failure by SCOPED_TRACE, since all rows fail on the same lines of the test.
  std::string name;
  // Keys left out are absent, not 0, which matters where a change treats the two differently:
  // counter 20 changed by 0 becomes 1 when missing but stays 3 when it held 3.
  std::map<std::string, int> before;
  // May make several calls, as the offered-task row does: StartRenWU(5) has to come first, because
  // ChangeRenWU stores nothing for a task without a key.
  std::function<void()> act;
  // Only the keys listed are checked, so a row that must prove a counter untouched has to name it,
  // either with its old value or as nullopt.
  std::map<std::string, std::optional<int>> after;
};

// The rows fix where like-looking functions differ. Raising the ATM from 0 to 1 leaves counter 31
// alone and 1 to 2 sets it, while fast food marks 21 already at 0 to 1. At level 30 neither the
// level nor its counter moves. Flags ignore the amount, so ChangeRenwu19_33(25, 0) still stores 1,
// whereas the count 20 holding 3 stays 3 when changed by 0.
const std::vector<Change>& changes() {
  // Gold changes start from 0 on a missing key although ShowGard reads that as -1, so a gain of 10
  // gives 10 and not 9. Counter 1 sums the gold gained: 7 and a gain of 300 give 307, while
  // spending 300 leaves 7. Counter 3 counts gains, not tickets, so 2 tickets take it from 1 to 2.
  // Sums stop at the int limits: INT_MAX - 1 plus INT_MAX gives INT_MAX, where plain int addition
  // would overflow.
  static const std::vector<Change> table = {
      // Currencies start from 0 on a missing key; only gold gains count.
      {"gold on a missing key", {}, [] { H::ChangeGard(10, false); }, {{"M_ShowGard_", 10}, {"D_StartRenwu1", 10}}},
      {"gold spent", {{"M_ShowGard_", 500}, {"D_StartRenwu1", 7}}, [] { H::ChangeGard(-300, false); },
       {{"M_ShowGard_", 200}, {"D_StartRenwu1", 7}}},
      {"gold gained quietly still counts", {{"M_ShowGard_", 0}, {"D_StartRenwu1", 7}}, [] { H::ChangeGard(300, true); },
       {{"M_ShowGard_", 300}, {"D_StartRenwu1", 307}}},
      {"gold may go below zero", {{"M_ShowGard_", 5}}, [] { H::ChangeGard(-10, false); }, {{"M_ShowGard_", -5}}},
      {"wood and diamonds count nothing", {{"M_ShowWood_", 1}, {"M_ShowZuanShi_", 2}},
       [] { H::ChangeWood(4, false), H::ChangeZuanShi(5, false); },
       {{"M_ShowWood_", 5}, {"M_ShowZuanShi_", 7}, {"D_StartRenwu1", std::nullopt}}},
      {"tickets count each gain", {{"M_ShowChePiao_", 3}, {"D_StartRenwu3", 1}}, [] { H::ChangeChePiao(2, false); },
       {{"M_ShowChePiao_", 5}, {"D_StartRenwu3", 2}}},
      {"no tickets, no count", {{"M_ShowChePiao_", 3}}, [] { H::ChangeChePiao(0, false); },
       {{"M_ShowChePiao_", 3}, {"D_StartRenwu3", std::nullopt}}},
      // Additions saturate instead of wrapping.
      {"gold saturates up", {{"M_ShowGard_", INT_MAX - 1}, {"D_StartRenwu1", INT_MAX}}, [] { H::ChangeGard(INT_MAX, false); },
       {{"M_ShowGard_", INT_MAX}, {"D_StartRenwu1", INT_MAX}}},
      {"gold saturates down", {{"M_ShowGard_", -10}}, [] { H::ChangeGard(INT_MIN, false); }, {{"M_ShowGard_", INT_MIN}}},
      {"tickets saturate", {{"M_ShowChePiao_", INT_MAX}, {"D_StartRenwu3", INT_MAX}}, [] { H::ChangeChePiao(1, false); },
       {{"M_ShowChePiao_", INT_MAX}, {"D_StartRenwu3", INT_MAX}}},
      {"fragments saturate", {{"P_PjinengSui_", INT_MAX}}, [] { H::ChangePjinengSui(5); }, {{"P_PjinengSui_", INT_MAX}}},
      {"ATM gold saturates", {{"R_ShowATMGold_", INT_MAX - 3}}, [] { H::ChangeATMGold(9, false); },
       {{"R_ShowATMGold_", INT_MAX}}},
      {"spins have no floor but do not wrap", {{"C_ShowChouJiangNumber_", INT_MIN}}, [] { H::ChangeChouJiangNumber(); },
       {{"C_ShowChouJiangNumber_", INT_MIN}}},
      // Facility raises and the counters they mark.
      {"ATM 0 to 1 counts nothing", {{"R_ShowATMLevel_", 0}}, [] { H::ChangeATMLevel(); },
       {{"R_ShowATMLevel_", 1}, {"D_StartRenwu31", std::nullopt}}},
      {"ATM 1 to 2 marks 31", {{"R_ShowATMLevel_", 1}}, [] { H::ChangeATMLevel(); },
       {{"R_ShowATMLevel_", 2}, {"D_StartRenwu31", 1}}},
      {"ATM at 30 stays", {{"R_ShowATMLevel_", 30}}, [] { H::ChangeATMLevel(); },
       {{"R_ShowATMLevel_", 30}, {"D_StartRenwu31", std::nullopt}}},
      {"security 1 to 2 marks 30", {{"R_ShowAnJianLevel_", 1}}, [] { H::ChangeAnJianLevel(); },
       {{"R_ShowAnJianLevel_", 2}, {"D_StartRenwu30", 1}}},
      {"ticket office 0 to 1 counts nothing", {}, [] { H::ChangeShouPiaoLevel(); },
       {{"R_ShowShouPiaoLevel_", 1}, {"D_StartRenwu29", std::nullopt}}},
      {"ticket office 4 to 5 marks 29", {{"R_ShowShouPiaoLevel_", 4}}, [] { H::ChangeShouPiaoLevel(); },
       {{"R_ShowShouPiaoLevel_", 5}, {"D_StartRenwu29", 1}}},
      {"ticket gate marks 32", {{"R_ShowJianPiaoLevel_", 1}}, [] { H::ChangeJianPiaoLevel(); },
       {{"R_ShowJianPiaoLevel_", 2}, {"D_StartRenwu32", 1}}},
      {"fast food 0 to 1 marks 21", {{"R_ShowKFCLevel_", 0}}, [] { H::ChangeKFCLevel(); },
       {{"R_ShowKFCLevel_", 1}, {"D_StartRenwu21", 1}}},
      {"fast food at 30 stays", {{"R_ShowKFCLevel_", 30}}, [] { H::ChangeKFCLevel(); },
       {{"R_ShowKFCLevel_", 30}, {"D_StartRenwu21", std::nullopt}}},
      {"fast-food staff marks 22", {}, [] { H::ChangeKFCPeoLevel(); }, {{"R_ShowKFCPeoLevel_", 1}, {"D_StartRenwu22", 1}}},
      {"tea marks 23", {}, [] { H::ChangeChaPuLevel(); }, {{"R_ShowChaPuLevel_", 1}, {"D_StartRenwu23", 1}}},
      {"tea staff marks 24", {}, [] { H::ChangeChaPuPeoLevel(); }, {{"R_ShowChaPuPeoLevel_", 1}, {"D_StartRenwu24", 1}}},
      {"snack marks 25", {{"R_ShowXMDPuLevel_", 3}}, [] { H::ChangeXMDLevel(); },
       {{"R_ShowXMDPuLevel_", 4}, {"D_StartRenwu25", 1}}},
      {"snack staff marks 26", {}, [] { H::ChangeXMDPeoLevel(); }, {{"R_ShowXMDPeoLevel_", 1}, {"D_StartRenwu26", 1}}},
      {"coffee marks 27", {}, [] { H::ChangeCoffeeLevel(); }, {{"R_ShowCoffeeLevel_", 1}, {"D_StartRenwu27", 1}}},
      {"coffee staff marks 28", {}, [] { H::ChangeCoffeePeoLevel(); },
       {{"R_ShowCoffeePeoLevel_", 1}, {"D_StartRenwu28", 1}}},
      {"specialty shop counts nothing", {{"R_ShowTeChanDianLevel_", 2}}, [] { H::ChangeTeChanDianLevel(); },
       {{"R_ShowTeChanDianLevel_", 3}}},
      {"specialty staff at 30 stays", {{"R_ShowTeChanDianPeoLevel_", 30}}, [] { H::ChangeTeChanDianPeoLevel(); },
       {{"R_ShowTeChanDianPeoLevel_", 30}}},
      // Timers and levels that store what they are given.
      {"coffee staff timer, three f's", {}, [] { H::ChangeCofffeePeoADDLevel(90); },
       {{"R_ShowCofffeePeoADDLevel_ADD_", 90}, {"R_ShowCoffeePeoADDLevel_ADD_", std::nullopt}}},
      {"fast-food timer replaces", {{"R_ShowKFCLevel_ADD_", 300}}, [] { H::ChangeKFCADDLevel(0); },
       {{"R_ShowKFCLevel_ADD_", 0}}},
      {"move speed stores its level", {{"StartYISULevel_", 7}}, [] { H::ChangeYISULevel(3); }, {{"StartYISULevel_", 3}}},
      {"selected skin", {}, [] { H::ChangeTarinID(4); }, {{"ShowTarinPIfU_", 4}}},
      {"owned skin", {{"ShowWuqi_6", 0}}, [] { H::ChangeShowWuQi(6); }, {{"ShowWuqi_6", 1}}},
      // ATM gold, specialties, hall stage, level.
      {"ATM cash-out", {{"R_ShowATMGold_", 500}}, [] { H::ChangeATMGold(-500, false); }, {{"R_ShowATMGold_", 0}}},
      {"ATM at its ceiling", {{"R_ShowATMGold_", 120}}, [] { H::ChangeATMGold(800, true); }, {{"R_ShowATMGold_", 800}}},
      {"specialty stock", {{"T_ShowTeChanNumber_4", 2}}, [] { H::ChangeTeChanNumber(4, -1); },
       {{"T_ShowTeChanNumber_4", 1}}},
      {"hall stage 2 to 3", {{"A_DaTingLevesGo_", 2}}, [] { H::ChangeDatingLeve(1); }, {{"A_DaTingLevesGo_", 3}}},
      {"hall stage caps at 3", {{"A_DaTingLevesGo_", 3}}, [] { H::ChangeDatingLeve(1); }, {{"A_DaTingLevesGo_", 3}}},
      {"level 20 to 21", {{"LevesGo_", 20}}, [] { H::ChangeLeve(1); }, {{"LevesGo_", 21}}},
      {"level 21 to all won", {{"LevesGo_", 21}}, [] { H::ChangeLeve(1); }, {{"LevesGo_", -1}}},
      {"all won stays all won", {{"LevesGo_", -1}}, [] { H::ChangeLeve(1); }, {{"LevesGo_", -1}}},
      {"past the last level stays", {{"LevesGo_", 25}}, [] { H::ChangeLeve(1); }, {{"LevesGo_", 25}}},
      {"shown level has no limit", {{"LevesGos_", 40}}, [] { H::ChangeLeves(1); }, {{"LevesGos_", 41}}},
      // Task counters 19 to 33: flags, except the counts 20 and 33.
      {"flag 25 set", {{"D_StartRenwu25", 0}}, [] { H::ChangeRenwu19_33(25, 0); }, {{"D_StartRenwu25", 1}}},
      {"flag 25 stays set", {{"D_StartRenwu25", 1}}, [] { H::ChangeRenwu19_33(25, 0); }, {{"D_StartRenwu25", 1}}},
      {"count 20 by 0", {{"D_StartRenwu20", 3}}, [] { H::ChangeRenwu19_33(20, 0); }, {{"D_StartRenwu20", 3}}},
      {"count 20 by 1", {{"D_StartRenwu20", 3}}, [] { H::ChangeRenwu19_33(20, 1); }, {{"D_StartRenwu20", 4}}},
      {"count 20 missing", {}, [] { H::ChangeRenwu19_33(20, 0); }, {{"D_StartRenwu20", 1}}},
      {"count 33", {{"D_StartRenwu33", 1}}, [] { H::ChangeRenwu19_33(33, 1); }, {{"D_StartRenwu33", 2}}},
      {"no counter 34", {}, [] { H::ChangeRenwu19_33(34, 1); }, {{"D_StartRenwu34", std::nullopt}}},
      {"passengers sent", {}, [] { H::ChangeRenwu2(), H::ChangeRenwu2(); }, {{"D_StartRenwu2", 2}}},
      // Sign-in, lottery, tasks, tutorial.
      {"a finished sign-in cycle reads as a new one", {{"Q_ShowQDDay_", 7}}, [] { EXPECT_EQ(H::ShowQDLevel(), 0); },
       {{"Q_ShowQDDay_", 0}}},
      {"sign-in day 7 is the last", {{"Q_ShowQDDay_", 7}}, [] { H::ChangeQDLevel(); }, {{"Q_ShowQDDay_", 7}}},
      {"sign-in day 6 to 7", {{"Q_ShowQDDay_", 6}}, [] { H::ChangeQDLevel(); }, {{"Q_ShowQDDay_", 7}}},
      {"sign-in cell", {}, [] { H::ChangeQDData(3, -1); }, {{"Q_ShowQDDay_ID_3", -1}}},
      {"lottery spin", {{"C_ShowChouJiangNumber_", 3}}, [] { H::ChangeChouJiangNumber(); },
       {{"C_ShowChouJiangNumber_", 2}}},
      {"claim of a task never offered", {}, [] { H::ChangeRenWU(5, 1); }, {{"L_StartRenWU_ID_5", std::nullopt}}},
      {"claim of an offered task", {}, [] { H::StartRenWU(5), H::ChangeRenWU(5, 1); }, {{"L_StartRenWU_ID_5", 1}}},
      {"achievement offered", {}, [] { H::StartChengJiu(8); }, {{"L_StartChengJiu_ID_8", 0}}},
      {"daily cleared", {{"L_StartOneDayRenWU_ID_2", 1}}, [] { H::ClearOneDayRenWU(2); },
       {{"L_StartOneDayRenWU_ID_2", std::nullopt}}},
      {"tutorial step 1 is done as soon as it shows", {}, [] { H::ChangeXinShou(1, 0); }, {{"X_StartXinShou11", 1}}},
      {"tutorial step 4 running", {}, [] { H::ChangeXinShou(4, 0); }, {{"X_StartXinShou14", 0}}},
      {"comic seen", {{"X_StartManHua", 0}}, [] { H::ChangeManHua(); }, {{"X_StartManHua", 1}}},
      {"daily reset", {{"C_ShowChouJiangNumber_", 0}, {"D_StartRenwu1", 900}, {"D_StartRenwu33", 4}},
       [] { H::AllStartRenWuNumber(); },
       {{"C_ShowChouJiangNumber_", 3}, {"D_StartRenwu1", 0}, {"D_StartRenwu2", 0}, {"D_StartRenwu19", 0},
        {"D_StartRenwu33", 0}}},
  };
  return table;
}

TEST(SaveKeys, ChangeFunctionsStoreTheirResultsAndMarkTheirCounters) {
  for (const Change& c : changes()) {
    SCOPED_TRACE(c.name);
    // A new store for every row, so counters marked by one row cannot satisfy or spoil the next.
    MemorySave save;
    // Seeds the store directly; going through ChangeGard and the like would mark counters and
    // apply limits before the change under test.
    for (const auto& [key, value] : c.before) save.store->setInt(key, value);
    // For the finished sign-in cycle the act is a read: ShowQDLevel on a stored 7 returns 0 and
    // also writes 0 back, so after that call the store no longer shows that the cycle was
    // completed. ChangeQDLevel itself leaves a 7 alone.
    c.act();
    for (const auto& [key, value] : c.after) {
      // Comparing with a Value made from an int checks the stored type as well, so a change that
      // saved "10" as text would fail although the getter would read it as 10.
      if (value)
        EXPECT_EQ(save.store->get(key), engine::PrefsStore::Value(*value)) << key;
      else
        EXPECT_FALSE(save.store->hasKey(key)) << key;
    }
  }
}

// An all-won level and a missing one both read as -1, so the getter alone cannot tell them apart;
// a save that went through its first run starts at level 1.
TEST(SaveKeys, TheLevelReadsAllWonPastTheLast) {
  MemorySave save;
  save.store->setInt("LevesGo_", 21);
  EXPECT_EQ(H::ShowLeves(), 21);
  // 21 is the last level: going on stores -1 instead of 22.
  H::ChangeLeve(1);
  EXPECT_EQ(H::ShowLeves(), -1);
  // A stored level past 21 is turned into -1 on reading; the table above shows that ChangeLeve
  // leaves such a value in the store.
  save.store->setInt("LevesGo_", 25);
  EXPECT_EQ(H::ShowLeves(), -1);
}

TEST(SaveKeys, TheDailyTaskListJoinsIdsAndClears) {
  MemorySave save;
  // The first id goes in alone and the next follows a bar, so neither end of the list has a stray
  // separator.
  H::SetIDRenwu(3);
  H::SetIDRenwu(12);
  EXPECT_EQ(H::ShowMeShowMeiRiID(), "3|12");
  // Clearing leaves no text at all, not an empty one, so the list reads like one never begun.
  H::ClearRenWuID();
  EXPECT_EQ(H::ShowMeShowMeiRiID(), std::nullopt);
}

// A world exists here but has no store attached. Reads fall back to the same missing values as
// with an empty store, and a change is dropped with a log line naming its key.
TEST(SaveKeys, WithoutAStoreReadsAreMissingAndWritesAreRefusedAloud) {
  engine::World world;
  engine::LogCapture log;
  EXPECT_EQ(H::ShowGard(), -1);
  H::ChangeGard(5, false);
  EXPECT_TRUE(log.contains("'M_ShowGard_' is not saved"));
  // Still -1 and not 5: the refused change is not kept in memory either.
  EXPECT_EQ(H::ShowGard(), -1);
}

}  // namespace
