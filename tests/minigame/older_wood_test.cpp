// The older tree and its wood piles, placed into a running match from their templates.
#include <gtest/gtest.h>

#include "minigame/MatchCommon.h"
#include "minigame/OlderWood.h"
#include "minigame/older_world.h"

namespace {

// A match in play on level 3, entered before any tree is placed, so the old trees join a world
// that is already running.
struct WoodWorld : OlderWorld {
  WoodWorld() : OlderWorld(3) {
    startPlay();
    rival().CanGo = true;  // the rival stays where it is
  }
  // The log count is set before the step, so the tree's first frame already sees it. The returned
  // reference is good only until the tree is felled; a test that looks later keeps an ObjectRef.
  treeData& placeTree(engine::Vec3 at, int logs = 3) {
    engine::GameObject* tree = engine::instantiate("Prefabs/MiniGame/OldTree");
    tree->transform().setPosition(at);
    auto* t = tree->getComponent<treeData>();
    t->CanShowMEWood = logs;
    step();
    return *t;
  }
  // Measured from where the player stands at the time of the call, so it gives another point once
  // the player has moved.
  engine::Vec3 away() { return player().transform().position() + engine::Vec3{0, 0, 12}; }
  int carried() { return player().getComponent<PlayData>()->WoodNumber; }
};

}  // namespace

TEST(OlderWood, ThePlayerChopsALooseStackAndTakesItAllOnce) {
  WoodWorld w;
  treeData& tree = w.placeTree(w.away());
  // An ObjectRef turns false when its object is destroyed, which lets the test ask about the tree
  // after it has gone.
  engine::ObjectRef treeRef = &tree.gameObject();
  // Read now because the tree, and MyWood with it, can no longer be reached once the last log has
  // fallen.
  engine::Vec3 base = tree.MyWood->transform().position();
  // The first argument is the side that chops: 1 for the player, 2 for the rival. The pile carries
  // the same number in myForHow.
  tree.CanGoShowMe(1, &w.player().gameObject());
  w.runSeconds(0.6);
  // The first log is the loose pile, three along from the tree's own pile.
  engine::GameObject* pile = tree.CanAllWood.get();
  ASSERT_NE(pile, nullptr);
  auto* data = pile->getComponent<WoodData>();
  EXPECT_TRUE(data->CanInsss);
  EXPECT_EQ(data->myForHow, 1);
  EXPECT_NEAR(engine::distance(pile->transform().position(), base + engine::Vec3{3, 0, 0}), 0, 1e-3);
  w.runSeconds(1.2);
  EXPECT_FALSE(treeRef) << "the tree goes with its last log";
  ASSERT_EQ(data->myWoodNumber, 3);
  // The pile itself is the first of the three logs, so the list holds the other two, stacked 0.45
  // and 0.9 above it.
  ASSERT_EQ(data->tmpALLcANshOWwooD.size(), 2u);
  engine::Vec3 p = pile->transform().position();
  EXPECT_NEAR(data->tmpALLcANshOWwooD[0]->transform().position().y - p.y, 0.45f, 1e-3);
  EXPECT_NEAR(data->tmpALLcANshOWwooD[1]->transform().position().y - p.y, 0.9f, 1e-3);
  EXPECT_TRUE(minigame::findTagged(*w.world, minigame::kTagOldWood)) << "the logs' holder";

  // The rival's touch takes nothing; the player's takes all three, once.
  engine::ObjectRef pileRef = pile;
  int rivals = w.rival().getComponent<AIData>()->WoodNumber;
  w.rival().transform().setPosition(p);
  w.step(2);
  EXPECT_EQ(w.rival().getComponent<AIData>()->WoodNumber, rivals);
  EXPECT_TRUE(pileRef);
  // The rival leaves before the player arrives, so the pile's disappearance can only be the
  // player's doing.
  w.rival().transform().setPosition(w.away() + engine::Vec3{-20, 0, 0});
  int before = w.carried();
  w.player().transform().setPosition(p);
  w.step(3);
  EXPECT_EQ(w.carried(), before + 3);
  EXPECT_FALSE(pileRef);
}

TEST(OlderWood, TheRivalFellsTheTreeInOneGoAndItsPileIsTheRivals) {
  WoodWorld w;
  treeData& tree = w.placeTree(w.away(), 10);
  EXPECT_FLOAT_EQ(tree.CanDIsMeTime, 9.8f);
  engine::ObjectRef treeRef = &tree.gameObject();
  // For the rival the tree's own pile is used. It is held separately because it outlives the tree.
  engine::ObjectRef pile = tree.MyWood;
  tree.CanGoShowMe(2, &w.rival().gameObject());
  // Ten logs take 9.8 seconds: at 9.7 the tree still stands, and at 9.9 it is gone.
  w.runSeconds(9.7);
  EXPECT_TRUE(treeRef);
  w.runSeconds(0.2);
  EXPECT_FALSE(treeRef);
  ASSERT_TRUE(pile);
  EXPECT_EQ(pile->transform().localScale(), (engine::Vec3{1, 1, 1}));
  auto* data = pile->getComponent<WoodData>();
  EXPECT_EQ(data->myForHow, 2);
  EXPECT_EQ(data->myWoodNumber, 10);
  // The player cannot take it; the rival can.
  int before = w.carried();
  w.player().transform().setPosition(pile->transform().position());
  w.step(2);
  EXPECT_EQ(w.carried(), before);
  w.player().transform().setPosition(w.away() + engine::Vec3{20, 0, 0});
  int rivals = w.rival().getComponent<AIData>()->WoodNumber;
  w.rival().transform().setPosition(pile->transform().position());
  w.step(2);
  EXPECT_EQ(w.rival().getComponent<AIData>()->WoodNumber, rivals + 10);
  // Further frames with the rival still on the spot, where a pile that paid out again would raise
  // the count.
  w.step(5);
  EXPECT_EQ(w.rival().getComponent<AIData>()->WoodNumber, rivals + 10) << "given once";
}

TEST(OlderWood, APileCountsInFullPastWhatTheBackpackShowsAndTheTeardownTakesTheLooseWood) {
  WoodWorld w;
  // Starting at 100, the three logs carry the count past the 101 that the backpack shows, so the
  // two numbers part.
  w.giveWood(100);
  treeData& tree = w.placeTree(w.away(), 3);
  tree.CanGoShowMe(1, &w.player().gameObject());
  w.runSeconds(1.8);
  engine::GameObject* loose = nullptr;
  // The tree has gone with its last log by now, so the loose pile is looked up in the world by its
  // CanInsss flag.
  for (WoodData* d : w.world->findObjectsOfType<WoodData>())
    if (d->CanInsss) loose = &d->gameObject();
  ASSERT_NE(loose, nullptr);
  w.player().transform().setPosition(loose->transform().position());
  w.step(3);
  EXPECT_EQ(w.carried(), 103);
  EXPECT_EQ(WoodBagPlayer::ins->tmpListDown, 101) << "the backpack shows what it can";

  // Logs left lying go with the match.
  treeData& next = w.placeTree(w.away() + engine::Vec3{4, 0, 0}, 2);
  next.CanGoShowMe(1, &w.player().gameObject());
  w.runSeconds(1.2);
  // The reference is taken while the match still runs; after the teardown it tells whether that
  // very holder was destroyed.
  engine::ObjectRef holder = minigame::findTagged(*w.world, minigame::kTagOldWood);
  ASSERT_TRUE(holder);
  w.match().TearDownMatch(true);
  w.step(2);
  EXPECT_FALSE(holder);
}
