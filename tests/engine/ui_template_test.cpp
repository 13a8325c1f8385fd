/*
 * These tests write prefab and manifest JSON to a temporary asset folder, build UI from it and
 * check the resulting widgets. The good path loads a whole shop screen, reads its fields back,
 * then presses and clicks it, so layout, references and pointer handling are tested together. The
 * bad paths expect a refusal, and log lines or an exception that name the file and the faulty
 * part. A Fixture ties folder, assets and world together and must exist before a template is
 * instantiated by path, because that call is given no world. The last test reads the shipped
 * manifest instead of a temporary one.
 */
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_manifest.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// A ref is written from below the root, as "Shop/Buy", while the tests look objects up by the full
// "Canvas/Shop/Buy". It names only an object; the field decides which component is taken, so
// "Shop/Buy" gives an Image for targetGraphic and a RectTransform for the HoleMask target. Guide
// is the last child and stretches over the whole shop, so it lies above its siblings. Renaming or
// moving a node here breaks both the refs and the paths used in the test.
const char* kShop = R"({
  "name": "Canvas", "layer": 5,
  "components": [ { "type": "Canvas", "sortingOrder": 3 }, { "type": "CanvasScaler", "match": 0 },
                  { "type": "GraphicRaycaster" } ],
  "children": [ { "name": "Shop",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                    { "type": "CanvasGroup", "alpha": 0.5 } ],
    "children": [
      { "name": "Icon", "components": [
          { "type": "Image", "sprite": "Shop/icon_gold", "setNativeSize": true },
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1],
            "anchoredPosition": [10, -10] } ] },
      { "name": "Bar", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 20], "anchoredPosition": [0, 100, 5] },
          { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.5, "color": [1, 0, 0] } ] },
      { "name": "Title", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 50], "anchoredPosition": [0, 160] },
          { "type": "Text", "text": "快餐店", "fontSize": 28, "alignment": "MiddleCenter", "outline": true,
            "outlineColor": [0, 0, 0, 0.5], "raycastTarget": false } ] },
      { "name": "Buy", "components": [
          { "type": "RectTransform", "sizeDelta": [160, 60], "anchoredPosition": [0, -120] },
          { "type": "Image" }, { "type": "Button", "targetGraphic": { "ref": "Shop/Buy" } } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "购买" } ] } ] },
      { "name": "Tabs", "components": [ { "type": "RectTransform" }, { "type": "ToggleGroup" } ],
        "children": [
          { "name": "Food", "components": [ { "type": "RectTransform", "sizeDelta": [40, 40], "anchoredPosition": [-30, 0] },
              { "type": "Image" }, { "type": "Toggle", "isOn": true, "group": { "ref": "Shop/Tabs" } } ] },
          { "name": "Staff", "components": [ { "type": "RectTransform", "sizeDelta": [40, 40], "anchoredPosition": [30, 0] },
              { "type": "Image" }, { "type": "Toggle", "group": { "ref": "Shop/Tabs" } } ] } ] },
      { "name": "List", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [250, 0] }, { "type": "RectMask" },
          { "type": "ScrollRect", "content": { "ref": "Shop/List/Content" }, "horizontal": false } ],
        "children": [ { "name": "Content", "components": [ { "type": "RectTransform", "sizeDelta": [200, 400] } ] } ] },
      { "name": "Speed", "components": [
          { "type": "RectTransform", "sizeDelta": [100, 10], "anchoredPosition": [-250, 0] },
          { "type": "Slider", "minValue": 1, "maxValue": 3, "value": 2, "fillRect": { "ref": "Shop/Speed/Fill" } } ],
        "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "Guide", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "HoleMask", "color": [0, 0, 0, 0.6], "target": { "ref": "Shop/Buy" } } ] } ] } ]
})";

// Members are built in this order and destroyed in reverse: the assets need the folder's path, and
// the world holds a pointer to the assets, so the world has to go first.
struct Fixture {
  test_support::TempDir dir;
  Assets assets{dir.path()};
  World world;
  Fixture() { world.setAssets(&assets); }
};

