/*
 * Checks which widget the pointer finds at a given point when canvases, siblings, masks and groups
 * overlap. The tests build overlapping boxes and ask the event system for the topmost hit,
 * comparing hierarchy paths, or send a click and count which button heard it. Being found and
 * reacting are separate matters here: a widget can catch the pointer and still do nothing with it.
 * Most queries follow a change directly, with no world step between, so hit testing has to work
 * from the current state of the objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"

namespace engine {
namespace {

// 1920 x 1080 with the 768-unit canvas: 2.5 pixels a unit, canvas centre at (960, 540).
Vec2 screenAt(Vec2 canvasUnits) { return {960 + canvasUnits.x * 2.5f, 540 + canvasUnits.y * 2.5f}; }

// The order ranks this canvas against the others in the world, whichever was created first.
GameObject& makeCanvas(World& w, const std::string& name, int order = 0) {
  GameObject& o = w.createObject(name);
  o.addComponent<CanvasScaler>();
  o.addComponent<Canvas>().setSortingOrder(order);
  return o;
}

// Offset from the parent's centre, with an Image so that the box catches the pointer by default.
GameObject& box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = parent.world().createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(at);
  o.addComponent<Image>();
  return o;
}

// Gives the full hierarchy path of the front widget, so a wrong hit shows by name in the failure;
// an empty spot gives a text that no object here has as its path.
std::string topAt(World& w, Vec2 canvasUnits) {
  GameObject* top = w.service<EventSystem>().topmostAt(screenAt(canvasUnits));
  return top ? top->path() : "(nothing)";
}

TEST(UiHit, SortingOrderThenHierarchyDecidesWhatIsOnTop) {
  World w;
  // Made first but sorted higher: the popup canvas is over the main one.
  GameObject& popup = makeCanvas(w, "Popup", 10);
  box(popup, "Dialog", {0, 0}, {100, 100});
  GameObject& main = makeCanvas(w, "Main", 0);
  GameObject& back = box(main, "Back", {0, 0}, {700, 400});
  box(back, "Child", {150, 0}, {100, 100});
  box(main, "Front", {200, 0}, {100, 100});  // later sibling of Back: over Back's child
  // A canvas nested in Back with its own sorting order of 100, which lifts Toast over Cover
  // although Cover comes later in Main. The layer has no Image, so it catches nothing itself and
  // {0, 150} still finds Back.
  GameObject& layer = w.createObject("Layer", &back);
  layer.addComponent<RectTransform>().stretchToParent();
  layer.addComponent<Canvas>();
  layer.getComponent<Canvas>()->setOverrideSorting(true);
  layer.getComponent<Canvas>()->setSortingOrder(100);
  box(layer, "Toast", {-200, 0}, {100, 100});
  box(main, "Cover", {-200, 0}, {100, 100});  // drawn after, but in a lower-sorted canvas
  w.step();

  EXPECT_EQ(topAt(w, {0, 0}), "Popup/Dialog");
  // x 180 lies in both Child (100 to 200) and Front (150 to 250), where the later sibling wins; x
  // 120 lies in Child alone.
  EXPECT_EQ(topAt(w, {180, 0}), "Main/Front");
  EXPECT_EQ(topAt(w, {120, 0}), "Main/Back/Child");
  EXPECT_EQ(topAt(w, {-200, 0}), "Main/Back/Layer/Toast");
  EXPECT_EQ(topAt(w, {0, 150}), "Main/Back");
  EXPECT_EQ(topAt(w, {0, 300}), "(nothing)");
  // The full list runs from front to back: Front, Child, Back. Dialog ends at x 50 and is not in
  // it.
  auto all = w.service<EventSystem>().raycastAll(screenAt({180, 0}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].object->path(), "Main/Back/Child");
  EXPECT_EQ(all[2].object->path(), "Main/Back");
}

TEST(UiHit, HiddenDisabledAndCollapsedWidgetsLetThePointerThrough) {
  struct Case {
    const char* what;
    // Receives the front box; its parent is the Top canvas, which some cases switch off instead of
    // the box.
    std::function<void(GameObject& front)> hide;
  } cases[] = {
      {"inactive object", [](GameObject& f) { f.setActive(false); }},
      {"inactive parent", [](GameObject& f) { f.parent()->setActive(false); }},
      {"disabled image", [](GameObject& f) { f.getComponent<Image>()->setEnabled(false); }},
      {"not a raycast target", [](GameObject& f) { f.getComponent<Image>()->setRaycastTarget(false); }},
      {"disabled canvas", [](GameObject& f) { f.parent()->getComponent<Canvas>()->setEnabled(false); }},
      {"disabled raycaster",
       [](GameObject& f) { f.parent()->addComponent<GraphicRaycaster>().setEnabled(false); }},
      {"scaled to zero", [](GameObject& f) { f.transform().setLocalScale({0, 0, 1}); }},
      {"group not blocking", [](GameObject& f) { f.addComponent<CanvasGroup>().setBlocksRaycasts(false); }},
      {"destroyed", [](GameObject& f) { f.world().destroy(&f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, since the changes are not undone.
    World w;
    GameObject& main = makeCanvas(w, "Main", 0);
    box(main, "Below", {0, 0}, {300, 300});
    GameObject& top = makeCanvas(w, "Top", 5);
    GameObject& front = box(top, "Front", {0, 0}, {100, 100});
    // Shows that Front wins before the change, so that the second check can be put down to the
    // change.
    EXPECT_EQ(topAt(w, {0, 0}), "Top/Front");
    // No step follows, so even a destroyed object must stop catching the pointer at once.
    c.hide(front);
    EXPECT_EQ(topAt(w, {0, 0}), "Main/Below");
  }
}

TEST(UiHit, TransparentAndNonInteractableWidgetsStillBlock) {
  World w;
  GameObject& main = makeCanvas(w, "Main");
  GameObject& buy = box(main, "Buy", {0, 0}, {200, 100});
  int clicks = 0;
  buy.addComponent<Button>().onClick().add([&] { ++clicks; });
  GameObject& glass = box(main, "Glass", {0, 0}, {300, 300});
  // Fully transparent, yet still a raycast target: colour plays no part in hit testing.
  glass.getComponent<Image>()->setColor(Color::clear());
  EXPECT_EQ(topAt(w, {0, 0}), "Main/Glass");

  // A group that stops interaction keeps catching the pointer: the click is swallowed.
  glass.getComponent<Image>()->setRaycastTarget(false);
  // With Glass out of the way the pointer reaches Buy, so the group on the canvas is what stops
  // the click. Switching it back on lets the same click count.
  auto& group = main.addComponent<CanvasGroup>();
  group.setInteractable(false);
  clickAt(w, screenAt({0, 0}));
  EXPECT_EQ(clicks, 0);
  group.setInteractable(true);
  clickAt(w, screenAt({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST(UiHit, MaskClipsItsChildren) {
  World w;
  GameObject& main = makeCanvas(w, "Main");
  GameObject& view = box(main, "View", {0, 0}, {200, 100});
  view.addComponent<RectMask>();
  box(view, "Row", {0, 0}, {400, 50});  // sticks out both sides
  // The view ends at x 100 and the row at x 200, so 90 is inside both and 150 is on the clipped
  // part of the row. Once the mask is disabled, 150 hits the row.
  EXPECT_EQ(topAt(w, {90, 0}), "Main/View/Row");
  EXPECT_EQ(topAt(w, {150, 0}), "(nothing)");
  view.getComponent<RectMask>()->setEnabled(false);
  EXPECT_EQ(topAt(w, {150, 0}), "Main/View/Row");
}

TEST(UiHit, HoleMaskLetsClicksThroughOnlyInsideItsHole) {
  World w;
  GameObject& main = makeCanvas(w, "Main");
  int play = 0, shop = 0;
  box(main, "Play", {-100, 0}, {80, 40}).addComponent<Button>().onClick().add([&] { ++play; });
  box(main, "Shop", {100, 0}, {80, 40}).addComponent<Button>().onClick().add([&] { ++shop; });
  GameObject& tutorial = makeCanvas(w, "Tutorial", 500);
  // Covers the whole canvas above Main and has no Image: the HoleMask itself catches the pointer
  // outside its hole.
  GameObject& dim = w.createObject("Highlight", &tutorial);
  dim.addComponent<RectTransform>().stretchToParent();
  auto& hole = dim.addComponent<HoleMask>();
  hole.setTarget(RectTransform::of(*w.find("Main/Play")));

  // Shop is under the mask and stays at 0, while Play lies in the hole and gets its click.
  clickAt(w, screenAt({100, 0}));
  clickAt(w, screenAt({-100, 0}));
  EXPECT_EQ(play, 1);
  EXPECT_EQ(shop, 0);
  // Play reaches up to y 20, so y 30 is back on the mask.
  EXPECT_EQ(topAt(w, {-100, 30}), "Tutorial/Highlight");  // just above the hole

  // Aimed at the other control, the hole moves with it.
  hole.setTarget(RectTransform::of(*w.find("Main/Shop")));
  clickAt(w, screenAt({-100, 0}));
  clickAt(w, screenAt({100, 0}));
  EXPECT_EQ(play, 1);
  EXPECT_EQ(shop, 1);

  // A fixed hole in the mask's own units, and no hole at all once the target is gone.
  hole.clearTarget();
  // Measured from the mask's centre: x -140 to -60 and y -20 to 20, exactly Play's rectangle.
  hole.setHole({-140, -20, 80, 40});
  EXPECT_EQ(topAt(w, {-100, 0}), "Main/Play");
  // Without a hole the mask blocks the spot it let through a moment ago.
  hole.clearHole();
  EXPECT_EQ(topAt(w, {-100, 0}), "Tutorial/Highlight");
}

}  // namespace
}  // namespace engine
