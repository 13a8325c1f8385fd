// The rival's decisions when its plans go stale, the effects and timers on both characters, and
// the backpacks, on the first shipped level.
#include <gtest/gtest.h>

#include "minigame/Backpacks.h"
#include "minigame/Cameras.h"
#include "minigame/Props.h"
#include "minigame/match_world.h"

namespace {

// True at any stage of the rival's work, from having a goal to chopping. The tests ask for this
// rather than for one stage, since the stage reached after a given wait can vary.
bool busy(AIGoScript& r) { return r.CanGetV3 || r.CanGoMeFlow || !r.tmpALLCanDis.empty() || r.CanGo2; }

TEST(Rival, AChosenTreeGoneBeforeItArrivesOrWhileItChopsLeadsToANewChoice) {
  MatchWorld game(1);
  game.startPlay();
  game.step();
  NewTreeData* first = game.rival().tmpCanShow.get();
  ASSERT_NE(first, nullptr);
  // ID2 tells which half a tree stands on: 1 is the rival's, 2 the player's.
  EXPECT_EQ(first->ID2, 1) << "the rival chooses on its own half";
  int choices = game.rival().choices;
  // From here on first is only compared as an address; the tree behind it is gone and must not be
  // dereferenced.
  game.world->destroy(&first->gameObject());
  game.step(2);
  NewTreeData* next = game.rival().tmpCanShow.get();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  EXPECT_GT(game.rival().choices, choices);
  EXPECT_TRUE(busy(game.rival()));
}

TEST(Rival, WithItsHalfFelledItGoesForTheNearestTreeAnywhere) {
  MatchWorld game(1);
  game.startPlay();
  // Entries of alltree can be empty references, hence the check before ID2 is read. With every
  // tree of half 1 gone, the choice has to come from half 2.
  for (auto& ref : AllTreeManager::ins->alltree)
    if (NewTreeData* t = ref.get(); t && t->ID2 == 1) game.world->destroy(&t->gameObject());
  game.step(2);
  NewTreeData* chosen = game.rival().tmpCanShow.get();
  ASSERT_NE(chosen, nullptr) << "never a rival standing for the rest of the match";
  EXPECT_EQ(chosen->ID2, 2);
}

TEST(Rival, AStunThatEndsAfterItsTreesFellSendsItBackToWork) {
  MatchWorld game(1);
  game.startPlay();
  while (game.rival().tmpALLCanDis.empty()) game.step();
  game.rival().getComponent<AIDao_D>()->WuYun_D();  // a cloud strike while chopping
  EXPECT_FALSE(game.rival().getComponent<FSMAI>()->CanGoWood);
  // Walks over a copy, because the rival may change its own list while the trees are being
  // destroyed.
  for (auto& t : std::vector<engine::Ref<NewTreeData>>(game.rival().tmpALLCanDis))
    if (t) game.world->destroy(&t->gameObject());
  game.step(2);
  EXPECT_TRUE(game.rival().tmpALLCanDis.empty());
  // Waits past the end of the stun. Its trees fell while it was down, so it has to make a new
  // choice instead of resuming the old one.
  game.runSeconds(1.2);
  EXPECT_TRUE(busy(game.rival()));
}

TEST(Rival, ABombWhileChoppingEmptiesItsWoodAndItCarriesOnAfterTheStun) {
  MatchWorld game(1);
  game.startPlay();
  while (game.rival().carriedWood() < 1) game.step();
  game.rival().getComponent<AIDao_D>()->zhadan_D();
  // The rival's count and its backpack's count are kept separately, and the bomb has to bring both
  // to zero.
  EXPECT_EQ(game.rival().carriedWood(), 0);
  EXPECT_EQ(AiWoodBag::ins->tmpListDown, 0);
  game.runSeconds(2);
  EXPECT_TRUE(busy(game.rival()));
}

TEST(Rival, EachMatchStartsFromItsOwnReachWhateverAKnifeLeftBehind) {
  MatchWorld game(1);
  game.startPlay();
  // The knife writes its reach into the shared AllTreeManager, which the next match uses too. The
  // second startPlay must therefore set the rival's own aiTreeFlow again.
  game.rival().getComponent<AIDao_D>()->Dao_D();
  EXPECT_EQ(AllTreeManager::ins->aiTreeAllCanShow, 4);  // the knife's 4.0, truncated
  LoadAllGameJevt::ins->TearDownMatch(false);
  game.step();
  game.startPlay();
  EXPECT_EQ(AllTreeManager::ins->aiTreeAllCanShow, game.rival().getComponent<AIDao_D>()->aiTreeFlow);
}

TEST(Player, ARangeUpgradeBoughtBetweenMatchesCountsInTheNextMatch) {
  MatchWorld game(1);
  game.startPlay();
  float before = AllTreeManager::ins->TreeAllCanShow;
  LoadAllGameJevt::ins->TearDownMatch(false);
  // The level changes while no match is running, so only the next startPlay can pick up the new
  // range, entry 4 of the table.
  HuoAllData::ChangeTreeLevel(4);
  game.step();
  game.startPlay();
  EXPECT_GT(AllTreeManager::ins->TreeAllCanShow, before);
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, GameMain::Ins->tmpDaoJuConfig.kanshufanwei.TMPLEVEs[4]);
}