// Reads the built tree back field by field, then works it through the pointer helpers. The presses
// come last because they change state that the earlier checks rely on.
TEST(UiTemplate, AShopTemplateBuildsItsWidgetsAndRefs) {
  Fixture f;
  f.dir.write("Resources/Manifest/sprites.json", R"({ "Shop/icon_gold": [64, 48] })");
  f.dir.write("Resources/UI/Shop.prefab", kShop);
  // The path starts at "Assets/" and keeps its extension, though the file was written under
  // "Resources/UI". The next test uses the short form "UI/Bad", so both spellings have to resolve.
  GameObject* root = instantiate("Assets/Resources/UI/Shop.prefab");
  ASSERT_NE(root, nullptr);
  World& w = f.world;
  w.step();
  auto at = [&](const char* path) { return findByPath(w, path); };

  EXPECT_EQ(root->getComponent<Canvas>()->sortingOrder(), 3);
  EXPECT_EQ(root->layer(), 5);
  // Icon lists its Image before its RectTransform, so the native size must be applied after both
  // are read; otherwise the stretched anchors would still shape the rectangle.
  RectTransform& icon = *RectTransform::of(*at("Canvas/Shop/Icon"));
  EXPECT_EQ(icon.size(), (Vec2{64, 48}));  // native size, anchors collapsed after the rectangle's fields
  Rect placed = icon.canvasRect();
  // The canvas is 768 by 432 units, so its left edge is at -384 and its top at 216. With pivot [0,
  // 1] the icon's top left corner sits at the anchor plus [10, -10], which is x = -374 and yMax =
  // 206.
  EXPECT_NEAR(placed.x, -384 + 10, 1e-3f);
  EXPECT_NEAR(placed.yMax(), 216 - 10, 1e-3f);
  Image& bar = *at("Canvas/Shop/Bar")->getComponent<Image>();
  EXPECT_EQ(bar.type(), ImageType::Filled);
  EXPECT_EQ(bar.fillMethod(), FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1);  // held in [0, 1]
  // The template gives three colour numbers, and the missing alpha reads as 1.
  EXPECT_EQ(bar.color(), (Color{1, 0, 0, 1}));
  // The image's own alpha of 1 is multiplied by the 0.5 of the CanvasGroup on Shop.
  EXPECT_FLOAT_EQ(bar.effectiveAlpha(), 0.5f);
  // A third number in anchoredPosition sets the local depth; the other nodes give two.
  EXPECT_FLOAT_EQ(bar.transform().localPosition().z, 5);
  Text& title = *at("Canvas/Shop/Title")->getComponent<Text>();
  EXPECT_EQ(title.text(), "快餐店");
  EXPECT_EQ(title.alignment(), TextAnchor::MiddleCenter);
  EXPECT_TRUE(title.outlineEnabled());
  EXPECT_FALSE(title.raycastTarget());

  Button& buy = *at("Canvas/Shop/Buy")->getComponent<Button>();
  EXPECT_EQ(buy.targetGraphic(), at("Canvas/Shop/Buy")->getComponent<Image>());
  EXPECT_EQ(at("Canvas/Shop/List")->getComponent<ScrollRect>()->content(), RectTransform::of(*at("Canvas/Shop/List/Content")));
  Slider& speed = *at("Canvas/Shop/Speed")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(speed.value(), 2);
  // The slider places its fill by anchors: (2 - 1) / (3 - 1) = 0.5 of the width.
  EXPECT_NEAR(speed.fillRect()->anchorMax().x, 0.5f, 1e-6f);
  EXPECT_EQ(at("Canvas/Shop/Guide")->getComponent<HoleMask>()->target(), RectTransform::of(*at("Canvas/Shop/Buy")));

  // The guide dims everything but the buy button, which a press by path reaches through the hole.
  int bought = 0;
  buy.onClick().add([&] { ++bought; });
  EXPECT_TRUE(pressButton(w, "Canvas/Shop/Buy"));
  EXPECT_EQ(bought, 1);
  // Buy has no Text of its own, so the answer comes from its Label child.
  EXPECT_EQ(textAt(w, "Canvas/Shop/Buy"), "购买");
  Toggle& staff = *at("Canvas/Shop/Tabs/Staff")->getComponent<Toggle>();
  EXPECT_EQ(staff.group(), at("Canvas/Shop/Tabs")->getComponent<ToggleGroup>());
  // The hole has to move first: Staff lies outside the Buy rectangle, so the guide would take a
  // click there.
  at("Canvas/Shop/Guide")->getComponent<HoleMask>()->setTarget(RectTransform::of(*at("Canvas/Shop/Tabs/Staff")));
  clickAt(w, RectTransform::of(*at("Canvas/Shop/Tabs/Staff"))->screenRect().center());
  EXPECT_TRUE(staff.isOn());
  // Food began on. Turning Staff on switches it off through the ToggleGroup they share.
  EXPECT_FALSE(at("Canvas/Shop/Tabs/Food")->getComponent<Toggle>()->isOn());
}

