/*
 * Walks the object tree under the canvases and numbers the active objects in the order visited,
 * giving each drawn graphic a sorting order and a depth. Both queries build on that walk: one
 * sorts back to front, the other filters by pointer position and sorts front to back, so its first
 * hit is the topmost.
 */
#include "engine/internal/widget_raycast.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Passed by value, so what a canvas changes reaches its own subtree and not its siblings.
struct WalkState {
  bool underCanvas = false;
  bool canvasOn = true;
  bool raycasterOn = true;
  int order = 0;
};

void walk(GameObject& o, WalkState s, int& depth, const std::function<void(const DrawnGraphic&)>& visit) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (Canvas* c = o.getComponent<Canvas>()) {
    // A nested canvas keeps the order it inherits unless it overrides: inside an order 5 canvas,
    // one set to 2 without overrideSorting still yields 5.
    if (!s.underCanvas || c->overrideSorting()) s.order = c->sortingOrder();
    s.underCanvas = true;
    s.canvasOn = s.canvasOn && c->enabled();
    GraphicRaycaster* r = o.getComponent<GraphicRaycaster>();
    // Replaced, not combined as canvasOn is: the nearest canvas decides, and one without a
    // raycaster takes input.
    s.raycasterOn = !r || r->enabled();
  }
  // Numbered before the children, so at equal sorting order a child lies above its parent.
  int at = depth++;
  if (s.underCanvas && s.canvasOn)
    for (auto& comp : o.components())
      if (auto* g = componentAs<Graphic>(comp.get()); g && !g->destroyed() && g->enabled())
        visit(DrawnGraphic{g, s.order, at, s.raycasterOn});
  for (GameObject* child : o.children()) walk(*child, s, depth, visit);
}
}  // namespace

void forEachDrawnGraphic(World& world, const std::function<void(const DrawnGraphic&)>& visit) {
  int depth = 0;
  // Graphics are drawn only under a canvas, and every canvas registers with the event system: the
  // roots without one (the 3D scene) need no walk. Depths stay in walk order.
  const EventSystem* events = world.findService<EventSystem>();
  std::vector<const GameObject*> canvasRoots;
  if (events)
    for (const Ref<Canvas>& ref : events->canvases())
      if (const Canvas* c = ref.get()) {
        const GameObject* root = &c->gameObject();
        while (root->parent()) root = root->parent();
        canvasRoots.push_back(root);
      }
  for (GameObject* root : world.roots()) {
    if (events && std::find(canvasRoots.begin(), canvasRoots.end(), root) == canvasRoots.end()) continue;
    walk(*root, WalkState{}, depth, visit);
  }
}

std::vector<DrawnGraphic> drawnGraphics(World& world) {
  std::vector<DrawnGraphic> out;
  forEachDrawnGraphic(world, [&](const DrawnGraphic& d) { out.push_back(d); });
  // Order wins over depth: order 0, depth 9 comes before order 1, depth 2.
  std::stable_sort(out.begin(), out.end(), [](const DrawnGraphic& a, const DrawnGraphic& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth < b.depth;
  });
  return out;
}

std::vector<WidgetHit> raycastWidgets(World& world, Vec2 p) {
  std::vector<WidgetHit> hits;
  forEachDrawnGraphic(world, [&](const DrawnGraphic& d) {
    Graphic& g = *d.graphic;
    GameObject& o = g.gameObject();
    if (!d.takesInput || !g.raycastTarget()) return;
    // The walk visits an object's graphics one after another, so comparing with the last hit is
    // enough.
    if (!hits.empty() && hits.back().object == &o) return;  // one entry per object
    if (!CanvasGroup::blocksRaycastsAt(o) || !Mask::allowsHitAt(o, p)) return;
    RectTransform* rt = RectTransform::of(o);
    if (!rt || !rt->containsScreenPoint(p) || !g.acceptsHit(p)) return;
    hits.push_back({&o, &g, d.sortingOrder, d.depth});
  });
  std::stable_sort(hits.begin(), hits.end(), [](const WidgetHit& a, const WidgetHit& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
  });
  return hits;
}

}  // namespace engine
