// The intro comic of a first launch: each press shows the page's next panel, then turns the
// page; the last page opens the hall HUD and marks the comic seen, so the next launch skips it.
#include <gtest/gtest.h>

#include "framework/ui_mgr.h"
#include "hud_game.h"

namespace {

using hud_test::HudGame;
constexpr const char* kComic = "GameScene/Canvas/Main/WindowUI/UI_ManHua/";

TEST(IntroComic, PressingThroughTheFourPagesOpensTheHudAndMarksTheComicSeen) {
  HudGame game;
  game.build();
  game.step();
  ASSERT_NE(engine::findByPath(*game.world, std::string(kComic) + "Page1"), nullptr) << "a first launch opens the comic";
  EXPECT_EQ(NewUI_Start::Ins, nullptr);
  const size_t mark = game.mark();
  int presses = 0;
  for (int page = 1; page <= 4; ++page) {
    const std::string tap = std::string(kComic) + "Page" + std::to_string(page) + "/Tap";
    // Two panels to fill, then one press to turn the page (or, on the last, to finish).
    for (int press = 0; press < 3; ++press) {
      std::string why;
      ASSERT_TRUE(engine::pressButton(*game.world, tap, &why)) << tap << ": " << why;
      ++presses;
      game.step();
    }
  }
  EXPECT_EQ(presses, 12);
  EXPECT_EQ(HuoAllData::ShowManHua(), 1);
  EXPECT_EQ(engine::findByPath(*game.world, std::string(kComic) + "Page4"), nullptr) << "the comic is gone";
  EXPECT_EQ(GameMain::Ins->UIMgr->GetUIByPath("Assets/Resources/NewUI/UI_ManHua.prefab"), nullptr);
  ASSERT_NE(NewUI_Start::Ins, nullptr) << "the hall HUD opens";
  std::vector<std::string> events = game.eventsSince(mark);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "gt_Animation:end=0");

  // The next launch goes straight to the HUD.
  game.build();
  game.step();
  EXPECT_EQ(engine::findByPath(*game.world, std::string(kComic) + "Page1"), nullptr);
  EXPECT_NE(NewUI_Start::Ins, nullptr);
}

}  // namespace
