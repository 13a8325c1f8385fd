// The five props in a match with the scripted player and the rival: who drops them, who can pick
// them up, what they do to the other side and for how long, and what is left after the match.
#include <gtest/gtest.h>

#include <functional>

#include "engine/collider.h"
#include "minigame/Cameras.h"
#include "minigame/Props.h"
#include "minigame/older_world.h"

namespace {

const DaoJuConfig& props() { return GameMain::Ins->tmpDaoJuConfig; }

void setPropLevels(int level) {
  HuoAllData::ChangeWuYunLevel(level);
  HuoAllData::ChangeYanWuLevel(level);
  HuoAllData::ChangeDaoLevel(level);
  HuoAllData::ChangeMuBangLevel(level);
  HuoAllData::ChangeBoolLevel(level);
}

int count(const std::vector<std::string>& log, const std::string& what) {
  int n = 0;
  for (const auto& line : log)
    if (line.size() > what.size() && line.compare(line.size() - what.size(), what.size(), what) == 0) ++n;
  return n;
}

struct PropWorld : OlderWorld {
  explicit PropWorld(int level = 3, bool planned = false) : OlderWorld(level, planned) {}
  // A prop dropped by a tree the side felled, at a place.
  engine::GameObject* drop(int side, AllDaoJu kind, engine::Vec3 at) {
    size_t before = match().allLoad.size() + AllDaoJuToAI::Ins->AllDaoJuToAi.size();
    match().LoadAllDaoJu(side, kind, at);
    auto& list = side == 1 ? match().allLoad : AllDaoJuToAI::Ins->AllDaoJuToAi;
    if (match().allLoad.size() + AllDaoJuToAI::Ins->AllDaoJuToAi.size() == before) return nullptr;
    return list.back().get();
  }
  engine::Vec3 playerAt() { return player().transform().position(); }
  engine::Vec3 rivalAt() { return rival().transform().position(); }
  // Keeps the rival where it is (it would walk off to its trees).
  void holdRival() { rival().CanGo = true; }
};

}  // namespace

TEST(Props, FelledTreesDropPropsForBothSidesOnlyOnceUnlocked) {
  // The first level has no prop trees; later ones do.
  {
    PropWorld w(1);
    ASSERT_TRUE(w.enter());
    for (NewTreeData* t : w.world->findObjectsOfType<NewTreeData>()) EXPECT_FALSE(t->DaoJuKaiQi);
  }
  for (int level : {0, 2}) {
    PropWorld w(8, true);
    setPropLevels(level);
    ASSERT_TRUE(w.enter());
    int flagged = 0;
    for (NewTreeData* t : w.world->findObjectsOfType<NewTreeData>()) flagged += t->DaoJuKaiQi;
    EXPECT_GE(flagged, 4);
    auto r = w.play();
    ASSERT_TRUE(r.won || r.lost);
    int mine = 0, theirs = 0;
    for (int k = 0; k < 5; ++k) {
      mine += count(r.log, "prop 1 " + std::to_string(k));
      theirs += count(r.log, "prop 2 " + std::to_string(k));
    }
    if (level == 0) {
      EXPECT_EQ(mine + theirs, 0);
    } else {
      EXPECT_GT(mine, 0) << "the player felled prop trees";
      EXPECT_GT(theirs, 0) << "the rival felled prop trees";
    }
  }
}