TEST(Player, OverlappingStunsKeepTheCharacterDownUntilTheLatestEnds) {
  MatchWorld game(1);
  game.startPlay();
  PlayerDao_D& dao = *game.player().getComponent<PlayerDao_D>();
  dao.WuYun_D();  // 1.0 s
  game.runSeconds(0.5);
  // The first stun ends at 1.0 s and this one at 0.5 + 1.5 = 2.0 s. The checks fall at 1.2 s, when
  // only the first is over, and at 2.2 s, when both are.
  dao.BangGet_D({0, 0, 2});  // 1.5 s more
  game.runSeconds(0.7);
  EXPECT_FALSE(game.player().CanShow) << "the first stun's end must not free the character";
  game.runSeconds(1.0);
  EXPECT_TRUE(game.player().CanShow);
}

TEST(Player, AKnockBackStaysWhereTheCameraFollowsItInsideTheCameraBox) {
  MatchWorld game(1);
  game.startPlay();
  // A push far larger than the field, so that the limit and not the push decides where the
  // character ends up.
  game.player().getComponent<PlayerDao_D>()->BangGet_D({-100, 0, -100});
  game.runSeconds(0.5);
  engine::Vec3 p = game.player().transform().position();
  EXPECT_LT(p.x, 115.0f);
  // The camera, its follow offset behind the character, is inside its box and still follows.
  engine::Vec3 cam = p - minigame::gameCamera()->getComponent<CamerGoPlay>()->offset;
  // clamp leaves a point inside the box unchanged, so equal x and z show that the camera's place
  // is inside it.
  engine::Vec3 held = CameraLoadBox::ins->clamp(cam);
  EXPECT_NEAR(cam.x, held.x, 1e-3);
  EXPECT_NEAR(cam.z, held.z, 1e-3);
  EXPECT_NEAR(minigame::gameCamera()->transform().position().x, cam.x, 1e-3);
  EXPECT_NEAR(minigame::gameCamera()->transform().position().z, cam.z, 1e-3);
}

