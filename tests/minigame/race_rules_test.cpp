// The rules that decide a race, on the first shipped level: the countdown, plank laying, the
// trains and their carriages, progress, the end screens, the payout and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/EventConst.h"
#include "engine/ui/ui_testing.h"
#include "framework/event_dispatch.h"
#include "minigame/match_world.h"

using EventDispatchSync::EventDispatch;

namespace {

// An entry counts when it ends with `what`, so any text in front of it is ignored: "finish 1"
// matches an entry ending in those words but not one ending in "finish 12". The size test comes
// first because the subtraction is unsigned and would wrap round on an entry shorter than `what`.
// An empty `what` would match every entry.
int count(const std::vector<std::string>& log, const std::string& what) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
    return l.size() >= what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0;
  }));
}

// Records each value sent on TextTime together with the world frame it arrived in. The receiver
// captures `this`, so the object must stay where it was built and not be copied or moved. Build it
// before enter(), as the tests here do, or the first value is missed.
struct Countdown {
  std::vector<std::pair<int, int>> seen;  // (value, frame)
  MatchWorld& game;
  explicit Countdown(MatchWorld& g) : game(g) {
    EventDispatch::RegisterReceiver<int>(EventConst::TextTime, [this](int v) {
      seen.emplace_back(v, static_cast<int>(game.world->frame()));
    });
  }
};

// With a level time of 3 the match must still be waiting at 2.9 s and be running at 3.1 s. The two
// further seconds afterwards would expose a second zero or a count that goes on below it.
TEST(Countdown, SendsEachSecondLeftThenStartsPlayAndSendsZeroOnce) {
  MatchWorld game(1);
  Countdown cd(game);
  engine::LogCapture log;
  ASSERT_TRUE(game.enter());
  int start = static_cast<int>(game.world->frame());
  ASSERT_EQ(game.level().TotalTime, 3);
  game.runSeconds(2.9);
  EXPECT_FALSE(game.match().matchStarted());
  game.runSeconds(0.2);
  EXPECT_TRUE(game.match().matchStarted());
  game.runSeconds(2);
  ASSERT_EQ(cd.seen.size(), 4u);
  // A second is 60 frames here, so the values 3, 2, 1 and 0 are due about 0, 60, 120 and 180
  // frames after enter(), with two frames of slack either way.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cd.seen[static_cast<size_t>(i)].first, 3 - i);
    EXPECT_NEAR(cd.seen[static_cast<size_t>(i)].second - start, i * 60, 2);
  }
  EXPECT_FALSE(TimeToGo::ins->counting());
  // Each second sent is written to the developer log too, below warning level.
  std::vector<std::string> written;
  // Keeps Info lines that consist of one digit and passes over the rest of the log. This works
  // because the count starts at 3; a level time of 10 or more would write a first line of two
  // characters and drop out of the list.
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Info && line.text.size() == 1 && std::isdigit(line.text[0]))
      written.push_back(line.text);
  EXPECT_EQ(written, (std::vector<std::string>{"3", "2", "1", "0"}));
}

// The first half shows the lower limit of the level time, the second half that a running count can
// be started again without two counts overlapping.
TEST(Countdown, ALevelTimeOfZeroCountsAsOneAndARestartReplacesTheRunningCount) {
  MatchWorld game(1);
  // Changed on the loaded level before enter(), so that the countdown already starts with the 0.
  GameMain::Ins->tmpLevelConfig->TotalTime = 0;
  Countdown cd(game);
  ASSERT_TRUE(game.enter());
  game.runSeconds(1.1);
  EXPECT_TRUE(game.match().matchStarted()) << "a level time of 0 counts as one second";
  // A count of one second sends its start value and then zero, so two values are due after 1.1 s.
  ASSERT_EQ(cd.seen.size(), 2u);
  EXPECT_EQ(cd.seen[0].first, 1);
  EXPECT_EQ(cd.seen[1].first, 0);

  MatchWorld again(1);
  Countdown cd2(again);
  ASSERT_TRUE(again.enter());
  again.runSeconds(1.5);
  // The first 1.5 s have already sent 3 and 2. Dropping them leaves the values of the restarted
  // count alone in the list, so the expected four are 3, 2, 1 and 0.
  cd2.seen.clear();
  TimeToGo::ins->CanGoShowTime();  // restarted while running: the first count is replaced
  again.runSeconds(2.9);
  // The first count would have ended 1.5 s after the restart. Still waiting at 2.9 s therefore
  // shows that it no longer runs, and any value it sent would also push the list beyond four.
  EXPECT_FALSE(again.match().matchStarted());
  again.runSeconds(0.2);
  EXPECT_TRUE(again.match().matchStarted());
  again.runSeconds(3);
  ASSERT_EQ(cd2.seen.size(), 4u);
  EXPECT_EQ(cd2.seen[0].first, 3);
  EXPECT_EQ(cd2.seen[3].first, 0);
}

