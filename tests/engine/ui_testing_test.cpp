/*
 * These tests check the helpers that other UI tests rely on: pressing a button by path, reading
 * text and listing what is visible. ShopScreen builds a small canvas in code and steps it once;
 * each case then changes one thing and sees how the helper answers. A refused press must leave the
 * click counter at zero, give a reason and log the path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"

namespace engine {
namespace {

// Adds an Image so that the object both draws and takes the pointer, which is what lets a box act
// as a panel, a button face or a cover. The world owns the object; the reference is only borrowed.
GameObject& box(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(at);
  o.addComponent<Image>();
  return o;
}

// Canvas/Panel with a Buy button (labelled) and a Title text.
struct ShopScreen {
  World w;
  GameObject* canvas;
  GameObject* panel;
  GameObject* buy;
  int bought = 0;
  ShopScreen() {
    canvas = &w.createObject("Canvas");
    canvas->addComponent<CanvasScaler>();
    canvas->addComponent<Canvas>();
    panel = &box(w, *canvas, "Panel", {0, 0}, {400, 300});
    buy = &box(w, *panel, "Buy", {0, -100}, {120, 50});
    // The handler captures this, so a ShopScreen must stay where it was built and not be copied or
    // moved.
    buy->addComponent<Button>().onClick().add([this] { ++bought; });
    // The label is as large as the button and lies above it, so a press at the centre meets the
    // label first and has to be passed up to its parent.
    box(w, *buy, "Label", {0, 0}, {120, 50}).addComponent<Text>().setText("购买");
    auto& title = w.createObject("Title", panel).addComponent<Text>();
    title.setText("快餐店");
    RectTransform::of(title.gameObject())->setAnchoredPosition({0, 100});
    w.step();
  }
};

// Each case gets a new ShopScreen, changes it through setup and presses one path. The expected
// reason is matched as a part of the message, so its wording may grow around it.
TEST(UiTesting, PressByPathClicksOnlyWhatAPlayerCould) {
  struct Case {
    const char* what;
    std::function<void(ShopScreen&)> setup;
    const char* path;
    const char* reason;  // empty: the press goes through
  } cases[] = {
      {"a visible button, its label on top", [](ShopScreen&) {}, "Canvas/Panel/Buy", ""},
      {"a missing object", [](ShopScreen&) {}, "Canvas/Panel/Sell", "no object"},
      {"a hidden panel", [](ShopScreen& s) { s.panel->setActive(false); }, "Canvas/Panel/Buy", "hidden"},
      {"a disabled canvas", [](ShopScreen& s) { s.canvas->getComponent<Canvas>()->setEnabled(false); },
       "Canvas/Panel/Buy", "hidden"},
      {"an object without a button", [](ShopScreen&) {}, "Canvas/Panel", "has no Button"},
      {"a non-interactable button", [](ShopScreen& s) { s.buy->getComponent<Button>()->setInteractable(false); },
       "Canvas/Panel/Buy", "not interactable"},
      {"a locked group", [](ShopScreen& s) { s.panel->addComponent<CanvasGroup>().setInteractable(false); },
       "Canvas/Panel/Buy", "canvas group"},
      {"a panel slid off screen",
       [](ShopScreen& s) { s.panel->transform().setLocalPosition({2000, 0, 0}); }, "Canvas/Panel/Buy", "off screen"},
      {"a cover over it",
       [](ShopScreen& s) { box(s.w, *s.canvas, "Popup", {0, -80}, {300, 200}); }, "Canvas/Panel/Buy",
       "covered by 'Canvas/Popup'"},
      {"nothing catching the pointer",
       [](ShopScreen& s) {
         // The label's and the panel's graphics must be switched off along with the button's, or
         // the pointer would still find something at that spot.
         for (Graphic* g : s.panel->getComponentsInChildren<Graphic>()) g->setRaycastTarget(false);
       },
       "Canvas/Panel/Buy", "nothing takes the pointer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShopScreen s;
    c.setup(s);
    // Created after setup, so the path must be logged by the press itself.
    LogCapture log;
    std::string why;
    bool pressed = pressButton(s.w, c.path, &why);
    if (*c.reason == 0) {
      EXPECT_TRUE(pressed) << why;
      EXPECT_EQ(s.bought, 1);
    } else {
      EXPECT_FALSE(pressed);
      EXPECT_EQ(s.bought, 0);
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
      EXPECT_TRUE(log.contains(c.path)) << "the failure names the path";
    }
  }
}

TEST(UiTesting, TextsAndVisibleWidgetsReadAsAPlayerSeesThem) {
  ShopScreen s;
  EXPECT_EQ(textAt(s.w, "Canvas/Panel/Title"), "快餐店");
  EXPECT_EQ(textAt(s.w, "Canvas/Panel/Buy"), "购买");  // a button's label
  {
    LogCapture log;
    EXPECT_EQ(textAt(s.w, "Canvas/Nowhere"), std::nullopt);
    EXPECT_TRUE(log.contains("Canvas/Nowhere"));
  }
  using Paths = std::vector<std::string>;
  // Parents come before their children. The Canvas object is left out, as it has no graphic of its
  // own.
  EXPECT_EQ(listVisible(s.w), (Paths{"Canvas/Panel", "Canvas/Panel/Buy", "Canvas/Panel/Buy/Label", "Canvas/Panel/Title"}));
  // A clear or disabled graphic drops only its own object from the list; its children still count.
  s.buy->getComponent<Image>()->setColor(Color::clear());
  s.panel->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(listVisible(s.w), (Paths{"Canvas/Panel/Buy/Label", "Canvas/Panel/Title"}));
  auto& group = s.panel->addComponent<CanvasGroup>();
  tween::fade(group, 0, 0.5f);
  // Running 0.6 seconds takes the 0.5 second fade past its end, so alpha has reached 0.
  s.w.runSeconds(0.6);
  EXPECT_EQ(listVisible(s.w), Paths{});
  // Alpha is restored first, so that the position alone explains the empty list that follows.
  group.setAlpha(1);
  s.panel->transform().setLocalPosition({2000, 0, 0});
  EXPECT_EQ(listVisible(s.w), Paths{});
}

}  // namespace
}  // namespace engine
