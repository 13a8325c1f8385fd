// Assets by path and templates with includes, overrides and refs.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using engine::GameObject;

// Builds object trees from JSON prefab text and checks both the result and the errors. The fixture
// writes two prefabs into a temporary directory and gives the world its assets, which must happen
// before a test calls instantiate, since that call takes only a path. The component here copies
// plain values and references out of its template fields, so a test can see what includes and
// overrides left behind. Later tests write further files through the same directory, then read
// them as templates or as plain JSON, at once or asynchronously.
class Sign : public engine::Component {
 public:
  std::string text;
  int size = 0;
  engine::Vec3 offset;
  GameObject* target = nullptr;
  Sign* partner = nullptr;
  // Taken during awake and kept, because once instantiate returns the partner's text is filled in
  // whatever the order was. It stays false when there is no partner.
  bool partnerHadTextAtAwake = false;

 protected:
  void readFields(const engine::TemplateFields& f) override {
    f.read("text", text);
    f.read("size", size);
    f.read("offset", offset);
    target = f.object("target");
    partner = f.component<Sign>("partner");
  }
  void awake() override { partnerHadTextAtAwake = partner && !partner->text.empty(); }
};
ENGINE_COMPONENT(Sign);

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Close starts inactive, so an override that turns it on has a visible effect.
    dir.write("Resources/NewUI/Frame.prefab", R"({
      "name": "Frame",
      "components": [ { "type": "Sign", "text": "frame", "size": 1 } ],
      "children": [ { "name": "Title", "components": [ { "type": "Sign", "text": "title" } ] },
                    { "name": "Close", "active": false } ]
    })");
    // Page takes the place of the included root. Its Sign gives only a size, which is laid over
    // the included Sign of the same type and leaves the text alone. Override keys are paths below
    // the included root, and Extra joins Title and Close instead of replacing them.
    dir.write("Resources/NewUI/Shop.prefab", R"({
      "name": "Shop",
      "position": [1, 2, 3],
      "components": [ { "type": "Sign", "text": "shop", "target": { "ref": "Page/Close" },
                        "partner": { "ref": "Page/Title" } } ],
      "children": [
        { "include": "Assets/Resources/NewUI/Frame.prefab", "name": "Page",
          "components": [ { "type": "Sign", "size": 7 } ],
          "overrides": { "Title": { "components": [ { "type": "Sign", "text": "快餐" } ] },
                         "Close": { "active": true } },
          "children": [ { "name": "Extra" } ] } ]
    })");
    world.setAssets(&assets);
  }
  // The order of these three members matters: assets is built from the directory's path, and
  // world, which is given a pointer to assets, is destroyed before it.
  test_support::TempDir dir;
  engine::Assets assets{dir.path()};
  engine::World world;
};