TEST(Props, OnlyTheOwnerPicksAPropUpAndTheRivalsPropsChaseIt) {
  PropWorld w;
  setPropLevels(1);
  w.startPlay();
  w.holdRival();
  // The rival's knife dropped at the player's feet: the player cannot take it.
  engine::Vec3 here = w.playerAt();
  engine::GameObject* theirs = w.drop(2, AllDaoJu::Dao, here);
  ASSERT_NE(theirs, nullptr);
  engine::ObjectRef theirsRef = theirs;
  w.runSeconds(0.2);
  EXPECT_FALSE(theirs->getComponent<Dao_D>()->touchable()) << "still bouncing";
  EXPECT_EQ(PlayerDao_D::Ins->tmpCanShowsDao.get(), nullptr);
  // It heads for the rival, and the rival's touch arms it.
  w.runSeconds(3);
  EXPECT_FALSE(theirsRef) << "picked up";
  ASSERT_NE(AIDao_D::Ins->tmpCanShowsDao.get(), nullptr);
  EXPECT_EQ(AllTreeManager::ins->aiTreeAllCanShow, static_cast<int>(props().Dao_D.tmpGoTreeCanShowssAI));
  EXPECT_EQ(PlayerDao_D::Ins->tmpCanShowsDao.get(), nullptr);

  // The player's own knife: taken after its bounce; the knife in hand is no pickup.
  engine::GameObject* mine = w.drop(1, AllDaoJu::Dao, here);
  ASSERT_NE(mine, nullptr);
  w.runSeconds(0.7);
  engine::GameObject* held = PlayerDao_D::Ins->tmpCanShowsDao.get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->getComponentInChildren<PropPickup>(true), nullptr);
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, std::trunc(props().Dao_D.tmpGoTreeCanShowss[1]));
  // It goes after the knife time of the player's level, and the range is the ability's again.
  w.runSeconds(props().Dao_D.TimeToPlay[1] + 0.2);
  EXPECT_EQ(PlayerDao_D::Ins->tmpCanShowsDao.get(), nullptr);
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, AllTreeManager::playerRange());
}

TEST(Props, SmokeAndCloudHitTheOtherSideForTheirLevelsDuration) {
  PropWorld w;
  setPropLevels(2);
  w.startPlay();
  w.holdRival();
  // The player's smoke bomb: the rival's smoke and the inset camera, for TimeToPlay[2].
  engine::ObjectRef smoke = w.drop(1, AllDaoJu::Wu, w.playerAt());
  ASSERT_TRUE(smoke);
  w.runSeconds(0.55);  // it is taken as its bounce ends, half a second after the drop
  EXPECT_FALSE(smoke) << "picked up";
  ASSERT_TRUE(AIDao_D::Ins->YanWuTe->activeSelf());
  EXPECT_TRUE(ShowAiCamera::ins->TmpMe->enabled()) << "the rival's inset camera";
  w.runSeconds(props().yanwudan.TimeToPlay[2] - 0.2);
  EXPECT_TRUE(AIDao_D::Ins->YanWuTe->activeSelf());
  w.runSeconds(0.4);
  EXPECT_FALSE(AIDao_D::Ins->YanWuTe->activeSelf());

  // The player's cloud: CanDis[2] strikes on the rival, one every TimeToDown[2] s, then it goes.
  engine::GameObject* cloud = w.drop(1, AllDaoJu::WuYun, w.playerAt());
  ASSERT_NE(cloud, nullptr);
  engine::ObjectRef cloudRef = cloud;
  auto* sun = cloud->getComponentInChildren<WuYunSun_D>(true);
  w.runSeconds(0.6);
  ASSERT_TRUE(cloud->getComponent<WuYu_D>()->CanFlow);
  int strikes = props().WuYun.CanDis[2];
  float period = props().WuYun.TimeToDown[2];
  w.runSeconds(period + 0.05);
  EXPECT_EQ(sun->strikesDealt, 1);
  EXPECT_TRUE(AIDao_D::Ins->stunned());
  EXPECT_NEAR(engine::distance(cloud->transform().position(), w.rivalAt()), 0, 1e-3) << "it follows its victim";
  w.runSeconds(period * (strikes - 1));
  EXPECT_EQ(sun->strikesDealt, strikes);
  w.runSeconds(period + 0.5);
  EXPECT_FALSE(cloudRef) << "gone one period after the last strike and its shrink";
}