TEST(Player, AToolTimerTakesAwayOnlyTheToolItWasStartedFor) {
  MatchWorld game(1);
  game.startPlay();
  PlayerDao_D& dao = *game.player().getComponent<PlayerDao_D>();
  dao.Dao_D();  // knife for 4 s at level 0
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, 3.0f);
  game.runSeconds(1);
  // The stick comes at 1 s. The knife's 4 s timer runs out during the next wait, which ends at 4.2
  // s, with the stick 3.2 s old; a second later the stick's own time is up.
  dao.Bang_D();  // a stick drops the knife and restores the range at once
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, AllTreeManager::playerRange());
  EXPECT_FALSE(dao.tmpCanShowsDao);
  // Kept to tell that the same stick is still held afterwards, not a new one in its place.
  engine::ObjectRef stick = dao.tmpCanShowsBangZi;
  game.runSeconds(3.2);  // the knife's timer ends
  EXPECT_TRUE(stick) << "the stick stays";
  EXPECT_TRUE(dao.tmpCanShowsBangZi == stick);
  game.runSeconds(1);
  EXPECT_FALSE(dao.tmpCanShowsBangZi) << "its own timer takes it";
}

TEST(Player, ReleasingTheStickChopsEveryFreeTreeInRangeAndLeavesTheRivalsTrees) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  NewTreeData* near = nullptr;
  for (auto& ref : AllTreeManager::ins->alltree)
    if (ref && ref->ID2 == 2) {
      near = ref.get();
      break;
    }
  ASSERT_NE(near, nullptr);
  // Marks the tree as taken by the rival, which sets its ID to 2. The character stands one unit
  // from it, so only that mark can make the release pass it over.
  near->CanGoDisMe(2);  // the rival chops it
  game.player().transform().setPosition(near->transform().position() + engine::Vec3{1, 0, 0});
  game.player().OnJoyStickEnd();
  EXPECT_TRUE(game.player().tmpALLCanDis.empty());
  EXPECT_EQ(near->ID, 2);
  // Frees the tree again. The same release from the same spot now picks it up, as the only free
  // tree in range.
  near->CanGoNoDisMe();
  game.player().OnJoyStickEnd();
  ASSERT_EQ(game.player().tmpALLCanDis.size(), 1u);
  EXPECT_EQ(game.player().getComponent<FSMplayer>()->state(), MyAnimationZhu::famu);
  int segments = near->CanShowMEWood;
  float period = near->tmpQsssTime;
  // Each segment takes one period and yields one piece of wood. With 3 segments of 0.5 s this
  // would wait 1.7 s, the last 0.2 s being slack.
  game.runSeconds(period * segments + 0.2);
  EXPECT_EQ(game.player().carriedWood(), segments);
  EXPECT_TRUE(game.player().tmpALLCanDis.empty());
  EXPECT_EQ(game.player().getComponent<FSMplayer>()->state(), MyAnimationZhu::daiji);
}

TEST(Backpack, ShowsOnePiecePerUnitUpToItsCap) {
  MatchWorld game(1);
  game.startPlay();
  WoodBagPlayer& bag = *WoodBagPlayer::ins;
  auto shown = [](WoodBagBase& b) {
    int n = 0;
    for (auto& p : b.allBagWood) n += p->activeSelf() ? 1 : 0;
    return n;
  };
  ASSERT_GE(bag.allBagWood.size(), 101u);
  // The count goes on to 150 while only 101 pieces show. Taking 49 brings it to 101 with no
  // visible change, and the next one taken is the first to hide a piece.
  for (int i = 0; i < 150; ++i) bag.AddIntCanShows();
  EXPECT_EQ(shown(bag), 101);
  for (int i = 0; i < 49; ++i) bag.DisWoodCanShow();
  EXPECT_EQ(bag.CanShow, 101);
  EXPECT_EQ(shown(bag), 101);
  bag.DisWoodCanShow();
  EXPECT_EQ(shown(bag), 100);
  bag.DisWoodAll();
  EXPECT_EQ(shown(bag), 0);
  EXPECT_EQ(bag.CanShow, 0);
  bag.DisWoodCanShow();  // nothing to take from an empty backpack
  EXPECT_EQ(bag.CanShow, 0);
  AiWoodBag& rival = *AiWoodBag::ins;
  // The rival's backpack has a cap of its own, 102 pieces, which 110 additions pass.
  for (int i = 0; i < 110; ++i) rival.AddIntCanShows();
  EXPECT_EQ(shown(rival), 102);
}

}  // namespace