// trainCanGoNumber slots are laid in advance, numbered from 0, so the last of them is first - 1
// and `first` is the first slot the player has to lay. A slot has two separate states: its plank
// can be seen, and it is registered for the train. The test follows both.
TEST(PlankLaying, EachPlankTakesOneWoodAndRegistersWhenItsRiseEnds) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;  // the rival stands aside
  int first = game.level().PlayToShowTrain.trainCanGoNumber;
  EXPECT_TRUE(AllCanShowWood::ins->registered(first - 1));
  EXPECT_FALSE(game.slot(first).plankShown());

  game.standOn(first);
  EXPECT_FALSE(game.slot(first).plankShown()) << "no wood, no plank";
  // The player steps away before getting wood, so that the next standOn(first) is a new arrival on
  // the slot with wood in hand.
  game.player().transform().setPosition({8, 0, 2});
  game.step(2);

  // One unit is for slot first, the other for first + 2. That leaves first + 1 empty as the gap,
  // and nothing for first + 3.
  game.giveWood(2);
  game.standOn(first);
  EXPECT_TRUE(game.slot(first).plankShown());
  EXPECT_EQ(game.player().carriedWood(), 1);
  EXPECT_EQ(WoodBagPlayer::ins->CanShow, 1);
  EXPECT_FALSE(AllCanShowWood::ins->registered(first)) << "the plank rises before the train may use it";
  // Long enough for the rise to finish; the check before it runs while the plank is still rising
  // and expects the slot unregistered.
  game.runSeconds(0.7);
  EXPECT_TRUE(AllCanShowWood::ins->registered(first));

  // A gap: the next plank two slots on is laid, the train waits before the gap.
  game.standOn(first + 2);
  EXPECT_EQ(game.player().carriedWood(), 0);
  game.standOn(first + 3);
  EXPECT_FALSE(game.slot(first + 3).plankShown()) << "with the wood used up the next slot stays hidden";
  game.runSeconds(4);
  EXPECT_EQ(game.head().CanShow, first) << "the head waits at the last slot before the gap";
  game.giveWood(1);
  game.standOn(first + 1);
  // Filling first + 1 joins it to the plank already lying on first + 2, so the head crosses both
  // without further wood. It stops there because first + 3 was never laid.
  game.runSeconds(3);
  EXPECT_EQ(game.head().CanShow, first + 2);
}

// Progress is 0 on the start slot and 1 on the finish slot. The track goes on beyond the finish,
// so the final run takes the value above 1 before the win screen opens.
TEST(Trains, ProgressRunsFromZeroToOneAndPastItInTheFinalRunBeforeTheWinScreen) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  game.step(5);
  EXPECT_FLOAT_EQ(GameMain::Ins->CanShowPlayering, 0.0f);
  const int finish = game.level().tmpplayerZhenMuID;
  // Lays the stretch from the first open slot to the finish, so the head is not held up by a gap
  // on its way.
  game.layPlayer(game.level().PlayToShowTrain.trainCanGoNumber, finish);

  bool sawOne = false, sawAbove = false;
  int finishFrame = -1, winFrame = -1;
  // Stops at the frame the win screen appears, or after 1800 frames (30 s), so a train that gets
  // stuck fails the checks below instead of hanging the test.
  for (int f = 0; f < 60 * 30 && winFrame < 0; ++f) {
    game.step();
    float p = GameMain::Ins->CanShowPlayering;
    // An exact comparison: progress has to be precisely 1 in some frame, not merely jump from
    // below it to above it.
    if (p == 1.0f) sawOne = true;
    if (p > 1.0f) sawAbove = true;
    // finishFrame is still negative until the finish is logged, so this block runs once, in the
    // first frame whose log holds the entry. The checks inside describe the match at that moment,
    // before the final run has got anywhere.
    if (finishFrame < 0 && count(game.match().matchLog(), "finish 1") == 1) {
      finishFrame = f;
      EXPECT_EQ(game.world->findObjectOfType<UIOver>(), nullptr) << "reaching the finish starts the final run only";
      EXPECT_TRUE(game.rival().CanGo);
      EXPECT_TRUE(game.rivalHead().cANShowsss);
      // Planks were laid for the player as far as the finish slot. That the last slot of the track
      // is registered as well comes from reaching the finish, which opens the rest for the final
      // run.
      EXPECT_TRUE(AllCanShowWood::ins->registered(static_cast<int>(AllCanShowWood::ins->allWoodCanGo.size()) - 1));
    }
    if (game.world->findObjectOfType<UIOver>()) winFrame = f;
  }
  EXPECT_TRUE(sawOne);
  EXPECT_TRUE(sawAbove);
  ASSERT_GE(finishFrame, 0);
  ASSERT_GT(winFrame, finishFrame);
  // The last slot has index size - 1, so the head may be at most one slot short of it when the
  // screen is found.
  EXPECT_GE(game.head().CanShow, static_cast<int>(AllCanShowWood::ins->allWoodCanGo.size()) - 2)
      << "the win screen waits for the end of the track";
  EXPECT_EQ(GameMain::Ins->tmpS.get(), nullptr) << "the play screen closed";
}

