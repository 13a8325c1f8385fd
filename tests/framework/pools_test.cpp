// Object pools, the keyed pool manager, and the two singleton bases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/world.h"
#include "framework/mono_singletion.h"
#include "framework/object_pool.h"
#include "framework/pool_manager.h"
#include "framework/singletion.h"

namespace {

using VURovev::Common::MonoSingletion;
using VURovev::Common::ObjectPool;
using VURovev::Common::PoolManager;
using VURovev::Common::Singletion;

using Thing = std::shared_ptr<std::string>;

TEST(ObjectPool, HandsOutKeptObjectsOldestFirstThenNewOnes) {
  int made = 0;
  // The creator hands its object over through deliver instead of returning it. Here it does so at
  // once, before Get returns, which is why Get can pass the object on.
  ObjectPool<Thing> pool([&](auto deliver) { deliver(std::make_shared<std::string>("new" + std::to_string(++made))); },
                         nullptr);
  EXPECT_EQ(*pool.Get(), "new1");
  pool.Add(std::make_shared<std::string>("a"));
  pool.Add(std::make_shared<std::string>("b"));
  EXPECT_EQ(*pool.Get(), "a");
  EXPECT_EQ(*pool.Get(), "b");
  // The number is 2, not 4: the two Gets that were served from kept objects did not run the
  // creator.
  EXPECT_EQ(*pool.Get(), "new2");
}

TEST(ObjectPool, BeyondTheLimitObjectsGoToTheDestroyer) {
  std::vector<std::string> destroyed;
  // With no creator the pool can only store and destroy, so each entry in destroyed comes from Add
  // or Clear.
  ObjectPool<Thing> pool(nullptr, [&](Thing t) { destroyed.push_back(*t); });
  pool.SetMaxLimit(1);
  pool.Add(std::make_shared<std::string>("kept"));
  // One object is already kept and the limit is 1, so this one goes straight to the destroyer and
  // the older one stays.
  pool.Add(std::make_shared<std::string>("extra"));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"extra"}));
  EXPECT_EQ(pool.Create(), nullptr);  // no creator
  pool.Clear();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"extra", "kept"}));
  EXPECT_EQ(pool.Count(), 0u);
}

TEST(ObjectPool, ALaterDeliveryIsLostToGetButReachesGetAsync) {
  // Storing the deliver callbacks lets the test decide when creation finishes, as a slow asset
  // load would.
  std::vector<std::function<void(Thing)>> waiting;
  ObjectPool<Thing> pool([&](auto deliver) { waiting.push_back(deliver); }, nullptr);
  EXPECT_EQ(pool.Get(), nullptr);
  waiting.back()(std::make_shared<std::string>("late"));  // nobody receives it
  // The late object is not put into the pool either, so a Get with a slow creator loses it.
  EXPECT_EQ(pool.Count(), 0u);

  Thing got;
  pool.GetAsync([&](Thing t) { got = t; });
  // GetAsync has returned but the creator has not delivered yet; the callback runs only when the
  // object arrives.
  EXPECT_EQ(got, nullptr);
  waiting.back()(std::make_shared<std::string>("async"));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(*got, "async");
}

TEST(PoolManager, KeepsOnePoolPerKeyWithTheLimitOfItsMaking) {
  std::vector<std::string> destroyed;
  PoolManager<std::string, Thing> pools(
      [](const std::string& key, auto deliver) { deliver(std::make_shared<std::string>(key + "!")); },
      [&](const std::string& key, Thing t) { destroyed.push_back(key + ":" + *t); });
  EXPECT_EQ(*pools.Get("coin"), "coin!");
  pools.SetMaxLimit(1);
  pools.Add("wood", std::make_shared<std::string>("w1"));
  pools.Add("wood", std::make_shared<std::string>("w2"));
  pools.Add("coin", std::make_shared<std::string>("c1"));  // its pool was made before the limit
  pools.Add("coin", std::make_shared<std::string>("c2"));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"wood:w2"}));
  pools.Clear("coin");
  EXPECT_FALSE(pools.HasPool("coin"));
  pools.ClearAll();
  // Clear("coin") came first and destroyed both coins, oldest first. ClearAll then found only the
  // wood pool, which held w1.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"wood:w2", "coin:c1", "coin:c2", "wood:w1"}));

  PoolManager<int, Thing> empty(nullptr, nullptr);
  // Without a creator Get returns null and, as the next check shows, leaves no empty pool behind
  // for the key.
  EXPECT_EQ(empty.Get(1), nullptr);
  EXPECT_FALSE(empty.HasPool(1));
  bool called = false;
  // The callback still runs, with null, before GetAsync returns. A caller waiting for it is not
  // left hanging.
  empty.GetAsync(1, [&](Thing t) { called = t == nullptr; });
  EXPECT_TRUE(called);
}

// Its pools call back into the manager, so a copy or a move would leave them pointing at the old one.
static_assert(!std::is_move_constructible_v<PoolManager<int, Thing>>);
// Assignment is ruled out as well as construction; it would leave the same stale pointers.
static_assert(!std::is_move_assignable_v<PoolManager<int, Thing>>);
static_assert(!std::is_copy_constructible_v<PoolManager<int, Thing>>);

struct Settings : Singletion<Settings> {
  int inits = 0;
  void Init() override { ++inits; }
};

TEST(Singletion, MakesOneInstanceAndSetsItUpOnce) {
  Settings& a = Settings::Instance();
  Settings& b = Settings::Instance();
  EXPECT_EQ(&a, &b);
  // Two calls to Instance but one Init: setup belongs to the making of the object, not to each
  // access.
  EXPECT_EQ(a.inits, 1);
}

class CDMgrProbe : public MonoSingletion<CDMgrProbe> {
 public:
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

TEST(MonoSingletion, FindsTheSceneInstanceWithoutInitOrMakesOneOnItsOwnObject) {
  {
    // This world ends with the inner block, so the second half starts with no instance in any
    // scene.
    engine::World world;
    auto& placed = world.createObject("Managers").addComponent<CDMgrProbe>();
    EXPECT_EQ(CDMgrProbe::Instance(), &placed);
    // An instance found in the scene is returned as it stands; Init runs only on one that Instance
    // makes itself.
    EXPECT_EQ(placed.inits, 0);
  }
  engine::World world;
  CDMgrProbe* made = CDMgrProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "CDMgrProbe");
  EXPECT_EQ(made->inits, 1);
  EXPECT_EQ(CDMgrProbe::Instance(), made);

  world.destroy(&made->gameObject());
  // destroy only marks the object and the flush removes it. After that Instance must notice that
  // its remembered component is gone and make a new one.
  world.flushDestroyed();
  CDMgrProbe* again = CDMgrProbe::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inits, 1);
  // The replacement is the only one in the scene, so the old component has really left the world.
  EXPECT_EQ(world.findObjectsOfType<CDMgrProbe>().size(), 1u);
}

}  // namespace
