// Whole matches played through the joystick by the scripted player, on every shipped level.
#include <gtest/gtest.h>

#include "minigame/match_world.h"

namespace {

// The world is built without the planned abilities, so this win rests on a new player's values.
TEST(ScriptedMatch, ANewPlayerWinsTheFirstLevelOnTheFirstTry) {
  MatchWorld game(1);
  ASSERT_TRUE(game.enter());
  auto r = game.play();
  EXPECT_TRUE(r.won) << "frames " << r.frames;
  EXPECT_EQ(HuoAllData::ShowYISULevel(), 0);
}

// Each half builds a world of its own, so nothing from the win reaches the idle match that
// follows.
TEST(ScriptedMatch, EveryLevelIsWonWithThePlannedAbilitiesAndLostByAPlayerWhoDoesNothing) {
  for (int level = 1; level <= 21; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    {
      MatchWorld game(level, true);
      ASSERT_TRUE(game.enter());
      EXPECT_TRUE(game.play().won);
    }
    {
      MatchWorld game(level);
      ASSERT_TRUE(game.enter());
      EXPECT_TRUE(game.play(true).lost);
    }
  }
}

// The same level is won above with the planned abilities, so they decide the result.
TEST(ScriptedMatch, TheLastLevelNeedsUpgradedAbilities) {
  MatchWorld game(21);
  ASSERT_TRUE(game.enter());
  EXPECT_TRUE(game.play().lost);
}

}  // namespace