TEST(Props, TheBombGoesOffOnItsFuseWhereverItWasThrownAndANoSecondFuseAtOnce) {
  PropWorld w;
  setPropLevels(1);
  w.startPlay();
  w.holdRival();
  int fuse = props().zhadan.TimeToPlay[1];
  float radius = props().zhadan.CanDis[1];
  ASSERT_GT(fuse, 1);
  // The player's bomb at the player's feet: the player's touch lights it and throws it at the
  // rival, which it homes in on from above.
  engine::GameObject* bomb = w.drop(1, AllDaoJu::zhuadan, w.playerAt());
  ASSERT_NE(bomb, nullptr);
  engine::ObjectRef bombRef = bomb;
  auto* z = bomb->getComponent<ZhaDan_D>();
  float before = engine::distance(bomb->transform().position(), w.rivalAt());
  w.runSeconds(0.6);
  ASSERT_GE(z->tmpQsss, 1);
  EXPECT_TRUE(z->CanFlow) << "thrown at the rival";
  w.runSeconds(1);
  EXPECT_LT(engine::distance(bomb->transform().position(), w.rivalAt()), before);
  w.runSeconds(fuse - 1.2);
  EXPECT_FALSE(z->exploded);
  w.runSeconds(0.3);
  EXPECT_TRUE(z->exploded);
  EXPECT_FALSE(bomb->getComponent<engine::SphereCollider>()->enabled());
  w.runSeconds(1.1);
  EXPECT_FALSE(bombRef);

  // Trees within the radius go, without props or fragments; a tree at the radius stays.
  auto trees = w.world->findObjectsOfType<NewTreeData>();
  ASSERT_GE(trees.size(), 2u);
  engine::Vec3 at = trees[0]->transform().position();
  trees[1]->transform().setPosition(at + engine::Vec3{radius, 0, 0});
  engine::ObjectRef near = &trees[0]->gameObject(), edge = &trees[1]->gameObject();
  GameMain::Ins->tmpDaoJuConfig.zhadan.TimeToPlay.assign(11, 0);  // a fuse of no seconds
  engine::GameObject* now = w.drop(1, AllDaoJu::zhuadan, at + engine::Vec3{0, 0.3f, 0});
  ASSERT_NE(now, nullptr);
  w.runSeconds(0.6);  // its first contact (the tree) sets it off at once
  EXPECT_TRUE(now->getComponent<ZhaDan_D>()->exploded);
  w.step();
  EXPECT_FALSE(near);
  EXPECT_TRUE(edge);
  EXPECT_EQ(count(w.match().matchLog(), "prop 1 0") + count(w.match().matchLog(), "fragment 1"), 0);
}

TEST(Props, AStickInTheHandKnocksTheOtherSideAndOverlappingToolsReplaceEachOther) {
  PropWorld w;
  setPropLevels(3);
  w.startPlay();
  w.holdRival();
  // A knife, then a stick: the stick replaces the knife and the range is the ability's again.
  w.drop(1, AllDaoJu::Dao, w.playerAt());
  w.runSeconds(0.7);
  ASSERT_NE(PlayerDao_D::Ins->tmpCanShowsDao.get(), nullptr);
  w.drop(1, AllDaoJu::bangzi, w.playerAt());
  w.runSeconds(0.7);
  EXPECT_EQ(PlayerDao_D::Ins->tmpCanShowsDao.get(), nullptr);
  engine::GameObject* stick = PlayerDao_D::Ins->tmpCanShowsBangZi.get();
  ASSERT_NE(stick, nullptr);
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, AllTreeManager::playerRange());
  auto* hit = stick->getComponent<Bangzi_D1>();
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->enabled());
  EXPECT_EQ(hit->id, 2);
  EXPECT_EQ(stick->getComponent<BangZi_D>(), nullptr);
  // Walking the stick into the rival stuns it.
  w.rival().transform().setPosition(stick->transform().position());
  w.step(2);
  EXPECT_EQ(hit->hits, 1);
  EXPECT_TRUE(AIDao_D::Ins->stunned());
}

