// Levels the match cannot play, entered as the player would: the match refuses them with the
// reason in the log, nothing of the level stays, and the player, back in the hall, reads a toast
// instead of a start button that seems to do nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log.h"
#include "minigame/older_world.h"

namespace {

TEST(RefusedLevel, ALevelThatWouldLockUpOrCannotBeBuiltIsRefusedWithItsReasonAndAToast) {
  struct Case {
    const char* name;
    std::function<void(LeveConfig&)> breakIt;
    const char* logged;  // a part of the error line
  };
  const std::vector<Case> cases = {
      {"finish past the track on both sides",
       [](LeveConfig& L) {
         L.tmpplayerZhenMuID += 100;
         L.tmpAIZhenMuID += 100;
       },
       "tmpplayerZhenMuID: finish"},
      {"the rival's finish on its start slot",
       [](LeveConfig& L) { L.tmpAIZhenMuID = L.aIToShowTrain.trainCanGoNumber - 1; }, "is not beyond the start slot"},
      {"a player's train that cannot move", [](LeveConfig& L) { L.PlayToShowTrain.trainSpeed = 0; },
       "PlayToShowTrain.trainSpeed: must be above 0"},
      {"a rival's train that cannot move", [](LeveConfig& L) { L.aIToShowTrain.trainAddSpeed = -1; },
       "aIToShowTrain.trainAddSpeed: must be above 0"},
      {"slots raised out of reach", [](LeveConfig& L) { L.WoodGoUpNumber = 5; }, "level.WoodGoUpNumber: 5 is outside"},
      {"a missing template", [](LeveConfig& L) { L.CameraQube = "Prefabs/Gone"; }, "CameraQube: template Prefabs/Gone"},
      {"a head far from the track", [](LeveConfig& L) { L.PlayToShowTrain.TarinObject = "Prefabs/MiniGame/DividingPoint"; },
       "is farther than 1.5 from every slot"},
      {"more pre-laid slots than the track", [](LeveConfig& L) { L.PlayToShowTrain.trainCanGoNumber = 500; },
       "trainCanGoNumber: 500 is not below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 1: its play screen has no leave button, so a match that never ends would trap the
    // player.
    OlderWorld w(1);
    c.breakIt(*GameMain::Ins->tmpLevelConfig);
    engine::LogCapture log;
    engine::log::setConsole(false);
    EXPECT_FALSE(w.enter());
    engine::log::setConsole(true);
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_FALSE(w.match().matchBuilt());
    EXPECT_TRUE(w.world->findObjectsOfType<NewTreeData>().empty()) << "nothing of the level is left";
    w.step();
    EXPECT_TRUE(UICanGoShowGuangGao::ins->gameObject().activeInHierarchy());
    EXPECT_EQ(w.toast(), LoadAllGameJevt::kLevelRefusedToast);
    // The countdown never starts.
    w.runSeconds(5);
    EXPECT_FALSE(w.match().matchStarted());
  }
}

}  // namespace
