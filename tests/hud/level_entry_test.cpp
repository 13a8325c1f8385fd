// The road from the hall into a race as the player takes it: the railway button opens the level
// panel, Play checks the tickets, the loading screen counts down into the race, and the end
// screen brings the hall HUD back.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/UICanGoShowGuangGao.h"
#include "engine/camera.h"
#include "engine/ui/ui_testing.h"
#include "framework/ui_mgr.h"
#include "hud/NewUI_Loading.h"
#include "hud/NewUI_ToPlay.h"
#include "hud/hud_game.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/PlayScreen.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

constexpr const char* kWindow = "ToPlay/ToShow";
constexpr const char* kPlay = "ToPlay/ToShow/Window/ToPlay";
constexpr const char* kBack = "ToPlay/ToShow/Window/ToBick";

float windowY(HudGame& g) { return g.at(kWindow)->transform().localPosition().y; }

NewUI_Loading* loading(HudGame& g) { return g.world->findObjectOfType<NewUI_Loading>(); }

std::string loadingText(HudGame& g) {
  NewUI_Loading* l = loading(g);
  engine::Text* t = l ? l->NumberToShow.get() : nullptr;
  return t ? t->text() : "<none>";
}

// The save at a level, as the end screens leave it after each win.
void setSavedLevel(int level) {
  H::ChangeLeve(level - H::ShowLeves());
  H::ChangeLeves(level - H::ShowLevess());
  if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(H::ShowLeves());
}

void launchAt(HudGame& g, int level, int tickets) {
  g.launch([&] {
    setSavedLevel(level);
    H::ChangeChePiao(tickets - H::ShowChePiao(), true);
  });
}

void openPanel(HudGame& g) {
  ASSERT_EQ(g.press("Left/B_TieLu"), "");
  g.step();
}

TEST(LevelEntry, RailwayButtonOpensThePanelAndBackClosesItFreeingTheCamera) {
  HudGame g;
  launchAt(g, 1, 0);
  EXPECT_FLOAT_EQ(windowY(g), NewUI_ToPlay::kAwayY);
  g.cameraEvents.clear();
  openPanel(g);
  EXPECT_FLOAT_EQ(windowY(g), 0.0f);
  EXPECT_EQ(g.cameraEvents, std::vector<bool>{false});
  EXPECT_TRUE(g.interactable(kPlay));
  EXPECT_TRUE(g.interactable(kBack));
  EXPECT_FALSE(g.hud().TeXiaoShown());
  ASSERT_EQ(g.press(kBack), "");
  g.step();
  EXPECT_FLOAT_EQ(windowY(g), NewUI_ToPlay::kAwayY);
  EXPECT_EQ(g.cameraEvents, (std::vector<bool>{false, true}));
  EXPECT_FALSE(g.interactable(kPlay));
  EXPECT_TRUE(g.hud().TeXiaoShown());
}

TEST(LevelEntry, TooFewTicketsShowsTheToastEveryPressAndSpendsNothing) {
  HudGame g;
  launchAt(g, 2, 9);  // level 2 asks for 10
  openPanel(g);
  for (int press = 0; press < 2; ++press) {
    ASSERT_NE(UICanGoShowGuangGao::ins, nullptr);
    UICanGoShowGuangGao::ins->tmpOnes->setText("");
    ASSERT_EQ(g.press(kPlay), "");
    g.step();
    EXPECT_EQ(UICanGoShowGuangGao::ins->tmpOnes->text(), NewUI_ToPlay::kNoTickets);
  }
  EXPECT_FLOAT_EQ(windowY(g), 0.0f) << "the panel stays open";
  EXPECT_TRUE(g.interactable(kPlay));
  EXPECT_EQ(H::ShowChePiao(), 9);
  EXPECT_EQ(loading(g), nullptr);
  EXPECT_FALSE(LoadAllGameJevt::ins->matchBuilt());
  EXPECT_TRUE(g.hud().gameObject().activeSelf());
}