TEST_F(Templates, IncludesOverridesAndRefsBuildOneTree) {
  GameObject* shop = engine::instantiate("NewUI/Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->transform().localPosition(), (engine::Vec3{1, 2, 3}));
  GameObject* page = shop->find("Page");
  ASSERT_NE(page, nullptr);
  auto* frameSign = page->getComponent<Sign>();
  EXPECT_EQ(frameSign->text, "frame");  // kept from the included root
  EXPECT_EQ(frameSign->size, 7);        // overridden by the including node
  EXPECT_EQ(shop->find("Page/Title")->getComponent<Sign>()->text, "快餐");
  EXPECT_TRUE(shop->find("Page/Close")->activeSelf());
  EXPECT_NE(shop->find("Page/Extra"), nullptr);

  auto* s = shop->getComponent<Sign>();
  EXPECT_EQ(s->target, shop->find("Page/Close"));
  EXPECT_EQ(s->partner, shop->find("Page/Title")->getComponent<Sign>());
  EXPECT_TRUE(s->partnerHadTextAtAwake);  // every field is read before anything wakes

  auto tpl = assets.prefab("Assets/Resources/NewUI/Shop.prefab");
  // Shop, Page, Title, Close and Extra make five: the included root merges into Page and is not
  // counted again.
  EXPECT_EQ(tpl->nodeCount(), 5u);
  EXPECT_EQ(assets.prefab("NewUI/Shop"), tpl);  // both path forms share one cached asset
}

TEST_F(Templates, ChildrenAddedByAnOverrideMayIncludeTemplatesToo) {
  // Frame ends up inside a copy of Frame, yet this is no include cycle, because the second include
  // is written in Dialog and not in Frame itself. The inner override reaches only the inner Close.
  dir.write("Resources/NewUI/Dialog.prefab", R"({
    "name": "Dialog",
    "children": [ { "include": "NewUI/Frame", "name": "Window",
                    "overrides": { "Title": { "children": [ { "include": "NewUI/Frame", "name": "Inner",
                                                              "overrides": { "Close": { "active": true } } } ] } } } ]
  })");
  GameObject* dialog = engine::instantiate("NewUI/Dialog");
  ASSERT_NE(dialog, nullptr);
  GameObject* inner = dialog->find("Window/Title/Inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->getComponent<Sign>(), nullptr);
  EXPECT_EQ(inner->getComponent<Sign>()->text, "frame");
  EXPECT_TRUE(dialog->find("Window/Title/Inner/Close")->activeSelf());
}

TEST_F(Templates, MalformedTemplatesNameTheFileAndPlace) {
  struct Case {
    const char* file;
    const char* content;
    const char* expect;
  };
  // Each expected text is a fragment looked for in the log. In the first case the stray brace sits
  // on the third line of the content, hence ":3:".
  const Case cases[] = {
      {"Bad/Json.prefab", "{\n  \"name\": \"X\",\n  \"children\": [ }\n}", "Json.prefab:3:"},
      {"Bad/Type.prefab", R"({"name": "X", "components": [ {"type": "NoSuchThing"} ]})", "unknown component type 'NoSuchThing'"},
      {"Bad/Field.prefab", R"({"name": "X", "components": [ {"type": "Sign", "size": "big"} ]})", "field 'size': must be an integer"},
      {"Bad/Ref.prefab", R"({"name": "X", "components": [ {"type": "Sign", "target": {"ref": "Nope"}} ]})", "names no object at 'Nope'"},
      {"Bad/Cycle.prefab", R"({"name": "X", "children": [ {"include": "Bad/Cycle"} ]})", "include cycle"},
      {"Bad/Override.prefab", R"({"name": "X", "children": [ {"include": "NewUI/Frame", "overrides": {"Missing": {}}} ]})",
       "override path 'Missing'"},
      // Deep in the tree, the message gives the node's path and the component.
      {"Bad/Deep.prefab", R"({"name": "X", "children": [ {"name": "Kid", "components": [ {"type": "Sign", "size": "big"} ]} ]})",
       "Deep.prefab: node 'X/Kid' component Sign field 'size'"},
      {"Bad/Place.prefab", R"({"name": "X", "children": [ {"children": [ {"name": "Kid", "scale": [1, 2]} ]} ]})",
       "Place.prefab: node 'X/GameObject/Kid': \"scale\" must be [x, y, z]"},
  };
  for (const Case& c : cases) {
    dir.write(std::string("Resources/") + c.file, c.content);
    // A new capture for each case, so a message logged by an earlier one cannot satisfy this
    // check.
    engine::LogCapture log;
    size_t before = world.objectCount();
    EXPECT_EQ(engine::instantiate(c.file), nullptr) << c.file;
    EXPECT_TRUE(log.contains(c.expect)) << c.file << " logged: " << (log.lines().empty() ? "" : log.lines()[0].text);
    // Destroyed objects are flushed before counting, so the comparison sees only what a failed
    // build really left alive.
    world.flushDestroyed();
    EXPECT_EQ(world.objectCount(), before) << c.file << " left objects behind";
  }
}

TEST_F(Templates, MissingAssetsReadAsNoneAndAreLogged) {
  engine::LogCapture log;
  EXPECT_EQ(assets.json("Release/Nothing"), nullptr);
  EXPECT_EQ(engine::instantiate("NewUI/Nothing.prefab"), nullptr);
  EXPECT_TRUE(log.contains("Release/Nothing"));
  EXPECT_TRUE(log.contains("NewUI/Nothing"));
  // A path that climbs out of the asset directory reads as not existing.
  EXPECT_FALSE(assets.exists("../../etc/passwd"));
  EXPECT_THROW(assets.jsonOrThrow("Release/Nothing"), engine::AssetError);
}

TEST_F(Templates, AsyncLoadsAndReleases) {
  dir.write("Resources/Release/KFC.asset", R"({"dataArray": [{"Level": 0}]})");
  auto load = assets.loadJsonAsync("Release/KFC");
  // The result is asked for straight away, without stepping a world or polling, so json() has to
  // deliver the finished load itself.
  auto j = load->json();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ((*j)["dataArray"][0]["Level"], 0);
  EXPECT_EQ(assets.json("Release/KFC"), j);
  assets.release("Release/KFC");
  // After the release the next request yields a different document from the one j points to, where
  // the request before it returned the same one.
  EXPECT_NE(assets.json("Release/KFC"), j);
}

TEST_F(Templates, AFailedAsyncLoadSaysWhyToItsCallerAndLogsNothing) {
  dir.write("Resources/Release/Broken.asset", "{\"dataArray\": [");
  engine::LogCapture log;
  auto missing = assets.loadJsonAsync("Release/Nothing");
  auto broken = assets.loadJsonAsync("Release/Broken");
  EXPECT_EQ(missing->json(), nullptr);
  EXPECT_EQ(broken->json(), nullptr);
  EXPECT_EQ(missing->error(), "asset not found: Release/Nothing");
  EXPECT_NE(broken->error().find("Broken.asset:1:"), std::string::npos) << broken->error();
  // Checked after both results were collected, so neither failure has logged anything by then; the
  // caller learns of it through error() alone.
  EXPECT_TRUE(log.lines().empty());
  dir.write("Resources/Release/KFC.asset", R"({"dataArray": []})");
  EXPECT_EQ(assets.loadJsonAsync("Release/KFC")->error(), "");
}

}  // namespace
