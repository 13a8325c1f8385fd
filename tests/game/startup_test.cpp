// The game starts: the composition root's order, the first interface, the configuration and the
// SDK's start.
#include <gtest/gtest.h>

#include "core/HuoAllData.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/log.h"
#include "framework/event_dispatch.h"
#include "framework/ui_mgr.h"
#include "game/game_world.h"
#include "hud/NewUI_Start.h"

namespace {

// Each test builds its own ShippedSceneWorld, calls launch() and then reads the result through
// GameMain::Ins, captured log text and the SDK calls the world recorded. A log capture must exist
// before the call whose lines it checks. Work handed over from the SDK's thread and the countdown
// move on only when the test steps or runs the world, so where an assertion stands relative to a
// step is part of what it checks.
TEST(StartUp, FirstLaunchOpensTheComicWithTheHallCameraLockedAndLoadsEverything) {
  ShippedSceneWorld game;
  std::vector<bool> cameraFree;
  VURovev::Common::Callback<bool> onCamera = [&](bool free) { cameraFree.push_back(free); };
  // Registered before launch() because the camera lock is dispatched during it. The callback
  // captures cameraFree by reference, so it is unregistered while both still exist.
  EventDispatchSync::EventDispatch::RegisterReceiver<bool>(7, onCamera);
  engine::LogCapture log;
  game.launch();
  EventDispatchSync::EventDispatch::UnRegisterReceiver<bool>(7, onCamera);

  ASSERT_NE(GameMain::Ins, nullptr);
  EXPECT_TRUE(log.contains("首次运行"));
  EXPECT_EQ(GameMain::Ins->IDtOpLAYING, 0);
  EXPECT_TRUE(game.prefs->hasKey("PlayerGoCanSee"));
  EXPECT_EQ(HuoAllData::ShowManHua(), 0);
  // Exactly one event carrying false: an unlock following the lock would fail here too.
  EXPECT_EQ(cameraFree, std::vector<bool>{false});
  EXPECT_NE(GameMain::Ins->UIMgr->GetUIByPath("Assets/Resources/NewUI/UI_ManHua.prefab"), nullptr) << "the comic is open";
  EXPECT_FALSE(log.contains("NewUI/UIStrot"));
  EXPECT_TRUE(GameMain::Ins->configLoaded);
  EXPECT_EQ(GameMain::Ins->tmpATMData.dataArray.size(), 31u);
  EXPECT_EQ(GameMain::Ins->tmpDaoJuConfig.yiSu.TMPLEVEs.size(), 11u);
  // The first frame's writes, defaults included, are on disk together.
  EXPECT_FALSE(game.prefs->hasPendingChanges());

  // The SDK was started with the bridge's proxy and the user header.
  ASSERT_EQ(game.sdk.count("ZtrInit"), 1u);
  EXPECT_EQ(game.sdk.last("ZtrInit")->args.size(), 7u);
  auto header = game.sdk.last("putUserHeard");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->args[0].as<std::string>(), "app_id");
  EXPECT_EQ(header->args[1].as<std::string>(), "531960");
}

TEST(StartUp, TheSdksStartArrivesFromItsThreadAndIsHandledOnTheMainThread) {
  ShippedSceneWorld game;
  game.launch();
  ASSERT_TRUE(game.sdk.deliverFromThread("onSDKInitSuccess"));
  EXPECT_FALSE(GameMain::Ins->ADInitReady);  // nothing touched game state off the main thread
  game.step();
  EXPECT_TRUE(GameMain::Ins->ADInitReady);
  auto methods = game.sdk.methods();
  // launch() has already recorded calls such as ZtrInit, so only the last three, made in answer to
  // the callback, are compared, in order.
  std::vector<std::string> tail(methods.end() - 3, methods.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"snedUserHeard", "putCustomeEvent", "sendCustomeEvent"}));
  EXPECT_EQ(game.sdk.last("sendCustomeEvent")->args[0].as<std::string>(), "gt_init_info");
}

TEST(StartUp, LaterLaunchesOpenTheHallHudAndCountLaunches) {
  ShippedSceneWorld game;
  game.launch();
  HuoAllData::ChangeManHua();  // the comic has been seen
  game.step();
  // Created after the first launch so that its first-run line cannot fail the check on the second.
  engine::LogCapture log;
  game.launch();
  EXPECT_EQ(GameMain::Ins->IDtOpLAYING, 1);
  EXPECT_FALSE(log.contains("首次运行"));
  EXPECT_NE(NewUI_Start::Ins, nullptr) << "the hall HUD is open";
  EXPECT_FALSE(log.contains("NewUI/UI_ManHua"));
}

TEST(StartUp, LevelAssetIndexFollowsTheSavedLevel) {
  ShippedSceneWorld game;
  game.launch();
  struct Case {
    int saved;
    const char* asset;
  };
  // The asset index is the saved level minus one (1 gives 0, 21 gives 20), and -1 falls back to 0.
  for (Case c : {Case{1, "Config/Level_0"}, Case{21, "Config/Level_20"}, Case{-1, "Config/Level_0"}}) {
    // A fresh capture per case: 1 and -1 both expect Level_0, so a shared log would let the last
    // case pass on the first one's line.
    engine::LogCapture log;
    GameMain::Ins->LoadAwakeConfig(c.saved);
    EXPECT_TRUE(log.contains(c.asset)) << c.saved;
  }
}

TEST(StartUp, CameraChangeSwitchesBetweenHallAndMiniGame) {
  ShippedSceneWorld game;
  game.launch();
  auto* hall = GameMain::Ins->One.get();
  auto* mini = GameMain::Ins->tWO.get();
  ASSERT_TRUE(hall && mini);
  EXPECT_TRUE(hall->activeSelf());
  EXPECT_FALSE(mini->activeSelf());
  EXPECT_FALSE(GameMain::Ins->Three->activeSelf());  // the staff preview camera starts hidden
  // 2 switches away from the hall; 0 then has to leave the mini-game camera on.
  for (int q : {2, 0}) {
    GameMain::Ins->CameraChange(q);
    EXPECT_FALSE(hall->activeSelf()) << q;
    EXPECT_TRUE(mini->activeSelf()) << q;
  }
  GameMain::Ins->CameraChange(1);
  EXPECT_TRUE(hall->activeSelf());
  EXPECT_FALSE(mini->activeSelf());
}

}  // namespace

namespace {

TEST(StartUp, TheThirtySecondCountdownWarnsOnlyWhileTheSdkHasNotStarted) {
  for (bool sdkReady : {false, true}) {
    ShippedSceneWorld game;
    game.launch();
    game.step();
    GameMain::Ins->ADInitReady = sdkReady;
    GameMain::Ins->LoadErrorCDStart();
    EXPECT_TRUE(GameMain::Ins->CanShowJili);
    // Stops just past 30 s because the toast hides itself about half a second after it appears; a
    // check at 31 s would miss it.
    game.runSeconds(30.05);
    auto* toast = UICanGoShowGuangGao::ins;
    EXPECT_EQ(toast->gameObject().activeInHierarchy(), !sdkReady) << sdkReady;
    EXPECT_EQ(GameMain::Ins->CanShowJili, !sdkReady) << sdkReady;
    game.runSeconds(2);
    EXPECT_LT(GameMain::Ins->TotalTime, 0) << "the countdown ends after about 31 s";
  }
}

}  // namespace