TEST(LevelEntry, PlayBuildsTheRaceCountsTheLoadingScreenAndOpensThePlayScreen) {
  HudGame g;
  launchAt(g, 2, 10);  // exactly the tickets level 2 asks for
  openPanel(g);
  size_t from = g.mark();
  ASSERT_EQ(g.press(kPlay), "");
  EXPECT_EQ(g.press(kPlay), "") << "the button stays live while the window leaves";
  g.step();
  EXPECT_EQ(H::ShowChePiao(), 10) << "tickets are compared, never spent";
  EXPECT_TRUE(LoadAllGameJevt::ins->matchBuilt());
  EXPECT_FALSE(g.hud().gameObject().activeSelf()) << "the hall HUD is hidden during the race";
  EXPECT_FLOAT_EQ(windowY(g), NewUI_ToPlay::kAwayY);
  ASSERT_NE(loading(g), nullptr);
  EXPECT_EQ(g.world->findObjectsOfType<NewUI_Loading>().size(), 1u);
  // 0% for the first second, the rising share, 100% during the last.
  g.step();
  ASSERT_EQ(loading(g)->LoadTime, 3);
  EXPECT_EQ(loadingText(g), "0%");
  g.runSeconds(1);
  EXPECT_EQ(loadingText(g), "33%");
  g.runSeconds(1);
  EXPECT_EQ(loadingText(g), "100%");
  EXPECT_EQ(GameMain::Ins->tmpS.get(), nullptr) << "the race waits for the loading screen";
  g.runSeconds(1);
  g.step();
  EXPECT_EQ(loading(g), nullptr) << "the loading screen closed";
  EXPECT_NE(GameMain::Ins->tmpS.get(), nullptr) << "the play screen is open";
  auto events = g.eventsSince(from);
  EXPECT_EQ(std::count(events.begin(), events.end(), "gt_start_play:lev=2"), 1);
  // One press built one race: the countdown runs into play.
  g.runSeconds(5);
  EXPECT_TRUE(LoadAllGameJevt::ins->matchStarted());

  // The race is lost: the play screen gives way to the end screen, which takes the player back
  // to the hall.
  GameMain::Ins->tmpS->Close();
  GameMain::Ins->UIMgr->CreateUIByPath(UIOverLose::kPath, true);
  g.step();
  std::string why;
  ASSERT_TRUE(engine::pressButton(*g.world, "GameScene/Canvas/Main/WindowUI/UIOverLose/Panel/Collect", &why)) << why;
  g.runSeconds(1);
  EXPECT_TRUE(g.hud().gameObject().activeSelf()) << "the hall HUD is back";
  EXPECT_FALSE(LoadAllGameJevt::ins->matchBuilt());
  openPanel(g);
  EXPECT_FLOAT_EQ(windowY(g), 0.0f) << "and the level panel opens again";
  EXPECT_TRUE(g.interactable(kPlay));
}

TEST(LevelEntry, AfterTheRaceTheHallTakesTapsAgain) {
  // The level panel locks the hall camera on the way in; the end screen's button frees it, so
  // the player can tap coins and shops again.
  for (bool won : {true, false}) {
    HudGame g;
    launchAt(g, 2, 10);
    openPanel(g);
    ASSERT_EQ(g.press(kPlay), "");
    g.runSeconds(5);
    ASSERT_EQ(CameraCanGo::ins->state(), -1);
    GameMain::Ins->tmpS->Close();
    GameMain::Ins->UIMgr->CreateUIByPath(won ? UIOver::kPath : UIOverLose::kPath, true);
    g.step();
    std::string why;
    const std::string collect = std::string("GameScene/Canvas/Main/WindowUI/") + (won ? "UIOverWin" : "UIOverLose") + "/Panel/Collect";
    ASSERT_TRUE(engine::pressButton(*g.world, collect, &why)) << why;
    g.runSeconds(1);
    EXPECT_EQ(CameraCanGo::ins->state(), 0) << (won ? "won" : "lost");
  }
}

TEST(LevelEntry, ALoadingTimeBelowOneSecondStillEndsAfterOneSecond) {
  HudGame g;
  launchAt(g, 1, 0);
  GameMain::Ins->tmpALLDataTOConfig.LoadTime = 0;
  openPanel(g);
  ASSERT_EQ(g.press(kPlay), "");
  g.step();
  ASSERT_NE(loading(g), nullptr);
  g.step();
  EXPECT_EQ(loading(g)->LoadTime, 1);
  EXPECT_EQ(loadingText(g), "0%");
  g.runSeconds(1.1);
  EXPECT_EQ(loading(g), nullptr);
  EXPECT_NE(GameMain::Ins->tmpS.get(), nullptr);
}

TEST(LevelEntry, AfterTheLastLevelOnlyTheMapAndBackRemain) {
  HudGame g;
  g.launch([] { H::ChangeLeve(-1 - H::ShowLeves()); });
  ASSERT_EQ(H::ShowLeves(), -1);
  openPanel(g);
  EXPECT_FLOAT_EQ(windowY(g), 0.0f);
  EXPECT_FALSE(g.shown(kPlay));
  EXPECT_TRUE(g.interactable(kBack));
}

TEST(LevelEntry, PlayDuringTheTutorialEndsStepsTwoAndFour) {
  HudGame g;
  g.launch();
  H::ChangeXinShou(2, 0);
  H::ChangeXinShou(4, 0);
  openPanel(g);
  ASSERT_EQ(g.press(kPlay), "");
  g.step();
  EXPECT_EQ(H::ShowXinShou(2), 1);
  EXPECT_EQ(H::ShowXinShou(4), 1);
  EXPECT_FALSE(g.shown("NewXinShow"));
  EXPECT_FALSE(g.shown("NewXinShow4_1"));
  EXPECT_TRUE(LoadAllGameJevt::ins->matchBuilt());
}

}  // namespace
