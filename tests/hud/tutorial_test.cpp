// The tutorial as a new player meets it: each step's bubble, the presses that move it on, the HUD
// mask that leaves only one control to press, and the saved step states across launches.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/ui/hole_mask.h"
#include "framework/ui_mgr.h"
#include "hall/RoomToShouPiao.h"
#include "hall/ShopRoom.h"
#include "hud/NewUI_Loading.h"
#include "hud/NewUI_XinShou.h"
#include "hud/hud_game.h"
#include "minigame/Cameras.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/PlayScreen.h"
#include "minigame/Player.h"
#include "minigame/Trains.h"
#include "engine/ui/rect_transform.h"

namespace {

using hud_test::HudGame;
using H = HuoAllData;

// Relative to the HUD, as g.press takes it; the window it sits in opens with the railway button,
// so Left/B_TieLu has to be pressed first.
constexpr const char* kPlay = "ToPlay/ToShow/Window/ToPlay";

// A full path from the scene root, because the engine:: lookups below search the world and not the
// HUD. The trailing slash lets callers append a child: stepRoot(2) + "SpeakImage" gives
// ".../XinSHouYinDao2/SpeakImage".
std::string stepRoot(int n) { return "GameScene/Canvas/Main/DisplayUI/XinSHouYinDao" + std::to_string(n) + "/"; }

// Follows g.press: an empty string means the press went through, anything else is the reason it
// did not. One frame runs either way, so the text or state read next is already the new one. Step
// 4 and the pointer of step 7 use other buttons, hence the parameter.
std::string pressStep(HudGame& g, int n, const char* button = "SpeakImage/ShowNext") {
  std::string why;
  bool ok = engine::pressButton(*g.world, stepRoot(n) + button, &why);
  g.step();
  return ok ? "" : why;
}

// False both for a step that does not exist and for one that exists but is hidden, so a false
// result does not tell the two apart.
bool stepOpen(HudGame& g, int n) {
  // findByPath needs the object's own path, so the slash that stepRoot ends with is cut off.
  engine::GameObject* o = engine::findByPath(*g.world, stepRoot(n).substr(0, stepRoot(n).size() - 1));
  return o && o->activeInHierarchy();
}

std::string bubbleText(HudGame& g, int n) {
  return engine::textAt(*g.world, stepRoot(n) + "SpeakImage/ShowSpeak").value_or("<none>");
}

// A step can be open while its bubble is hidden: that is the state in which it points at something
// and waits for the player.
bool bubbleShown(HudGame& g, int n) {
  engine::GameObject* o = engine::findByPath(*g.world, stepRoot(n) + "SpeakImage");
  return o && o->activeInHierarchy();
}

// Counts from 0, so row(0) is the first line of the table. at() throws on a row the table lacks
// instead of reading past its end.
std::string row(int r) { return GameMain::Ins->tmpXSYD.dataArray.at(static_cast<size_t>(r)).dialogue; }

// A save past the comic whose tutorial stands where the test says (steps not named are done).
void launchWithSteps(HudGame& g, std::map<int, int> states, const std::function<void()>& more = {}) {
  // The states are written inside the launch's setup, so the game starts with them in place. The
  // extra setup runs after them and can therefore override a state given in the map.
  g.launch([&] {
    // A state is -1 for a step not begun, 0 for one that has begun and 1 for one that is done.
    for (auto [step, state] : states) H::ChangeXinShou(step, state);
    if (more) more();
  });
  g.step();  // a step opened by the launch starts in the next frame
}

// Both level counters are changed by a difference, so the current value is subtracted first: from
// level 1, setLevel(2) passes 1 to each. The two are read separately because they need not be
// equal beforehand.
void setLevel(int level) {
  H::ChangeLeve(level - H::ShowLeves());
  H::ChangeLeves(level - H::ShowLevess());
  // This also runs from a launch's setup, where GameMain may not exist yet; when it does, its
  // configuration is reloaded to match the new level.
  if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(H::ShowLeves());
}

// Plays into the race through the railway button and Play, up to the end of the loading screen.
void enterRace(HudGame& g) {
  // An ASSERT in a helper leaves only the helper. The calling test runs on, so a failure here can
  // be followed by others that merely result from it.
  ASSERT_EQ(g.press("Left/B_TieLu"), "");
  g.step();
  ASSERT_EQ(g.press(kPlay), "");
  g.step(2);
  // The wait is taken from the loaded configuration, so a changed loading time does not break the
  // tests; the extra 0.2 seconds carry it past the end.
  g.runSeconds(GameMain::Ins->tmpALLDataTOConfig.LoadTime + 0.2);
}

// Ends the race with an end screen and presses its button, as a finished race does.
void endRace(HudGame& g, bool won) {
  if (GameMain::Ins->tmpS.get()) GameMain::Ins->tmpS->Close();
  const char* path = won ? UIOver::kPath : UIOverLose::kPath;
  // The end screen is created directly, so no race has to be played out: won only picks which of
  // the two screens appears and which Collect button is pressed.
  GameMain::Ins->UIMgr->CreateUIByPath(path, true);
  g.step();
  std::string why;
  const std::string button = std::string("GameScene/Canvas/Main/WindowUI/") + (won ? "UIOverWin" : "UIOverLose") + "/Panel/Collect";
  ASSERT_TRUE(engine::pressButton(*g.world, button, &why)) << why;
  // Callers look at the hall straight after this helper, so the return from the race gets a second
  // to finish.
  g.runSeconds(1);
}

TEST(Tutorial, StepOneGreetsTwiceThenHandsOverToStepTwoFiveSecondsLater) {
  HudGame g;
  g.launch([] { H::ChangeManHua(); }, /*tutorialDone=*/false);
  g.step();
  ASSERT_TRUE(stepOpen(g, 1));
  EXPECT_EQ(bubbleText(g, 1), row(0));
  EXPECT_FALSE(g.hud().TeXiaoShown()) << "the HUD effects are off while a step talks";
  // Time alone does not turn the page: after these five seconds the next press still brings row 1,
  // the second greeting.
  g.runSeconds(5);
  EXPECT_EQ(g.passengers().peopleSpawned, 0) << "the hall waits for the tutorial";
  ASSERT_EQ(pressStep(g, 1), "");
  EXPECT_EQ(bubbleText(g, 1), row(1));
  EXPECT_EQ(H::ShowXinShou(1), 0);
  ASSERT_EQ(pressStep(g, 1), "");
  EXPECT_EQ(H::ShowXinShou(1), 1) << "the second press marks step 1 done at once";
  EXPECT_FALSE(bubbleShown(g, 1));
  EXPECT_TRUE(engine::findByPath(*g.world, stepRoot(1) + "OneHand")->activeInHierarchy());
  // The two waits bracket the five-second handover: at about 4.8 seconds step 2 must still be
  // closed, at about 5.2 it must be open.
  g.runSeconds(4.8);
  EXPECT_FALSE(stepOpen(g, 2));
  g.runSeconds(0.4);
  EXPECT_FALSE(stepOpen(g, 1));
  ASSERT_TRUE(stepOpen(g, 2));
  EXPECT_EQ(bubbleText(g, 2), row(2));
  EXPECT_EQ(H::ShowXinShou(2), 0);
}

// Step 1 is saved as done at its second press, before the wait begins. Quitting inside the wait
// therefore loses only the timer, and the next launch goes straight on to step 2.
TEST(Tutorial, QuittingDuringStepOnesWaitOpensStepTwoAtTheNextLaunch) {
  HudGame g;
  g.launch([] { H::ChangeManHua(); }, /*tutorialDone=*/false);
  g.step();
  ASSERT_EQ(pressStep(g, 1), "");
  ASSERT_EQ(pressStep(g, 1), "");
  g.runSeconds(2);  // quit before the five seconds are up
  // Building again stands for the relaunch: it keeps the saved states and does not repeat the
  // setup passed to launch.
  g.build();
  g.step(2);
  EXPECT_FALSE(stepOpen(g, 1));
  ASSERT_TRUE(stepOpen(g, 2));
  EXPECT_EQ(bubbleText(g, 2), row(2));
}

TEST(Tutorial, StepTwoMasksEverythingButTheRailwayThenPlay) {
  HudGame g;
  // Steps 3 and 4 are set to not begun as well, as they would be for a player who has only reached
  // step 2.
  launchWithSteps(g, {{2, -1}, {3, -1}, {4, -1}});
  ASSERT_TRUE(stepOpen(g, 2));
  ASSERT_EQ(pressStep(g, 2), "");
  EXPECT_EQ(bubbleText(g, 2), row(3));
  ASSERT_EQ(pressStep(g, 2), "");
  EXPECT_FALSE(stepOpen(g, 2));
  ASSERT_TRUE(g.shown("NewXinShow"));
  // A blocked press returns a reason, so any non-empty string passes. The exact wording is not
  // tested.
  EXPECT_NE(g.press("Right/B_SheZhi"), "") << "the mask covers the other buttons";
  ASSERT_EQ(g.press("Left/B_TieLu"), "") << "the hole is over the railway button";
  g.step();
  EXPECT_NE(g.press("ToPlay/ToShow/Window/ToBick"), "") << "on the level panel only Play is open";
  ASSERT_EQ(g.press(kPlay), "");
  g.step(2);
  // The two bubble presses do not finish step 2. It is checked as done only here, after the masked
  // railway and Play buttons have been used.
  EXPECT_EQ(H::ShowXinShou(2), 1);
  EXPECT_FALSE(g.shown("NewXinShow"));
  EXPECT_TRUE(LoadAllGameJevt::ins->matchBuilt());
}

TEST(Tutorial, StepThreeWalksTheRaceCameraOnlyInTheFirstMatch) {
  HudGame g;
  launchWithSteps(g, {{3, -1}, {4, -1}}, [] { H::ChangeXinShou(2, 1); });
  // The launch offers step 2 (step 3 has not begun); the player is past it.
  ASSERT_NE(NewUI_XinShow2::ins, nullptr);
  // Close takes the offered step away without answering it, so its state is then written by hand
  // as done. Left open, it would stand in the way of the presses in enterRace.
  NewUI_XinShow2::ins->Close();
  H::ChangeXinShou(2, 1);
  g.step();
  enterRace(g);
  ASSERT_TRUE(stepOpen(g, 3)) << "the loading screen opens step 3 before the first countdown";
  EXPECT_EQ(bubbleText(g, 3), row(4));
  CamerGoPlay* camera = minigame::findTagged(*g.world, minigame::kTagGameCamera)->getComponent<CamerGoPlay>();
  EXPECT_EQ(camera->transform().position(), camera->ToCameraPosX1);
  // Each view's pointer stands over what its line talks about, and the camera shows it: the
  // character, the tree it would chop, the slot its next plank goes to, its train.
  engine::Camera* lens = camera->getComponent<engine::Camera>();
  // Checks one view of step 3. It returns nothing, so a failed ASSERT ends this check and not the
  // test. The frame run before measuring lets the camera and the pointer reach the new subject.
  auto pointsAtItsSubject = [&](const char* pointer, const char* what) {
    SCOPED_TRACE(what);
    engine::GameObject* subject = NewUI_XinShow3::ins->subject();
    ASSERT_NE(subject, nullptr);
    g.step();
    const engine::Vec3 at = lens->worldToScreenPoint(subject->transform().position());
    // The depth is tested apart from x and y, since a point behind a camera can still project to
    // coordinates within the screen.
    EXPECT_GT(at.z, 0);
    EXPECT_TRUE(at.x > 0 && at.x < 1080 && at.y > 0 && at.y < 1920) << "on screen at " << at.x << ", " << at.y;
    engine::GameObject* arrow = engine::findByPath(*g.world, stepRoot(3) + pointer);
    ASSERT_TRUE(arrow && arrow->activeInHierarchy());
    const auto box = engine::RectTransform::of(*arrow)->screenRect();
    // Screen y grows upwards here. With a pointer 200 high over a subject at y 900, its centre
    // must lie between 900 and 1100, and within 2 pixels of the subject sideways.
    EXPECT_NEAR(box.center().x, at.x, 2.0f);
    EXPECT_GT(box.center().y, at.y) << "the arrow is above it, pointing down";
    EXPECT_LT(box.center().y - at.y, box.height) << "and close by";
  };
  pointsAtItsSubject("OneShowPeo", "the character");
  EXPECT_EQ(NewUI_XinShow3::ins->subject(), &LoadAllGameJevt::ins->tmpCshOW->gameObject());
  // The same five seconds are enough to start the match once the step has closed, as checked
  // further down, so it is the open step that holds the countdown back here.
  g.runSeconds(5);
  EXPECT_FALSE(LoadAllGameJevt::ins->matchStarted()) << "the countdown waits for the step";
  const struct {
    const char* pointer;
    const char* what;
  } views[] = {{"OneShowPeo2", "the tree"}, {"OneShowPeo3", "the next slot"}, {"OneShowPeo2", "the train"}};
  // Press n shows row 4 + n and uses views[n - 1]: press 1 brings row 5 and the tree, press 3
  // brings row 7 and the train. The tree and the train share one pointer object, so the subject
  // has to be checked as well as the pointer.
  for (int press = 1; press <= 3; ++press) {
    ASSERT_EQ(pressStep(g, 3), "");
    EXPECT_EQ(bubbleText(g, 3), row(4 + press));
    pointsAtItsSubject(views[press - 1].pointer, views[press - 1].what);
  }
  EXPECT_NE(NewUI_XinShow3::ins->subject()->getComponent<TrainHand>(), nullptr);
  // The fourth press has no line left to show. It closes the step, saves it as done and gives the
  // camera back.
  ASSERT_EQ(pressStep(g, 3), "");
  EXPECT_FALSE(stepOpen(g, 3));
  EXPECT_EQ(H::ShowXinShou(3), 1);
  EXPECT_TRUE(camera->tmpCanDShow) << "the camera follows the player again";
  g.runSeconds(5);
  EXPECT_TRUE(LoadAllGameJevt::ins->matchStarted());

  endRace(g, false);
  // Step 4 was not begun, so the end of this first match can open it. It is closed here to leave
  // the railway button free for the second race.
  if (NewUI_XinShow4::ins) NewUI_XinShow4::ins->CloseMe();
  g.step();
  enterRace(g);
  EXPECT_FALSE(stepOpen(g, 3)) << "later matches count down at once";
  g.runSeconds(5);
  EXPECT_TRUE(LoadAllGameJevt::ins->matchStarted());
}

// Each outcome gets a fresh game, so the state saved by the won run cannot help the lost one.
TEST(Tutorial, StepFourOpensAfterTheFirstMatchWonOrLost) {
  for (bool won : {true, false}) {
    HudGame g;
    launchWithSteps(g, {{4, -1}});
    ASSERT_NE(NewUI_XinShow4::ins, nullptr);
    NewUI_XinShow4::ins->Close();  // the launch's own offer, left unanswered
    // Opening a step marks it as begun (0). Setting it back to -1 makes the end of the match, and
    // not the launch, the thing that opens it below.
    H::ChangeXinShou(4, -1);
    g.step();
    ASSERT_FALSE(stepOpen(g, 4));
    enterRace(g);
    endRace(g, won);
    ASSERT_TRUE(stepOpen(g, 4)) << (won ? "won" : "lost");
    EXPECT_EQ(bubbleText(g, 4), row(8));
    EXPECT_EQ(H::ShowXinShou(4), 0);
    // The step's first line follows a loss as well as a win: it praises no victory.
    if (!won) {
      // Both outcomes show row 8, so searching the line in the lost run covers the won run too.
      for (const char* praise : {"干得漂亮", "修通了", "赢了！", "胜利"})
        EXPECT_EQ(bubbleText(g, 4).find(praise), std::string::npos) << praise;
    }
  }
}

// The step runs in two halves. Rows 8 to 10 lead to a mask over the promotion button, and pressing
// that brings the bubble back for rows 11 and 12, which lead to a second mask over the railway.
TEST(Tutorial, StepFourLeadsThroughThePromotionButtonBackToTheRailway) {
  HudGame g;
  launchWithSteps(g, {{4, -1}});
  ASSERT_TRUE(stepOpen(g, 4));
  EXPECT_EQ(g.passengers().peopleSpawned, 0);
  EXPECT_TRUE(g.interactable("XuanChuan/CanGoShow")) << "the promotion button is ready at once";
  const char* next = "SpeakImage/ExcelPanel";
  ASSERT_EQ(pressStep(g, 4, next), "");
  EXPECT_EQ(bubbleText(g, 4), row(9));
  ASSERT_EQ(pressStep(g, 4, next), "");
  EXPECT_EQ(bubbleText(g, 4), row(10));
  ASSERT_EQ(pressStep(g, 4, next), "");
  EXPECT_FALSE(bubbleShown(g, 4));
  ASSERT_TRUE(g.shown("NewXinShow4"));
  EXPECT_NE(g.press("Left/B_TieLu"), "") << "only the promotion button is open";
  ASSERT_EQ(g.press("XuanChuan/CanGoShow"), "");
  g.step();
  EXPECT_FALSE(g.shown("NewXinShow4"));
  ASSERT_TRUE(bubbleShown(g, 4)) << "the promotion button brings the bubble back";
  EXPECT_EQ(bubbleText(g, 4), row(11));
  ASSERT_EQ(pressStep(g, 4, next), "");
  EXPECT_EQ(bubbleText(g, 4), row(12));
  ASSERT_EQ(pressStep(g, 4, next), "");
  ASSERT_TRUE(g.shown("NewXinShow4_1"));
  ASSERT_EQ(g.press("Left/B_TieLu"), "");
  g.step();
  // Emptying the list just before Play makes front() the first camera event that Play causes.
  // Events that follow it are not looked at.
  g.cameraEvents.clear();
  ASSERT_EQ(g.press(kPlay), "");
  g.step(2);
  EXPECT_FALSE(stepOpen(g, 4));
  EXPECT_EQ(H::ShowXinShou(4), 1);
  EXPECT_FALSE(g.shown("NewXinShow4_1"));
  ASSERT_FALSE(g.cameraEvents.empty());
  EXPECT_TRUE(g.cameraEvents.front()) << "ending the step frees the hall camera";
  EXPECT_TRUE(g.passengers().giftBoxPending()) << "ending step 4 starts the passenger flow";
}

// Level 2, step 4 done, gold and wood for the ticket hall's first upgrade: a ticket gained opens
// step 5.
void readyForStepFive() {
  // Runs after the step states are written. Gold and wood are set far above the cost, so the
  // tickets the test gives later are what decides when the step opens.
  setLevel(2);
  H::ChangeGard(100000, false);
  H::ChangeWood(100000, false);
}

// The step is finished by a real purchase: the bubbles lead to the hall, the hall's tap brings the
// next three lines, and the mask then leaves only Buy.
TEST(Tutorial, StepFiveLeadsToTheTicketHallAndItsUpgrade) {
  HudGame g;
  launchWithSteps(g, {{5, -1}}, readyForStepFive);
  ASSERT_FALSE(stepOpen(g, 5));
  H::ChangeChePiao(20, true);
  g.step();
  ASSERT_TRUE(stepOpen(g, 5));
  EXPECT_EQ(bubbleText(g, 5), row(13));
  ASSERT_EQ(pressStep(g, 5), "");
  EXPECT_FALSE(bubbleShown(g, 5));
  EXPECT_TRUE(engine::findByPath(*g.world, stepRoot(5) + "HandOne")->activeInHierarchy());
  // The hall camera frames the ticket hall.
  engine::GameObject* marker = AllRoomMain::ins->tmpShowPiaoMain->CanFlowXinShow.get();
  ASSERT_NE(marker, nullptr);
  engine::GameObject* camera = GameMain::Ins->One.get();
  EXPECT_FLOAT_EQ(camera->transform().position().x, marker->transform().position().x);
  EXPECT_FLOAT_EQ(camera->getComponent<engine::Camera>()->orthographicSize, NewUI_XinShow5::ins->tmpQcANgO);
  ASSERT_EQ(g.tapHall(AllDFianji::购票厅), "");
  // The tap's effects are not immediate; the second lets the ticket hall open before the bubble is
  // read.
  g.runSeconds(1);
  ASSERT_TRUE(bubbleShown(g, 5)) << "opening the ticket hall moves the step on";
  EXPECT_EQ(bubbleText(g, 5), row(14));
  ASSERT_EQ(pressStep(g, 5), "");
  EXPECT_EQ(bubbleText(g, 5), row(15));
  ASSERT_EQ(pressStep(g, 5), "");
  EXPECT_EQ(bubbleText(g, 5), row(16));
  ASSERT_EQ(pressStep(g, 5), "");
  EXPECT_FALSE(stepOpen(g, 5));
  ASSERT_TRUE(g.shown("NewXinShow5"));
  EXPECT_NE(g.press("DianPuAll/GouPiaoTing/Panel/Close"), "") << "only the upgrade button is open";
  // Read before buying, so the check is on a rise of one and does not depend on the starting
  // level.
  const int level = H::ShowShouPiaoLevel();
  ASSERT_EQ(g.press("DianPuAll/GouPiaoTing/Panel/Buy"), "");
  g.step();
  EXPECT_EQ(H::ShowXinShou(5), 1);
  EXPECT_EQ(H::ShowShouPiaoLevel(), level + 1);
  EXPECT_FALSE(g.shown("NewXinShow5"));
}

// A step left halfway is saved as 0, and the next launch turns that back into -1. Without this it
// would stay begun and the tickets could not open it again.
TEST(Tutorial, QuittingDuringStepFiveLeavesItNotBegunUntilTicketsComeAgain) {
  HudGame g;
  launchWithSteps(g, {{5, -1}}, readyForStepFive);
  H::ChangeChePiao(20, true);
  g.step();
  ASSERT_TRUE(stepOpen(g, 5));
  ASSERT_EQ(pressStep(g, 5), "");
  EXPECT_EQ(H::ShowXinShou(5), 0);
  g.build();  // quit and launch again
  g.step();
  EXPECT_EQ(H::ShowXinShou(5), -1);
  EXPECT_FALSE(stepOpen(g, 5)) << "the launch itself does not open step 5";
  // One ticket is enough this time: the 20 gained before quitting are still in the save, and
  // gaining a ticket is what makes the game test the conditions again.
  H::ChangeChePiao(1, true);
  g.step();
  EXPECT_TRUE(stepOpen(g, 5)) << "the next tickets open it again";
  EXPECT_EQ(H::ShowXinShou(5), 0);
}

// Two controls are needed in turn, so the mask moves: it opens over the staff tab, then over the
// hire button, and the hire marks the step done.
TEST(Tutorial, StepSixPointsAtTheSnackShopAndMasksItsStaffHire) {
  HudGame g;
  launchWithSteps(g, {{6, -1}}, [] {
    H::ChangeXMDLevel();
    H::ChangeGard(100000, false);
    H::ChangeWood(100000, false);
  });
  ASSERT_TRUE(stepOpen(g, 6)) << "the launch opens step 6 for a fitted-out snack shop without staff";
  EXPECT_EQ(bubbleText(g, 6), row(17));
  ASSERT_EQ(pressStep(g, 6), "");
  EXPECT_EQ(bubbleText(g, 6), row(18));
  ASSERT_EQ(pressStep(g, 6), "");
  EXPECT_EQ(bubbleText(g, 6), row(19));
  g.cameraEvents.clear();
  ASSERT_EQ(pressStep(g, 6), "");
  EXPECT_FALSE(bubbleShown(g, 6));
  ASSERT_FALSE(g.cameraEvents.empty());
  EXPECT_TRUE(g.cameraEvents.back()) << "the hall camera is free for the tap";
  EXPECT_TRUE(engine::findByPath(*g.world, stepRoot(6) + "CANgO")->activeInHierarchy());
  // The room is held as a more general type, and the spot the camera should frame is reached
  // through ShopRoom, hence the cast and its null check.
  auto* shop = dynamic_cast<ShopRoom*>(AllRoomMain::ins->tmpShowXiaoMaiDian.get());
  ASSERT_NE(shop, nullptr);
  EXPECT_FLOAT_EQ(GameMain::Ins->One->transform().position().x, shop->tmpShowNoPeoPle->transform().position().x);
  g.runSeconds(0.2);  // the camera takes taps again
  ASSERT_EQ(g.tapHall(AllDFianji::小卖店), "");
  g.runSeconds(1);
  EXPECT_FALSE(stepOpen(g, 6));
  ASSERT_TRUE(g.shown("NewXinShow6"));
  EXPECT_NE(g.press("DianPuAll/XiaoMaiDian/Panel/Close"), "");
  ASSERT_EQ(g.press("DianPuAll/XiaoMaiDian/Panel/DianPu/Tabs/ToDianYuan"), "") << "the hole starts over the staff tab";
  // A frame has to pass between the two presses, so that the hole has moved to the hire button
  // before it is pressed.
  g.step();
  ASSERT_EQ(g.press("DianPuAll/XiaoMaiDian/Panel/DianYuan/Hire/Button"), "") << "then moves over the hire";
  g.step();
  EXPECT_EQ(H::ShowXinShou(6), 1);
  EXPECT_FALSE(g.shown("NewXinShow6"));
}

// The first race lost: the player is still on level 1 with step 5 not begun when the snack shop
// is fitted out. Step 6 still ends at the snack shop's tap (its pointer goes with it), step 5
// waits for step 6 and then opens at level 1, and the ticket hall answers its tap.
TEST(Tutorial, AfterALostFirstRaceStepSixEndsAtTheSnackShopAndStepFiveStillComes) {
  HudGame g;
  launchWithSteps(g, {{5, -1}, {6, -1}}, [] {
    H::ChangeGard(100000, false);
    H::ChangeWood(100000, false);
  });
  ASSERT_EQ(H::ShowLeves(), 1);
  // Bought after the launch, unlike in the test before, so step 6 is opened by the purchase itself
  // and not by the launch.
  H::ChangeXMDLevel();  // the snack shop's fit-out bought
  g.step();
  ASSERT_TRUE(stepOpen(g, 6));
  H::ChangeChePiao(20, true);
  g.step();
  EXPECT_FALSE(stepOpen(g, 5)) << "two steps never point at once";
  // The refused opening must leave step 5 at -1. Had it been marked as begun, later tickets could
  // not open it.
  EXPECT_EQ(H::ShowXinShou(5), -1);
  for (int press = 0; press < 3; ++press) ASSERT_EQ(pressStep(g, 6), "");
  ASSERT_TRUE(engine::findByPath(*g.world, stepRoot(6) + "CANgO")->activeInHierarchy());
  g.runSeconds(0.2);
  ASSERT_EQ(g.tapHall(AllDFianji::小卖店), "");
  g.runSeconds(1);
  EXPECT_FALSE(stepOpen(g, 6)) << "the snack shop's tap ends the pointing";
  EXPECT_EQ(engine::findByPath(*g.world, stepRoot(6) + "CANgO"), nullptr);
  ASSERT_TRUE(g.shown("NewXinShow6"));
  ASSERT_EQ(g.press("DianPuAll/XiaoMaiDian/Panel/DianPu/Tabs/ToDianYuan"), "");
  g.step();
  ASSERT_EQ(g.press("DianPuAll/XiaoMaiDian/Panel/DianYuan/Hire/Button"), "");
  g.step();
  EXPECT_EQ(H::ShowXinShou(6), 1);
  EXPECT_FALSE(g.shown("NewXinShow6"));
  // The mask refused this same Close button while step 6 was running; here it answers, and closing
  // the panel leaves the hall free for the next tap.
  ASSERT_EQ(g.press("DianPuAll/XiaoMaiDian/Panel/Close"), "");
  g.runSeconds(1);

  // The 20 tickets gained during step 6 were kept but opened nothing. One more makes the game test
  // the conditions again, now with step 6 done.
  H::ChangeChePiao(1, true);
  g.step();
  ASSERT_TRUE(stepOpen(g, 5)) << "step 5 opens on level 1 too";
  ASSERT_EQ(pressStep(g, 5), "");
  g.runSeconds(0.2);
  ASSERT_EQ(g.tapHall(AllDFianji::购票厅), "");
  g.runSeconds(1);
  EXPECT_TRUE(bubbleShown(g, 5)) << "the ticket hall answers and moves the step on";
  EXPECT_EQ(bubbleText(g, 5), row(14));
}

TEST(Tutorial, StepSevenEndsInTheFreeSpeedUpRefill) {
  HudGame g;
  g.launch();
  // The step is created by its path because this test covers its course, not what triggers it. The
  // launch left the tutorial done, so no other step is in the way.
  ASSERT_NE(GameMain::Ins->UIMgr->CreateUIByPath(NewUI_XinShow7::kPath, true), nullptr);
  g.step();
  EXPECT_EQ(bubbleText(g, 7), row(41));
  ASSERT_EQ(pressStep(g, 7), "");
  EXPECT_EQ(bubbleText(g, 7), row(42));
  ASSERT_EQ(pressStep(g, 7), "");
  EXPECT_EQ(bubbleText(g, 7), row(43));
  ASSERT_EQ(pressStep(g, 7), "");
  EXPECT_FALSE(bubbleShown(g, 7));
  // This button lies outside the bubble, so it can be pressed while the bubble is hidden. It moves
  // the text from row 43 to row 44.
  ASSERT_EQ(pressStep(g, 7, "ShowADDSSS"), "") << "the pointer brings the bubble back";
  EXPECT_EQ(bubbleText(g, 7), row(44));
  ASSERT_EQ(pressStep(g, 7), "");
  EXPECT_EQ(bubbleText(g, 7), row(45));
  ASSERT_EQ(pressStep(g, 7), "");
  EXPECT_FALSE(stepOpen(g, 7));
  g.runSeconds(1);
  EXPECT_TRUE(g.shown("TanChuang/JiaSu/MEShow")) << "the speed-up refill pop-up is open";
}

TEST(Tutorial, AStepWhoseLineTheTableLacksShowsNothingAndSaysWhich) {
  HudGame g;
  g.launch();
  // Cut after the launch and before the step is created: rows 0 to 19 remain, so the step's first
  // line, row 41, is already missing.
  GameMain::Ins->tmpXSYD.dataArray.resize(20);  // rows 41 to 45 are missing
  // The capture has to exist before the step is created, since the message is logged as the line
  // is shown.
  engine::LogCapture log;
  ASSERT_NE(GameMain::Ins->UIMgr->CreateUIByPath(NewUI_XinShow7::kPath, true), nullptr);
  g.step();
  EXPECT_EQ(bubbleText(g, 7), "");
  EXPECT_TRUE(log.contains("Release/XSYD: the tutorial shows row 41, which the table lacks"));
  ASSERT_EQ(pressStep(g, 7), "") << "the step still moves on";
}

}  // namespace

