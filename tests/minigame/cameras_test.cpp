// The game camera follows the character at a fixed height, takes the overview for the final run
// and goes back to its start when the match is torn down; the rival's off-screen test.
#include <gtest/gtest.h>

#include "core/EventConst.h"
#include "engine/camera.h"
#include "engine/ui/image.h"
#include "framework/event_dispatch.h"
#include "minigame/Cameras.h"
#include "minigame/match_world.h"

namespace {

// One frame after the character moves by (3, 0, 2) the camera has moved by the same x and z, so
// the follow has no lag; y does not change.
TEST(GameCamera, FollowsTheCharactersGroundMovesExactlyAndKeepsItsHeight) {
  MatchWorld game(1);
  game.startPlay();
  engine::GameObject* cam = minigame::gameCamera();
  ASSERT_NE(cam, nullptr);
  auto* follow = cam->getComponent<CamerGoPlay>();
  ASSERT_TRUE(follow->tmpCanDShow);
  engine::Vec3 before = cam->transform().position();
  game.player().transform().setPosition(game.player().transform().position() + engine::Vec3{3, 0, 2});
  game.step();
  engine::Vec3 after = cam->transform().position();
  EXPECT_NEAR(after.x - before.x, 3, 1e-4);
  EXPECT_NEAR(after.z - before.z, 2, 1e-4);
  EXPECT_FLOAT_EQ(after.y, before.y);
}

TEST(GameCamera, TheFinalRunTakesTheOverviewAndTheTeardownRestoresTheStart) {
  MatchWorld game(1);
  std::vector<bool> offScreen;
  // The event carries true while the rival is out of view and false while it counts as seen. Each
  // frame adds one entry to the list.
  EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventConst::tmpCanSeeAi, [&](bool v) { offScreen.push_back(v); });
  game.startPlay();
  // Despite its name, true holds the rival back, so it stays where the test puts it.
  game.rival().CanGo = true;
  auto* follow = minigame::gameCamera()->getComponent<CamerGoPlay>();
  engine::Vec3 start = follow->tmpStart;
  // Lays as many pieces as the level's train needs to leave, which is what starts the final run.
  game.layPlayer(game.level().PlayToShowTrain.trainCanGoNumber, game.level().tmpplayerZhenMuID);
  while (!game.head().CanGOTreainDiess) game.step();
  EXPECT_FALSE(follow->tmpCanDShow);
  // Half a second lets the camera arrive at the level's overview position before it is compared.
  game.runSeconds(0.5);
  EXPECT_TRUE(engine::approxEqual(minigame::gameCamera()->transform().localPosition(), game.level().CameraPos, 1e-3f));
  // Far out of view, the rival still counts as seen once the final run has begun.
  game.rival().transform().setPosition({-500, 0, -500});
  // Drops the reports from before the move, so the five entries below belong to the five frames
  // after it.
  offScreen.clear();
  game.step(5);
  ASSERT_EQ(offScreen.size(), 5u);
  for (bool v : offScreen) EXPECT_FALSE(v);
  LoadAllGameJevt::ins->TearDownMatch(true);
  EXPECT_TRUE(engine::approxEqual(minigame::gameCamera()->transform().position(), start));
}

TEST(RivalView, TheRivalOutOfTheCameraViewIsReportedEveryFrame) {
  MatchWorld game(1);
  std::vector<bool> offScreen;
  EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventConst::tmpCanSeeAi, [&](bool v) { offScreen.push_back(v); });
  game.startPlay();
  game.rival().CanGo = true;
  game.rival().transform().setPosition(game.player().transform().position() + engine::Vec3{0, 0, 4});
  // The camera and the view test get two frames to settle, and those reports are then thrown away.
  game.step(2);
  offScreen.clear();
  game.step(3);
  ASSERT_EQ(offScreen.size(), 3u);
  EXPECT_FALSE(offScreen.back()) << "beside the character the rival is in view";
  auto* test = game.rival().getComponent<QMR_IsRendering>();
  // Perspective projection can mirror a point behind the camera back into the picture, so screen x
  // and y alone would not rule it out. This point lies 5 units behind.
  engine::Vec3 behind = minigame::gameCamera()->transform().position() - minigame::gameCamera()->transform().forward() * 5;
  EXPECT_FALSE(test->IsInView(behind)) << "a point behind the camera is out of view";
  game.rival().transform().setPosition({400, 0, 0});
  game.step();
  EXPECT_TRUE(offScreen.back());
  // The marker is checked one frame after the first report of the rival being out of view.
  game.step();
  auto* marker = GameMain::Ins->tmpS->CanSHows.get();
  EXPECT_TRUE(marker->gameObject().activeSelf()) << "the play screen points at the rival";
}

}  // namespace

#include "engine/ui/rect_transform.h"

namespace {

// CanFlow(4) takes the overview and stops the follow; CanFlow(5) puts the camera back at its
// start, resumes the follow and leaves the field of view at 60 degrees. Numbers outside 1 to 5
// must leave the camera alone.
TEST(GameCamera, TheTutorialsOverviewThenReturnFollowAgainAtSixtyDegrees) {
  MatchWorld game(1);
  game.startPlay();
  engine::GameObject* cam = minigame::gameCamera();
  auto* follow = cam->getComponent<CamerGoPlay>();
  engine::Vec3 start = follow->tmpStart;
  engine::Vec3 before = cam->transform().position();
  follow->CanFlow(0);
  follow->CanFlow(6);
  EXPECT_TRUE(engine::approxEqual(cam->transform().position(), before)) << "steps outside 1 to 5 change nothing";
  follow->CanFlow(4);
  EXPECT_TRUE(engine::approxEqual(cam->transform().localPosition(), game.level().CameraPos));
  EXPECT_FALSE(follow->tmpCanDShow);
  follow->CanFlow(5);
  EXPECT_TRUE(engine::approxEqual(cam->transform().position(), start));
  EXPECT_TRUE(follow->tmpCanDShow);
  EXPECT_FLOAT_EQ(cam->getComponent<engine::Camera>()->fieldOfView, 60.0f);
}

TEST(RivalView, TheMarkerOfARivalFarToTheRightStaysTenUnitsInsideTheCanvas) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  game.rival().transform().setPosition(game.player().transform().position() + engine::Vec3{60, 0, 10});
  game.step(3);
  auto* marker = GameMain::Ins->tmpS->CanSHows->getComponent<UIPlayingGOSeeUI>();
  ASSERT_TRUE(marker->gameObject().activeInHierarchy());
  auto& rt = engine::RectTransform::ensure(marker->gameObject());
  // The canvas's right edge is at x = 768, and the marker's centre stops its own half width plus
  // 10 short of it. A half width of 40, for instance, gives 718.
  EXPECT_NEAR(rt.anchoredPosition().x, 768.0f - marker->labelUI_HalfWidth - 10, 1e-3);
  // The sign of dot1 tells the side: positive means right.
  EXPECT_GT(marker->dot1, 0.0f) << "the rival lies to the right";
}

}  // namespace
