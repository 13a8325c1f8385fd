// Saved values outside what play can produce read as the nearest valid value, with one warning.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/HuoAllData.h"
#include "core/save_world.h"
#include "engine/log.h"

namespace {

using H = HuoAllData;

struct OutOfRange {
  const char* key;
  int stored;
  std::function<int()> read;
  int readsAs;
  bool getterWrites = false;  // the sign-in getter starts a finished cycle again
};

TEST(SaveRanges, ValuesPlayCannotProduceReadAsTheNearestValidOneWithOneWarningEach) {
  const OutOfRange cases[] = {
      {"M_ShowChePiao_", -1000, H::ShowChePiao, 0},
      {"M_ShowGard_", INT_MIN, H::ShowGard, 0},
      {"M_ShowWood_", -1, H::ShowWood, 0},
      {"M_ShowZuanShi_", -7, H::ShowZuanShi, 0},
      {"R_ShowATMGold_", -300, H::ShowATMGold, 0},
      {"R_ShowAnJianLevel_", 99, H::ShowAnJianLevel, 30},
      {"R_ShowShouPiaoLevel_", -5, H::ShowShouPiaoLevel, 0},
      {"R_ShowKFCLevel_", INT_MAX, H::ShowKFCLevel, 30},
      {"R_ShowKFCLevel_ADD_", -60, H::ShowKFCADDLevel, 0},
      {"A_DaTingLevesGo_", 7, H::ShowDaTingLeves, 3},
      {"A_DaTingLevesGo_", 0, H::ShowDaTingLeves, 1},
      {"LevesGo_", INT_MIN, H::ShowLeves, -1},
      {"LevesGo_", 22, H::ShowLeves, -1},  // past the last level: all won
      {"StartYISULevel_", 400, H::ShowYISULevel, 10},
      {"ShowTarin_3", 5, [] { return H::ShowTarin(3); }, 1},
      {"Q_ShowQDDay_", 40, H::ShowQDLevel, 0, true},  // 7 at most, and a finished cycle reads as a new one
      {"L_StartRenWU_ID_4", 9, [] { return H::ShowRenWU(4); }, 1},
      {"X_StartXinShou13", -4, [] { return H::ShowXinShou(3); }, -1},
      {"T_TimeOne", 1000, H::ShowTimeOne, 24},
      {"C_ShowChouJiangNumber_", 1000000, H::ShowChouJiangNumber, 3},  // the lottery's daily free draws
      {"C_ShowChouJiangNumber_", -4, H::ShowChouJiangNumber, 0},
      {"T_TimeOne2", -1, H::ShowTimeOne2, 0},
      {"D_StartRenwu1", -2, H::ShowMERenWu1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    core_test::MemorySave save;
    engine::LogCapture log;
    save.store->setInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.readsAs);
    if (!c.getterWrites) {
      EXPECT_EQ(c.read(), c.readsAs);
    }
    EXPECT_EQ(log.count(std::string("'") + c.key + "' holds " + std::to_string(c.stored)), 1u);
    // Reading never rewrites the save.
    if (!c.getterWrites) {
      EXPECT_EQ(save.store->getInt(c.key), c.stored);
    }
  }
}

TEST(SaveRanges, ChangesStartFromTheValidValueAndCannotOverflow) {
  core_test::MemorySave save;
  save.store->setInt("M_ShowChePiao_", -1000);
  H::ChangeChePiao(1, true);
  EXPECT_EQ(save.store->getInt("M_ShowChePiao_"), 1);

  save.store->setInt("M_ShowGard_", INT_MIN);
  H::ChangeGard(INT_MAX, true);
  EXPECT_EQ(save.store->getInt("M_ShowGard_"), INT_MAX);
  H::ChangeGard(INT_MAX, true);
  EXPECT_EQ(save.store->getInt("M_ShowGard_"), INT_MAX);

  // A level past its table cannot be raised further, and a level below -1 is all won.
  save.store->setInt("R_ShowAnJianLevel_", 99);
  H::ChangeAnJianLevel();
  EXPECT_EQ(save.store->getInt("R_ShowAnJianLevel_"), 99);
  save.store->setInt("LevesGo_", INT_MIN);
  H::ChangeLeve(1);
  EXPECT_EQ(save.store->getInt("LevesGo_"), INT_MIN);
  EXPECT_EQ(H::ShowLeves(), -1);

  // The hall stage: out of range reads as the nearest stage, and a raise stops at 3.
  save.store->setInt("A_DaTingLevesGo_", -20);
  H::ChangeDatingLeve(1);
  EXPECT_EQ(save.store->getInt("A_DaTingLevesGo_"), 2);
}

}  // namespace