namespace {

TEST(Tutorial, TheSnackShopsFirstFitOutOpensStepSix) {
  struct Case {
    int level, step6;
    bool opens;
  };
  // Only the first case opens the step: the shop goes from level 0 to 1 while step 6 is at -1. The
  // others change one condition each: a shop already fitted out, a step begun, a step done.
  for (const Case& c : {Case{0, -1, true}, Case{1, -1, false}, Case{0, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", step 6 " << c.step6);
    HudGame g;
    g.launch();
    // Written straight to the save, so that preparing the case does not itself trigger the step.
    // The step's key ends in its number after a 1, so step 6 is X_StartXinShou16.
    g.prefs->setInt("R_ShowXMDPuLevel_", c.level);
    g.prefs->setInt("X_StartXinShou16", c.step6);
    H::ChangeXMDLevel();
    g.step();
    EXPECT_EQ(stepOpen(g, 6), c.opens);
  }
}

TEST(Tutorial, ATicketOpensStepFiveOnceTheTicketOfficesFirstUpgradeIsAffordable) {
  // Gold, wood and tickets are given against the ticket office's first row: 0 is just enough
  // once the ticket comes.
  struct Case {
    const char* name;
    // The defaults describe a case in which the step opens, so each entry below names only what it
    // changes. Gold, wood and tickets are offsets from the price, with -1 meaning one short.
    int level = 2, step4 = 1, step5 = -1, step6 = -1, gold = 0, wood = 0, tickets = 0;
    bool hudShown = true, rowKnown = true;
    bool opens = true;
  };
  // Designated initializers must follow the order in which the members are declared, so .step6
  // comes before .gold and .opens comes last.
  const std::vector<Case> cases = {
      {.name = "all met"},
      // A first race lost leaves the player on level 1: the step still comes.
      {.name = "level 1", .level = 1},
      {.name = "step 6 running", .step6 = 0, .opens = false},
      {.name = "step 6 done", .step6 = 1},
      {.name = "step 4 not done", .step4 = 0, .opens = false},
      {.name = "step 5 begun", .step5 = 0, .opens = false},
      {.name = "short of gold", .gold = -1, .opens = false},
      {.name = "short of wood", .wood = -1, .opens = false},
      {.name = "short of tickets", .tickets = -1, .opens = false},
      {.name = "HUD hidden", .hudShown = false, .opens = false},
      {.name = "no table row", .rowKnown = false, .opens = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudGame g;
    g.launch();
    auto& table = GameMain::Ins->tmpShowPiaoConfig.dataArray;
    ASSERT_FALSE(table.empty());
    // A copy, not a reference: the table may be cleared on the next line, and the prices are still
    // needed to fill the save.
    const auto first = table.front();
    if (!c.rowKnown) table.clear();
    g.hud().gameObject().setActive(c.hudShown);
    g.prefs->setInt("LevesGo_", c.level);
    g.prefs->setInt("X_StartXinShou14", c.step4);
    g.prefs->setInt("X_StartXinShou15", c.step5);
    g.prefs->setInt("X_StartXinShou16", c.step6);
    g.prefs->setInt("M_ShowGard_", first.Gold + c.gold);
    g.prefs->setInt("M_ShowWood_", first.Wood + c.wood);
    // One ticket below the price, because the change below adds the last one. At a price of 20 the
    // save holds 19 and reaches 20; with an offset of -1 it holds 18 and stops at 19.
    g.prefs->setInt("M_ShowChePiao_", first.Ticket - 1 + c.tickets);
    // The one call here that goes through the game's own code, so the conditions are tested once,
    // with the whole case already in place.
    H::ChangeChePiao(1, false);
    g.step();
    EXPECT_EQ(stepOpen(g, 5), c.opens);
  }
}

}  // namespace
