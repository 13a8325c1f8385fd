/*
 * Checks where the layout puts rectangles, in pixels and in canvas units, for different screens,
 * anchors, parents and transforms. The canvas scaler turns the screen size into a scale factor,
 * the canvas gets its size from that, and child rectangles are placed from their anchors, pivot,
 * size and offset. Both kinds of rectangle start at the lower-left corner with y going up, but
 * screen rectangles count from the screen's corner and canvas rectangles from the canvas centre.
 * Several tests read a rectangle right after a change, without a step, so a value left from the
 * old layout would fail them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {
namespace {

// Compares within a thousandth, as the expected values come out of float scaling.
void expectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

GameObject& makeCanvas(World& w) {
  GameObject& o = w.createObject("Canvas");
  o.addComponent<CanvasScaler>();
  o.addComponent<Canvas>();
  return o;
}

// A 100 x 40 badge pinned to the canvas's top-right corner.
RectTransform& cornerBadge(GameObject& canvas) {
  // With anchor and pivot both in the corner, the offset of -10 is the gap to the parent's edges.
  // The badge's lower-left corner is therefore 110 left of and 50 below the parent's top-right
  // corner, the numbers used in the expectations below.
  GameObject& o = canvas.world().createObject("Badge", &canvas);
  auto& rt = o.addComponent<RectTransform>();
  rt.setAnchors({1, 1}, {1, 1});
  rt.setPivot({1, 1});
  rt.setSizeDelta({100, 40});
  rt.setAnchoredPosition({-10, -10});
  return rt;
}

// Matching the width gives scale = width / 768, so 2400 pixels give 3.125 and a canvas 1080 /
// 3.125 = 345.6 high. Matching the height gives 1080 / 432 = 2.5 and a canvas 960 wide. The 1280 x
// 1024 case is narrower than 16:9, so it stays on the width even with the rule applied.
TEST(UiLayout, CanvasScalerFitsTheScreen) {
  struct Case {
    int width, height;
    bool wideRule;
    float scale;
    Vec2 canvas;
  } cases[] = {
      {1920, 1080, true, 2.5f, {768, 432}},      // exactly 16:9: match stays on width
      {2400, 1080, true, 2.5f, {960, 432}},      // wider than 16:9: match height
      {2400, 1080, false, 3.125f, {768, 345.6f}},
      {1280, 1024, true, 1280.0f / 768, {768, 614.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.wideRule ? " with the wide rule" : ""));
    World w;
    w.screen() = {c.width, c.height};
    GameObject& canvas = makeCanvas(w);
    if (c.wideRule) canvas.getComponent<CanvasScaler>()->matchHeightOnWideScreens(w.screen());
    RectTransform& badge = cornerBadge(canvas);
    w.step();
    Canvas& cv = *canvas.getComponent<Canvas>();
    EXPECT_NEAR(cv.scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(cv.size().x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(cv.size().y, c.canvas.y, 1e-3f);
    float k = c.scale;
    // At 1920 x 1080 this is 1645, 955 with a size of 250 x 100; in canvas units from the centre
    // it is 274, 166 with a size of 100 x 40.
    expectRect(badge.screenRect(), {c.width - 110 * k, c.height - 50 * k, 100 * k, 40 * k});
    expectRect(badge.canvasRect(), {c.canvas.x / 2 - 110, c.canvas.y / 2 - 50, 100, 40});
  }
}

TEST(UiLayout, AnchoredPositionHoldsAcrossScreensAndFollowsTheTransform) {
  World w;
  GameObject& canvas = makeCanvas(w);
  RectTransform& badge = cornerBadge(canvas);
  w.step();
  // A tween of the local x is a move of the anchored position.
  badge.transform().setLocalPosition(badge.transform().localPosition() + Vec3{-30, 0, 0});
  EXPECT_NEAR(badge.anchoredPosition().x, -40, 1e-4f);

  // The height and so the scale of 2.5 stay the same and only the width grows; the badge must move
  // along with the right edge and keep its offset of -40.
  w.screen() = {2400, 1080};
  canvas.getComponent<CanvasScaler>()->matchHeightOnWideScreens(w.screen());
  w.step();
  // The frame start re-lays the rectangles, so a plain transform read (a tween's target) is right.
  Vec3 pivot = badge.transform().position();
  EXPECT_NEAR(pivot.x, 2400 - 40 * 2.5f, 1e-3f);
  EXPECT_NEAR(pivot.y, 1080 - 10 * 2.5f, 1e-3f);
  EXPECT_NEAR(badge.anchoredPosition().x, -40, 1e-4f);
  EXPECT_NEAR(badge.anchoredPosition().y, -10, 1e-4f);
  // The left edge is 140 units from the right side: 40 of offset plus 100 of width.
  expectRect(badge.screenRect(), {2400 - 140 * 2.5f, 1080 - 50 * 2.5f, 250, 100});
}

TEST(UiLayout, StretchedPanelFillsItsLayerAndOffsetsInset) {
  World w;
  GameObject& canvas = makeCanvas(w);
  GameObject& layer = w.createObject("WindowUI", &canvas);
  auto& layerRect = layer.addComponent<RectTransform>();
  layerRect.stretchToParent();
  // The z offset must survive in the local position without shifting the layer in x or y.
  layerRect.setAnchoredPosition3D({0, 0, -100});
  GameObject& panel = w.createObject("Panel", &layer);
  auto& panelRect = panel.addComponent<RectTransform>();
  panelRect.stretchToParent();
  // On a stretched rectangle the offsets are insets from the parent's lower-left and upper-right
  // corners, so those at the upper right are negative. The width is 768 - 10 - 30 = 728 and the
  // height 432 - 20 - 40 = 372.
  panelRect.setOffsetMin({10, 20});
  panelRect.setOffsetMax({-30, -40});
  EXPECT_NEAR(layerRect.size().x, 768, 1e-3f);
  EXPECT_NEAR(layerRect.size().y, 432, 1e-3f);
  expectRect(panelRect.canvasRect(), {-384 + 10, -216 + 20, 768 - 40, 432 - 60});
  EXPECT_NEAR(layer.transform().localPosition().z, -100, 1e-4f);
}

TEST(UiLayout, RotatedAndScaledWidgetsHitTheirOwnFootprint) {
  World w;
  GameObject& canvas = makeCanvas(w);
  GameObject& bar = w.createObject("Bar", &canvas);
  auto& rt = bar.addComponent<RectTransform>();
  rt.setSizeDelta({200, 20});
  bar.transform().setLocalEulerAngles({0, 0, 90});  // now tall and thin on screen
  Vec2 centre{960, 540};
  // These points are in pixels. Turned upright, the bar reaches 250 pixels up and down but only 25
  // to each side, so 200 up is a hit and 200 to the right is not.
  EXPECT_TRUE(rt.containsScreenPoint(centre + Vec2{0, 200}));
  EXPECT_FALSE(rt.containsScreenPoint(centre + Vec2{200, 0}));
  bar.transform().setLocalScale({0, 0, 1});  // a pop-up before it opens
  // At zero scale the bar covers no area, and even its own centre is a miss.
  EXPECT_FALSE(rt.containsScreenPoint(centre));
}

// A rectangle keeps its size and anchor point until the layout changes; each change below must
// show in the very next read, without a frame between, and after the next frame start alike.
TEST(UiLayout, AChangeToTheLayoutShowsInTheNextRead) {
  // The world comes first because the object references below are created from it, in the order
  // they are declared. Holder is a plain object above the canvas, there for the case that moves
  // the canvas's parent.
  struct Scene {
    World w;
    GameObject& holder = w.createObject("Holder");
    GameObject& canvas = w.createObject("Canvas", &holder);
    GameObject& panelObject = w.createObject("Panel", &canvas);
    GameObject& otherObject = w.createObject("Other", &canvas);
    CanvasScaler* scaler = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* other = nullptr;
    RectTransform* badge = nullptr;
    Scene() {
      scaler = &canvas.addComponent<CanvasScaler>();
      canvas.addComponent<Canvas>();
      panel = &panelObject.addComponent<RectTransform>();
      panel->setSizeDelta({400, 200});  // centred: -200..200 x -100..100 canvas units
      other = &otherObject.addComponent<RectTransform>();
      other->setAnchors({0, 0}, {0, 0});
      other->setPivot({0, 0});
      other->setSizeDelta({200, 100});  // in the lower-left corner
      other->setAnchoredPosition({0, 0});
      badge = &cornerBadge(panelObject);
    }
  };
  struct Case {
    const char* change;
    std::function<void(Scene&)> apply;
    // Worked from the parent's top-right corner. At first the panel's corner is at (200, 100), so
    // the badge starts at (90, 50) units, which is 960 + 225 = 1185 and 540 + 125 = 665. With the
    // scaler destroyed a unit is one pixel, giving 1050 and 590.
    Rect screen;  // the badge's rectangle on the 1920 x 1080 screen afterwards
  } cases[] = {
      {"nothing", [](Scene&) {}, {1185, 665, 250, 100}},
      {"the parent's size", [](Scene& s) { s.panel->setSizeDelta({600, 300}); }, {1435, 790, 250, 100}},
      {"the parent's anchors", [](Scene& s) { s.panel->setAnchors({0, 0}, {1, 1}); }, {2145, 1205, 250, 100}},
      {"another parent",
       [](Scene& s) {
         s.badge->gameObject().setParent(&s.otherObject);
         // Sets the offset again after the change of parent, so that the badge sits 10 units
         // inside Other's corner: (200 - 110) * 2.5 = 225 and (100 - 50) * 2.5 = 125.
         s.badge->setAnchoredPosition({-10, -10});
       },
       {225, 125, 250, 100}},
      {"the screen", [](Scene& s) { s.w.screen() = {960, 540}; }, {592.5f, 332.5f, 125, 50}},
      {"the scaler's reference", [](Scene& s) { s.scaler->setReferenceResolution({960, 540}); }, {1140, 640, 200, 80}},
      {"the scaler destroyed", [](Scene& s) { s.w.destroy(s.scaler); }, {1050, 590, 100, 40}},
      {"the canvas's parent moved", [](Scene& s) { s.holder.transform().setPosition({500, 70, 0}); }, {1185, 665, 250, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene s;
    s.w.step();
    // Reads the rectangle before the change, so that a remembered value exists which the change
    // has to replace.
    expectRect(s.badge->screenRect(), {1185, 665, 250, 100});
    c.apply(s);
    expectRect(s.badge->screenRect(), c.screen);
    // None of the changes may alter the badge's own offset; only the surroundings it is measured
    // from differ.
    EXPECT_NEAR(s.badge->anchoredPosition().x, -10, 1e-4f);
    EXPECT_NEAR(s.badge->anchoredPosition().y, -10, 1e-4f);
    s.w.step();
    expectRect(s.badge->screenRect(), c.screen);
  }
}

}  // namespace
}  // namespace engine