// Carriage k belongs j3 + k * j4 slots behind the head. If the offsets were 4 and 3, for example,
// a head on slot 20 would have its carriages on 16 and 13.
TEST(Trains, CarriagesFollowTheHeadAtTheirOffsetsOverLaidSlots) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  auto* go = game.match().tmpFather->getComponent<TrainGo>();
  ASSERT_EQ(go->tmpAllTarn.size(), 2u);
  int start = game.head().tmpCanShow;
  int j3 = go->firstOffset(), j4 = go->laterOffset();
  auto box = [&](size_t k) { return go->tmpAllTarn[k]->getComponent<TrainBox>(); };
  EXPECT_EQ(box(0)->TmpMyWoodsGo->slotId(), start - j3);
  EXPECT_EQ(box(1)->TmpMyWoodsGo->slotId(), start - j3 - j4);
  // Six slots past the start are enough for the head to pull both carriages along; the run then
  // gives them time to follow.
  game.layPlayer(game.level().PlayToShowTrain.trainCanGoNumber, start + 6);
  game.runSeconds(6);
  for (size_t k = 0; k < 2; ++k) {
    int offset = j3 + static_cast<int>(k) * j4;
    // The upper bound lets a carriage be one slot ahead of its exact offset. The next check is the
    // lower bound: it must have left the slot it started on, so a carriage that never moves fails.
    EXPECT_LE(box(k)->CanShow, game.head().CanShow - offset + 1) << "carriage " << k;
    EXPECT_GT(box(k)->CanShow, start - offset) << "carriage " << k << " moved on";
    // The slot number alone could advance while the object stays behind, so its position is
    // compared with that slot's too.
    EXPECT_LT(engine::distance(box(k)->transform().position(), game.slot(box(k)->CanShow).transform().position()), 1.5f);
  }
  auto* rgo = game.match().tmpFatherAI->getComponent<TrainGoAI>();
  ASSERT_EQ(rgo->tmpAllTarn.size(), 1u);
  // The rival's train has a single carriage, which starts seven slots behind its head.
  EXPECT_EQ(rgo->tmpAllTarn[0]->getComponent<TrainBoxAI>()->TmpMyWoodsGo->slotId(), game.rivalHead().tmpCanShow - 7);
}

// play(true) is a match in which the player does nothing, so the rival's train gets to its finish
// first. The log and the number of screens are looked at again two seconds later, because a loss
// handled once per frame would have piled up by then.
TEST(EndScreens, TheLossScreenOpensAtOnceAndTheLossIsHandledOnce) {
  MatchWorld game(1);
  ASSERT_TRUE(game.enter());
  auto r = game.play(true);
  ASSERT_TRUE(r.lost);
  EXPECT_EQ(count(game.match().matchLog(), "loss"), 1);
  game.runSeconds(2);
  EXPECT_EQ(count(game.match().matchLog(), "loss"), 1);
  EXPECT_EQ(game.world->findObjectsOfType<UIOverLose>().size(), 1u);
  EXPECT_GE(game.rivalHead().CanShow, game.level().tmpAIZhenMuID);
  EXPECT_FALSE(game.head().GoDisAIToShow);
  EXPECT_EQ(GameMain::Ins->tmpS.get(), nullptr);
}

