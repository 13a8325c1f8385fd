#pragma once
// Hit testing of the interface: which raycast targets lie under a screen point, topmost first.
//
// Draw order: canvases by sorting order (higher on top); within a canvas, the hierarchy in order,
// so later siblings and deeper children are on top; root objects in creation order. A graphic is
// hit when its object is active, the graphic enabled and a raycast target, every canvas above it
// enabled (and its canvas's raycaster, if any, enabled), every canvas group above it blocks
// raycasts, every mask above it contains the point, the point lies in its rectangle, and the
// graphic accepts the point (a hole mask's hole does not).
#include <functional>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
class Graphic;
class World;

struct WidgetHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;
  int depth = 0;  // place in the hierarchy walk; larger is drawn later
};

struct DrawnGraphic {
  Graphic* graphic = nullptr;
  int sortingOrder = 0;
  int depth = 0;
  bool takesInput = true;  // its canvas's raycaster is on
};

// Every enabled graphic on an active object under an enabled canvas, in hierarchy order.
void forEachDrawnGraphic(World& world, const std::function<void(const DrawnGraphic&)>& visit);
// The same, sorted back to front.
std::vector<DrawnGraphic> drawnGraphics(World& world);
// The objects whose raycast targets lie under the point, topmost first, one entry per object.
std::vector<WidgetHit> raycastWidgets(World& world, Vec2 screenPoint);

}  // namespace engine