// One bad field makes the whole instantiate fail with null, not just the one component. The cases
// cover an unknown enum name, an array that is too short, a wrong type, a reference that finds
// nothing and a negative size.
TEST(UiTemplate, BadWidgetFieldsNameTheFileNodeAndField) {
  struct Case {
    const char* component;
    const char* mentions;
  } cases[] = {
      {R"({ "type": "Image", "fillMethod": "Diagonal" })", "fillMethod"},
      {R"({ "type": "RectTransform", "anchoredPosition": [1] })", "anchoredPosition"},
      {R"({ "type": "Text", "fontSize": "big" })", "fontSize"},
      {R"({ "type": "Button", "targetGraphic": { "ref": "Nowhere" } })", "targetGraphic"},
      {R"({ "type": "HoleMask", "hole": [0, 0, -5, 10] })", "hole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    Fixture f;
    // The case's component text is spliced into the component list of a child called "Broken", so
    // the log can be checked for the node's name as well as the file's.
    f.dir.write("Resources/UI/Bad.prefab",
                std::string(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
                   "children": [ { "name": "Broken", "components": [ )") + c.component + "] } ] }");
    LogCapture log;
    EXPECT_EQ(instantiate("UI/Bad"), nullptr);
    EXPECT_TRUE(log.contains("Bad.prefab")) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(log.contains("Broken"));
    EXPECT_TRUE(log.contains(c.mentions));
  }
}

// Each manifest is read twice: directly, where the error is thrown, and through an Image, where
// the error is only logged.
TEST(UiTemplate, SpriteManifestRejectsBadEntriesClearly) {
  struct Case {
    const char* manifest;
    const char* mentions;
  } cases[] = {
      {R"([ "Shop/icon" ])", "must be an object"},
      {R"({ "Shop/icon": [64] })", "'Shop/icon'"},
      {R"({ "Shop/icon": "64x48" })", "'Shop/icon'"},
      {R"({ "ok": [1, 2], "Shop/icon": [-64, 48] })", "'Shop/icon'"},
      {R"({ "Shop/icon": [64, 48], })", "line 1"},
  };
  // The fourth case puts a valid entry before the bad one, so the message must name the entry at
  // fault and not the first. The last has a trailing comma, which is a syntax error and is
  // reported by line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    Fixture f;
    f.dir.write("Resources/Manifest/sprites.json", c.manifest);
    try {
      SpriteManifest::loadOrThrow(f.assets);
      // Reached only when nothing was thrown, which means the bad manifest was taken as good.
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("sprites.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    // In the game the manifest reads as empty and an image keeps its size, with the reason logged.
    LogCapture log;
    GameObject& o = f.world.createObject("Icon");
    Image& image = o.addComponent<Image>();
    image.setSprite("Shop/icon");
    EXPECT_FALSE(image.setNativeSize());
    // 100 by 100 is the size the rectangle had before the call; a failed setNativeSize must leave
    // it alone.
    EXPECT_EQ(RectTransform::of(o)->size(), (Vec2{100, 100}));
    EXPECT_EQ(log.count("sprites.json"), 2u);  // the load error, then the missing sprite
  }
}

// A default Assets reads the shipped resources, so this test depends on the real manifest. A throw
// fails it just as an empty result does.
TEST(UiTemplate, ShippedSpriteManifestLoads) {
  Assets shipped;
  EXPECT_FALSE(SpriteManifest::loadOrThrow(shipped).empty());
}

}  // namespace
}  // namespace engine