// Follows one win from the hall and back. Object counts and balances are read before enter(), so
// the later differences belong to this match alone.
TEST(EndScreens, AWinPaysWoodThenGoldOnceAdvancesTheLevelAndLeavesNothingOfTheMatch) {
  MatchWorld game(1);
  game.step(5);
  MatchWorld::Counts before = game.counts();
  int gold = HuoAllData::ShowGard(), wood = HuoAllData::ShowWood();
  // Payout rows are indexed by level number minus one: row 0 is level 1, row 4 level 5 and row 20
  // level 21.
  const auto& row = GameMain::Ins->tmpShowGKDiaoLUo.dataArray[0];
  ASSERT_TRUE(game.enter());
  auto r = game.play();
  ASSERT_TRUE(r.won);
  game.step();
  auto* over = game.world->findObjectOfType<UIOver>();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->ShowMoney->text(), std::to_string(row.WinGold));
  EXPECT_EQ(over->ShowWood->text(), std::to_string(row.WinWood));
  // Forgets the calls recorded during the match, so events() below lists what collecting the
  // screen sends.
  game.sdk.clearCalls();
  ASSERT_TRUE(testing_support::collectEndScreen(*game.world));
  over->CanShowAddWin();  // a second press in the same step pays nothing more
  EXPECT_EQ(HuoAllData::ShowWood(), wood + row.WinWood);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + row.WinGold);
  // The level is advanced before the event goes out, which is why gt_end_play below carries lev=2
  // although level 1 was played.
  EXPECT_EQ(HuoAllData::ShowLeves(), 2);
  EXPECT_EQ(GameMain::Ins->tmpLevelConfig->ID, 2);
  // The train speed is held in a second place besides the level, and this copy has to follow when
  // the next level is loaded.
  EXPECT_EQ(AllNumberToLoad::ins->SpeedToTrain, GameMain::Ins->tmpLevelConfig->PlayToShowTrain.trainSpeed);
  EXPECT_EQ(HuoAllData::ShowRenwU19_33(19), 1) << "a match won";
  EXPECT_EQ(game.events(), std::vector<std::string>{"gt_end_play:lev=2"});
  EXPECT_TRUE(GameMain::Ins->One->activeSelf());
  EXPECT_FALSE(GameMain::Ins->tWO->activeSelf());
  // Gives removals and running effects time to finish before the counts are compared with those
  // from before the match.
  game.step(30);
  EXPECT_EQ(game.counts(), before) << "objects, routines, delayed calls and tweens";
  EXPECT_TRUE(AllTreeManager::ins->alltree.empty());
  EXPECT_EQ(AllCanShowWood::ins, nullptr);
}

// A loss pays from the Lost columns of the same row and leaves the stored level alone, so both
// events report level 5. gt_fail follows gt_end_play and is missing after a win.
TEST(EndScreens, ALossOnLevelFivePaysTheLossRowAndKeepsTheLevel) {
  MatchWorld game(5);
  int gold = HuoAllData::ShowGard(), wood = HuoAllData::ShowWood();
  const auto& row = GameMain::Ins->tmpShowGKDiaoLUo.dataArray[4];
  ASSERT_TRUE(game.enter());
  ASSERT_TRUE(game.play(true).lost);
  game.step();
  game.sdk.clearCalls();
  ASSERT_TRUE(testing_support::collectEndScreen(*game.world));
  EXPECT_EQ(HuoAllData::ShowWood(), wood + row.LostWood);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + row.LostGold);
  EXPECT_EQ(HuoAllData::ShowLeves(), 5);
  EXPECT_EQ(game.events(), (std::vector<std::string>{"gt_end_play:lev=5", "gt_fail:lev=5"}));
  EXPECT_EQ(game.world->findObjectOfType<UIOverLose>(), nullptr);
}

// The second constructor argument gives the player the planned abilities, without which level 21
// is lost. After the last level the stored number becomes -1 while the loaded level is number 1,
// so the two must not be taken for the same thing; the event reports the stored -1.
TEST(EndScreens, WinningTheLastLevelStoresMinusOneAndLoadsTheFirstAsset) {
  MatchWorld game(21, true);
  ASSERT_TRUE(game.enter());
  ASSERT_TRUE(game.play().won);
  game.step();
  game.sdk.clearCalls();
  int gold = HuoAllData::ShowGard();
  ASSERT_TRUE(testing_support::collectEndScreen(*game.world));
  EXPECT_EQ(HuoAllData::ShowGard(), gold + GameMain::Ins->tmpShowGKDiaoLUo.dataArray[20].WinGold);
  EXPECT_EQ(HuoAllData::ShowLeves(), -1);
  EXPECT_EQ(GameMain::Ins->tmpLevelConfig->ID, 1);
  EXPECT_EQ(game.events(), std::vector<std::string>{"gt_end_play:lev=-1"});
}

