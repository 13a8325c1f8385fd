// Objects and components that are freed leave their memory for the next ones made: a copy made
// from a template where an earlier copy lived is a new object in every way a holder can see.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using engine::GameObject;

std::vector<std::string> g_calls;

class Till : public engine::Component {
 public:
  int coins = 0;
  std::string label;
  std::vector<int> takings;
  GameObject* drawer = nullptr;
  int awakes = 0, enables = 0, starts = 0;

 protected:
  void readFields(const engine::TemplateFields& f) override {
    f.read("coins", coins);
    f.read("label", label);
    drawer = f.object("drawer");
  }
  void awake() override { ++awakes, g_calls.push_back("awake " + label); }
  void onEnable() override { ++enables, g_calls.push_back("enable " + label); }
  void start() override { ++starts, g_calls.push_back("start " + label); }
  void onDestroy() override { g_calls.push_back("destroy " + label); }
};
ENGINE_COMPONENT(Till);

class Tag : public engine::Component {};
ENGINE_COMPONENT(Tag);

class Reuse : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("Resources/Hall/Coin.prefab", R"({
      "name": "A coin with a name too long for a short string",
      "layer": 3,
      "position": [1, 2, 3],
      "components": [ { "type": "Till", "coins": 5, "label": "a label longer than a short string",
                        "drawer": { "ref": "Drawer" } } ],
      "children": [ { "name": "Drawer", "active": false }, { "name": "Shine" } ]
    })");
    world.setAssets(&assets);
    g_calls.clear();
  }
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  engine::World world;
};

TEST_F(Reuse, ACopyMadeWhereAFreedOneLivedIsNewToEveryHolder) {
  GameObject* first = engine::instantiate("Hall/Coin");
  ASSERT_NE(first, nullptr);
  world.step();
  Till* till = first->getComponent<Till>();
  const engine::ObjectRef oldObject = first->ref(), oldDrawer = first->find("Drawer")->ref();
  const engine::Ref<Till> oldTill(till);
  const engine::SlotId oldId = first->id();
  const uint64_t oldSequence = till->sequence();
  std::set<const void*> oldObjects{first, first->find("Drawer")}, oldComponents{till};
  // The first copy lives a while: everything about it moves away from the template.
  till->coins = 99;
  till->label = "spent";
  till->takings.assign(100, 1);
  first->setName("renamed");
  first->setTag("Player");
  first->setLayer(9);
  first->transform().setLocalPosition({7, 7, 7});
  first->find("Drawer")->setActive(true);
  first->find("Shine")->setParent(nullptr);
  oldComponents.insert(&first->addComponent<Tag>());
  world.destroy(first);
  world.step();
  ASSERT_FALSE(oldObject);
  g_calls.clear();

  GameObject* second = engine::instantiate("Hall/Coin");
  ASSERT_NE(second, nullptr);
  Till* fresh = second->getComponent<Till>();
  ASSERT_NE(fresh, nullptr);
  // The memory is the old copy's, the identity is not.
  EXPECT_EQ(oldObjects, (std::set<const void*>{second, second->find("Drawer")}));
  EXPECT_TRUE(oldComponents.count(fresh));
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldDrawer);
  EXPECT_FALSE(oldTill);
  EXPECT_NE(second->id(), oldId);
  EXPECT_FALSE(oldObject == second->ref());
  EXPECT_GT(fresh->sequence(), oldSequence);
  // Everything as the template makes it.
  EXPECT_EQ(second->name(), "A coin with a name too long for a short string");
  EXPECT_EQ(second->tag(), "Untagged");
  EXPECT_EQ(second->layer(), 3);
  EXPECT_EQ(second->transform().localPosition(), (engine::Vec3{1, 2, 3}));
  ASSERT_EQ(second->childCount(), 2u);
  EXPECT_FALSE(second->find("Drawer")->activeSelf());
  EXPECT_NE(second->find("Shine"), nullptr);
  EXPECT_EQ(second->components().size(), 1u);
  EXPECT_EQ(second->getComponent<Tag>(), nullptr);
  EXPECT_EQ(fresh->coins, 5);
  EXPECT_EQ(fresh->label, "a label longer than a short string");
  EXPECT_TRUE(fresh->takings.empty());
  EXPECT_EQ(fresh->drawer, second->find("Drawer"));
  // Woken, enabled and started once, as a new copy is.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"awake a label longer than a short string",
                                               "enable a label longer than a short string"}));
  world.step();
  EXPECT_EQ(fresh->awakes, 1);
  EXPECT_EQ(fresh->enables, 1);
  EXPECT_EQ(fresh->starts, 1);
  EXPECT_EQ(world.find("renamed"), nullptr);
}

// Many copies made and freed in turns, with other objects between: whatever memory each lands in,
// a handle to any earlier copy reads as gone and the live ones stay whole.
TEST_F(Reuse, HandlesToFreedCopiesStayGoneAcrossManyRounds) {
  std::vector<engine::ObjectRef> gone;
  std::vector<engine::Ref<Till>> goneTills;
  for (int round = 0; round < 20; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 1 + round % 4; ++i) {
      made.push_back(engine::instantiate("Hall/Coin"));
      world.createObject(std::string(40, static_cast<char>('a' + i)));  // plain objects between
    }
    world.step();
    for (GameObject* o : made) {
      ASSERT_EQ(o->getComponent<Till>()->coins, 5);
      ASSERT_EQ(o->getComponent<Till>()->starts, 1);
      gone.push_back(o->ref());
      goneTills.emplace_back(o->getComponent<Till>());
      world.destroy(o);
    }
    world.step();
    for (const auto& r : gone) ASSERT_FALSE(r) << "round " << round;
    for (const auto& r : goneTills) ASSERT_FALSE(r) << "round " << round;
  }
}

}  // namespace