TEST(Props, TheTeardownTakesEveryPropOfBothSides) {
  PropWorld w;
  setPropLevels(1);
  w.startPlay();
  w.holdRival();
  MatchWorld::Counts playing = w.counts();
  std::vector<engine::ObjectRef> dropped;
  for (int side : {1, 2})
    for (AllDaoJu k : {AllDaoJu::WuYun, AllDaoJu::Wu, AllDaoJu::Dao, AllDaoJu::bangzi, AllDaoJu::zhuadan})
      dropped.push_back(w.drop(side, k, w.rivalAt() + engine::Vec3{side == 1 ? 20.0f : -20.0f, 0, 0}));
  for (const auto& d : dropped) ASSERT_TRUE(d);
  w.step();
  w.match().TearDownMatch(true);
  w.step(2);
  for (const auto& d : dropped) EXPECT_FALSE(d);
  EXPECT_TRUE(AllDaoJuToAI::Ins->AllDaoJuToAi.empty());
  EXPECT_LT(w.counts().objects, playing.objects);
}

TEST(Props, ARaceWithPropsOnBothSidesReplaysExactly) {
  auto race = [] {
    PropWorld w(8, true);
    setPropLevels(3);
    EXPECT_TRUE(w.enter());
    return w.play().log;
  };
  std::vector<std::string> first = race(), second = race();
  int props = 0;
  for (const auto& line : first) props += line.find(" prop ") != std::string::npos;
  EXPECT_GT(props, 2);
  EXPECT_EQ(first, second);
}

TEST(Props, OverlappingSmokeAndStrikesLastToTheLatestEnd) {
  PropWorld w;
  setPropLevels(1);
  w.startPlay();
  w.holdRival();
  // Two smoke bombs on the rival a second apart: the smoke lasts to the second one's end.
  float t = props().yanwudan.TimeToPlay[1];
  w.drop(1, AllDaoJu::Wu, w.playerAt());
  w.runSeconds(1.5);  // taken at 0.5 s
  w.drop(1, AllDaoJu::Wu, w.playerAt());
  w.runSeconds(0.55);  // taken at 2.0 s
  ASSERT_TRUE(AIDao_D::Ins->YanWuTe->activeSelf());
  w.runSeconds(t - 1.55 + 0.2);  // past the first one's end
  EXPECT_TRUE(AIDao_D::Ins->YanWuTe->activeSelf()) << "the second smoke still lasts";
  w.runSeconds(1.5);
  EXPECT_FALSE(AIDao_D::Ins->YanWuTe->activeSelf());

  // A cloud striking a rival the bomb has already stunned: down until the later end.
  GameMain::Ins->tmpDaoJuConfig.zhadan.TimeToPlay.assign(11, 0);
  w.drop(1, AllDaoJu::zhuadan, w.rivalAt());
  w.runSeconds(0.6);
  ASSERT_TRUE(AIDao_D::Ins->stunned());
  w.drop(1, AllDaoJu::WuYun, w.playerAt());
  w.runSeconds(0.6 + props().WuYun.TimeToDown[1] + 0.05);  // the first strike
  float stun = std::max(props().zhadan.TimeToXuanYun[1], props().WuYun.TimeToYun[1]);
  EXPECT_TRUE(AIDao_D::Ins->stunned());
  w.runSeconds(stun + props().WuYun.TimeToDown[1] * (props().WuYun.CanDis[1] + 1) + 1);
  EXPECT_FALSE(AIDao_D::Ins->stunned()) << "up again once the last one has ended";
}

TEST(Props, ACharacterStunnedByAPropWalksAgainWhenItEnds) {
  PropWorld w;
  setPropLevels(1);
  w.startPlay();
  w.holdRival();
  // The rival's bomb, lobbed at the player and set off at the player's feet by a contact.
  GameMain::Ins->tmpDaoJuConfig.zhadan.TimeToPlay.assign(11, 0);
  engine::GameObject* bomb = w.drop(2, AllDaoJu::zhuadan, w.playerAt());
  ASSERT_NE(bomb, nullptr);
  bomb->getComponent<ZhaDan_D>()->CanSHow = false;  // it stays where it fell
  w.runSeconds(0.6);
  ASSERT_TRUE(PlayerDao_D::Ins->stunned());
  EXPECT_FALSE(w.player().CanShow);
  w.runSeconds(props().zhadan.TimeToXuanYunAI + 0.2);
  EXPECT_FALSE(PlayerDao_D::Ins->stunned());
  EXPECT_TRUE(w.player().CanShow) << "walks again";
}