TEST(PlayScreen, LeavingTearsTheMatchDownAndReplayingBuildsAFreshOne) {
  // Level 3 is the lowest level whose play screen shows the Leave button, which the second half
  // presses.
  MatchWorld game(3);
  game.step(5);
  MatchWorld::Counts before = game.counts();
  game.startPlay();
  game.step(2);
  // Taken two steps after play began. The replay is counted at the same point, two steps after its
  // own start, so that the two numbers can be compared.
  MatchWorld::Counts playing = game.counts();
  const std::string screen = "GameScene/Canvas/Main/WindowUI/UIhandPlayer/";
  ASSERT_TRUE(engine::pressButton(*game.world, screen + "Again"));
  ASSERT_TRUE(engine::pressButton(*game.world, screen + "AgainConfirm/Yes"));
  game.step(2);
  // Two steps after the confirmation a new match is already built and counting down, with a single
  // joystick: the old one must have gone with the first match.
  EXPECT_TRUE(game.match().matchBuilt());
  EXPECT_FALSE(game.match().matchStarted());
  EXPECT_TRUE(TimeToGo::ins->counting());
  EXPECT_EQ(game.world->findObjectsOfType<UIRockerPlay>().size(), 1u);
  while (!game.match().matchStarted()) game.step();
  game.step(2);
  EXPECT_EQ(game.counts().objects, playing.objects) << "the replay leaves nothing of the first match";

  game.sdk.clearCalls();
  ASSERT_TRUE(engine::pressButton(*game.world, screen + "Leave"));
  // Leaving is not complete in the step of the press, so a moment passes before the event and the
  // hall are checked.
  game.runSeconds(0.3);
  EXPECT_EQ(game.events(), std::vector<std::string>{"gt_hall:lev=3"});
  EXPECT_EQ(HuoAllData::ShowLeves(), 3);
  EXPECT_TRUE(GameMain::Ins->One->activeSelf());
  game.step(30);
  EXPECT_EQ(game.counts(), before);
}

// The Leave button is hidden on levels 1 and 2 and shown on 3. tmpTwo is there from the start but
// stays disabled until the countdown ends.
TEST(PlayScreen, TheLeaveButtonShowsFromLevelThreeOnAndTheButtonsWaitForTheCountdown) {
  for (int level : {1, 2, 3}) {
    MatchWorld game(level);
    ASSERT_TRUE(game.enter());
    game.step(2);
    auto* screen = GameMain::Ins->tmpS.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tmpOne->gameObject().activeSelf(), level > 2) << "level " << level;
    EXPECT_FALSE(screen->tmpTwo->enabled());
    EXPECT_EQ(screen->LeveTmp->text(), std::to_string(level));
    while (!game.match().matchStarted()) game.step();
    EXPECT_TRUE(screen->tmpTwo->enabled());
  }
}

// The broken template belongs to the rival's track. The log has to name the field at fault, and
// whatever the attempt had set up must be gone again, which the counts from before enter() show.
TEST(LevelBuild, ALevelThatCannotBeBuiltPutsThePlayerBackInTheHallWithNothingLeft) {
  MatchWorld game(1);
  game.step(5);
  MatchWorld::Counts before = game.counts();
  engine::LogCapture log;
  GameMain::Ins->tmpLevelConfig->aIToShowTrain.TarinGoMao = "Prefabs/MiniGame/NoSuchTrack";
  EXPECT_FALSE(game.enter());
  EXPECT_TRUE(log.contains("aIToShowTrain.TarinGoMao"));
  EXPECT_FALSE(game.match().matchBuilt());
  EXPECT_TRUE(GameMain::Ins->One->activeSelf());
  EXPECT_FALSE(GameMain::Ins->tWO->activeSelf());
  game.runSeconds(1);  // the toast that tells the player has slid away
  EXPECT_EQ(game.counts(), before);
}

// Neither 42 nor 0 is the id of a row. The match still starts, with a log line and the first row
// in place of the missing one.
TEST(LevelBuild, AnUnknownSkinFallsBackToTheFirstRow) {
  MatchWorld game(1);
  HuoAllData::ChangeTarinID(42);
  HuoAllData::ChangePlayerID(0);
  engine::LogCapture log;
  ASSERT_TRUE(game.enter());
  EXPECT_TRUE(log.contains("first skin stands in"));
  game.step(2);
  EXPECT_EQ(game.player().gameObject().name(), "Player_1");
}

