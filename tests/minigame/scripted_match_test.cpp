// Whole matches played through the joystick by the scripted player.
#include <gtest/gtest.h>

#include "minigame/match_world.h"

namespace {

TEST(ScriptedMatch, ANewPlayerWinsTheFirstLevel) {
  MatchWorld game(1);
  ASSERT_TRUE(game.enter());
  auto r = game.play();
  EXPECT_TRUE(r.won) << "frames " << r.frames;
}

TEST(ScriptedMatch, APlayerWhoDoesNothingLosesTheFirstLevel) {
  MatchWorld game(1);
  ASSERT_TRUE(game.enter());
  auto r = game.play(true);
  EXPECT_TRUE(r.lost) << "frames " << r.frames;
}

}  // namespace