namespace {

// Sets a bomb off at once at a place, as the bomb does when its fuse ends.
void blastAt(MatchWorld& game, engine::Vec3 at) {
  HuoAllData::ChangeBoolLevel(1);
  game.match().LoadAllDaoJu(1, AllDaoJu::zhuadan, at);
  // The bomb just loaded is the last entry of allLoad, so it is fetched before anything else can
  // be loaded.
  engine::GameObject* bomb = game.match().allLoad.back().get();
  game.step();
  bomb->getComponent<ZhaDan_D>()->CanGopLAYERiNG();
  // One more frame lets the destroyed trees disappear, so callers can test their references
  // straight after the call.
  game.step();
}

}  // namespace

TEST(Characters, ABlastThatTakesTheTreesBeingChopped) {
  MatchWorld game(3);
  game.startPlay();
  // The blast radius for bomb level 1, the level blastAt sets. Both bombs are placed by it.
  float radius = GameMain::Ins->tmpDaoJuConfig.zhadan.CanDis[1];
  // The player, chopping, keeps its chop until it walks again.
  {
    game.rival().CanGo = true;
    NewTreeData* tree = nullptr;
    // There is no break, so this ends with the last tree of the player's half.
    for (auto& ref : AllTreeManager::ins->alltree)
      if (ref && ref->ID2 == 2) tree = ref.get();
    ASSERT_NE(tree, nullptr);
    engine::Vec3 at = tree->transform().position();
    // The character stands 0.3 inside its reach on one side of the tree, and the bomb lands 0.9 of
    // the radius away on the other. With reach 2 and radius 3, say, the tree is 2.7 from the blast
    // and the character 4.4.
    game.player().transform().setPosition(at - engine::Vec3{AllTreeManager::ins->TreeAllCanShow - 0.3f, 0, 0});
    game.player().OnJoyStickEnd();
    game.step(2);
    ASSERT_EQ(game.player().getComponent<FSMplayer>()->state(), MyAnimationZhu::famu);
    engine::ObjectRef gone = &tree->gameObject();
    blastAt(game, at + engine::Vec3{radius * 0.9f, 0, 0});
    ASSERT_FALSE(gone);
    game.step(10);
    EXPECT_EQ(game.player().getComponent<FSMplayer>()->state(), MyAnimationZhu::famu);
    EXPECT_TRUE(game.player().tmpALLCanDis.empty());
  }
  // The rival, chopping, does not stand chopping nothing for the rest of the race: it goes for
  // another tree.
  {
    // Lets the rival work again after the first part held it still; the player is then moved away
    // from it.
    game.rival().CanGo = false;
    game.player().transform().setPosition({40, 0, 0});
    // Allows 20 s for the rival to reach a tree and begin chopping.
    for (int f = 0; f < 60 * 20 && game.rival().tmpALLCanDis.empty(); ++f) game.step();
    ASSERT_FALSE(game.rival().tmpALLCanDis.empty()) << "the rival chops";
    NewTreeData* tree = game.rival().tmpALLCanDis.front().get();
    // The direction from the rival through the tree, flattened to the ground. The bomb goes beyond
    // the tree along it, so the blast reaches the tree but not the rival, which would otherwise be
    // stunned and choose again for that reason.
    engine::Vec3 away = tree->transform().position() - game.rival().transform().position();
    away.y = 0;
    engine::ObjectRef gone = &tree->gameObject();
    int choices = game.rival().choices;
    blastAt(game, tree->transform().position() + away.normalized() * (radius * 0.9f));
    ASSERT_FALSE(gone);
    ASSERT_FALSE(game.rival().getComponent<AIDao_D>()->stunned()) << "the blast is clear of the rival";
    game.runSeconds(1);
    EXPECT_GT(game.rival().choices, choices);
    EXPECT_TRUE(busy(game.rival()));
  }
}