// Two separate worlds play level 4 with nothing shared between them but the code, so any
// dependence on something outside the seed shows up as a difference between the logs.
TEST(Determinism, TheSameSeedPlaysTheSameMatch) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    MatchWorld game(4, true);
    ASSERT_TRUE(game.enter());
    auto r = game.play();
    ASSERT_TRUE(r.won);
    // The log is kept outside the loop because the world it came from is destroyed at the end of
    // each pass.
    log = r.log;
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Two empty logs would be equal as well; this makes sure that a match with planks in it was
  // compared.
  EXPECT_GT(count(logs[0], "plank 1 10"), 0);
}

}  // namespace

namespace {

TEST(Trains, AFinishOnTheStartSlotGivesFullProgressRatherThanADivisionByZero) {
  MatchWorld game(1);
  // The build refuses such a level; a finish moved onto the start slot under a built match
  // still gives no division by zero.
  ASSERT_TRUE(game.enter());
  // The start slot is trainCanGoNumber - 1. With 10 slots laid in advance, both start and finish
  // would be slot 9, and the distance that progress is divided by would be 0. The rival's finish
  // is not touched, so its progress still begins at 0.
  GameMain::Ins->tmpLevelConfig->tmpplayerZhenMuID = GameMain::Ins->tmpLevelConfig->PlayToShowTrain.trainCanGoNumber - 1;
  while (!game.match().matchStarted()) game.step();
  game.step(3);
  EXPECT_FLOAT_EQ(GameMain::Ins->CanShowPlayering, 1.0f);
  EXPECT_FLOAT_EQ(GameMain::Ins->CanShowPlayeringAI, 0.0f);
}

// A cut segment shakes, sinks and then flies to the piece that stands for it in the player's bag.
// Here that piece is gone before the flight begins, so the segment has no target and has to remove
// itself.
TEST(Trees, ASegmentWhosePieceWasLaidDuringItsShakeVanishes) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  NewTreeData* tree = nullptr;
  for (auto& ref : AllTreeManager::ins->alltree)
    if (ref && ref->ID2 == 2) tree = ref.get();
  ASSERT_NE(tree, nullptr);
  // Held as an ObjectRef because the object is destroyed during the test; the reference then tests
  // false, which the last check relies on.
  engine::ObjectRef segment = tree->CanGoDis.back();  // the first to be cut
  ASSERT_NE(segment->getComponent<NewWoodData>()->MeID, 4);
  game.player().transform().setPosition(tree->transform().position() + engine::Vec3{1, 0, 0});
  game.player().OnJoyStickEnd();
  while (game.player().carriedWood() == 0) game.step();
  // The unit is laid at once, before the segment's shake has ended.
  game.player().getComponent<PlayData>()->WoodNumber = 0;
  // The bag is updated after WoodNumber has been set to 0, so that it takes away the piece the
  // segment was heading for.
  WoodBagPlayer::ins->DisWoodCanShow();
  // 0.45 s lies between the two outcomes: a segment that vanishes is gone after 0.35 s, while one
  // that flew would still exist until 0.65 s.
  game.runSeconds(0.45);  // shake and sink take 0.35 s; a flight would take 0.3 s more
  EXPECT_FALSE(segment) << "the segment went instead of flying to no piece";
}

}  // namespace

#include "hall/AllRoomMain.h"
#include "hall/HallScene.h"

namespace {

// The hall lives in the same world as the match, so its cooldown routine can still be running when
// a win is collected.
TEST(EndScreens, AWinEndsARunningPromotionCooldownOfTheHall) {
  MatchWorld game(1);
  AllRoomMain& hall = buildHallScene(*game.world);
  game.step();
  hall.CantIME();
  // Both checks guard the test itself: without a cooldown that really runs, the end state below
  // would prove nothing.
  ASSERT_GT(hall.TotalTime, 0);
  ASSERT_TRUE(hall.isRunning(hall.TMPcANpLAYING));
  ASSERT_TRUE(game.enter());
  ASSERT_TRUE(game.play().won);
  game.step();
  ASSERT_TRUE(testing_support::collectEndScreen(*game.world));
  // -3 is the value the win leaves behind. The routine has to be stopped as well, or it could go
  // on changing the number.
  EXPECT_EQ(hall.TotalTime, -3);
  EXPECT_FALSE(hall.isRunning(hall.TMPcANpLAYING));
}

}  // namespace