namespace {

// Holds the joystick toward a point on the ground until the character stands there, as a thumb
// would: press, drag toward it, let go on arrival.
bool walkTo(PropWorld& w, engine::Vec3 to, float within = 0.3f) {
  engine::Input& in = w.world->input();
  engine::Vec2 centre{w.world->screen().width * 0.5f, w.world->screen().height * 0.3f};
  in.setMousePosition(centre);
  in.pressMouse(0);
  w.step();
  bool there = false;
  for (int f = 0; f < 60 * 20 && !there; ++f) {
    engine::Vec3 d = to - w.playerAt();
    engine::Vec2 flat{d.x, d.z};
    there = flat.length() < within;
    if (!there) in.setMousePosition(centre + flat * (150.0f / flat.length()));
    w.step();
  }
  in.setMousePosition(centre);
  in.releaseMouse(0);
  w.step();
  return there;
}

}  // namespace

TEST(Props, APropTreeThePlayerFellsDropsAPropThePlayerWalksOntoAndUses) {
  struct Case {
    AllDaoJu kind;
    // Whether the prop works, given what is left of it (a knife, stick or smoke bomb is used up
    // at the pickup).
    std::function<bool(engine::GameObject* prop)> inEffect;
  };
  const std::vector<Case> cases = {
      {AllDaoJu::WuYun, [](engine::GameObject* p) { return p && p->getComponent<WuYu_D>()->CanFlow; }},
      {AllDaoJu::Wu, [](engine::GameObject*) { return AIDao_D::Ins->YanWuTe->activeSelf(); }},
      {AllDaoJu::Dao, [](engine::GameObject*) { return PlayerDao_D::Ins->tmpCanShowsDao.get() != nullptr; }},
      {AllDaoJu::bangzi, [](engine::GameObject*) { return PlayerDao_D::Ins->tmpCanShowsBangZi.get() != nullptr; }},
      {AllDaoJu::zhuadan, [](engine::GameObject* p) { return p && p->getComponent<ZhaDan_D>()->CanFlow; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("prop " + std::to_string(static_cast<int>(c.kind)));
    PropWorld w(3);
    setPropLevels(1);
    w.startPlay();
    w.holdRival();
    // The player's nearest tree is a prop tree of this kind.
    NewTreeData* tree = nullptr;
    for (auto& ref : AllTreeManager::ins->alltree)
      if (NewTreeData* t = ref.get(); t && t->ID2 == 2 &&
          (!tree || engine::distance(t->transform().position(), w.playerAt()) <
                        engine::distance(tree->transform().position(), w.playerAt())))
        tree = t;
    ASSERT_NE(tree, nullptr);
    tree->DaoJuKaiQi = true;
    tree->tmpDaoJuEunm = c.kind;
    engine::ObjectRef treeRef = &tree->gameObject();
    // Walk up to it and let go: the chop starts; wait for the tree to fall.
    ASSERT_TRUE(walkTo(w, tree->transform().position(), AllTreeManager::ins->TreeAllCanShow - 0.5f));
    for (int f = 0; f < 60 * 20 && treeRef; ++f) w.step();
    ASSERT_FALSE(treeRef) << "felled";
    engine::GameObject* prop = nullptr;
    for (auto& ref : w.match().allLoad)
      if (engine::GameObject* o = ref.get(); o && o->getComponent<PropPickup>()) prop = o;
    ASSERT_NE(prop, nullptr) << "the felled tree dropped its prop";
    engine::ObjectRef propRef = prop;
    EXPECT_NEAR(prop->transform().position().y, w.playerAt().y, 1.0f) << "on the ground the character walks on";
    w.runSeconds(0.6);  // its bounce
    ASSERT_TRUE(walkTo(w, prop->transform().position()));
    w.step(2);
    EXPECT_TRUE(c.inEffect(propRef.get())) << "picked up and working";
  }
}
