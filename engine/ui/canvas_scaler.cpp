/*
 * Computes the scale factor a canvas applies to its units and announces every change that could
 * alter it. Setters and template reading both end in changed(), which marks the layout as changed
 * and tells the event system if there is one.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler);

void CanvasScaler::changed() {
  RectTransform::layoutChanged();
  // The constructor calls this too, before the component belongs to an object, so the world is
  // asked for only once attached.
  if (attached())
    if (auto* events = world().findService<EventSystem>()) events->layoutChanged();
}

void CanvasScaler::setReferenceResolution(Vec2 r) {
  reference_ = r;
  changed();
}

void CanvasScaler::setMatch(float m) {
  match_ = std::clamp(m, 0.0f, 1.0f);
  changed();
}

float CanvasScaler::scaleFactorFor(const ScreenSize& screen) const {
  // Sizes of zero or less have no usable logarithm or ratio, so the factor falls back to 1.
  if (screen.width <= 0 || screen.height <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
  // Blending in log space keeps the factor the same whichever way the screen is off the reference.
  float logW = std::log2(static_cast<float>(screen.width) / reference_.x);
  float logH = std::log2(static_cast<float>(screen.height) / reference_.y);
  // With a 768 x 432 reference, a 2400 x 1080 screen and match 0.5, the ratios 3.125 and 2.5 blend
  // to their geometric mean, about 2.795.
  return std::exp2(lerp(logW, logH, match_));
}

bool CanvasScaler::isWideScreen(const ScreenSize& screen) {
  if (screen.height <= 0) return false;
  return static_cast<float>(screen.width) / static_cast<float>(screen.height) > kWideAspect;
}

bool CanvasScaler::matchHeightOnWideScreens(const ScreenSize& screen) {
  if (!isWideScreen(screen)) return false;
  match_ = 1;
  changed();
  return true;
}

void CanvasScaler::readFields(const TemplateFields& f) {
  Vec2 r;
  if (f.read("referenceResolution", r)) {
    if (r.x <= 0 || r.y <= 0) f.fail("referenceResolution", "must be positive");
    setReferenceResolution(r);
  }
  float m;
  if (f.read("match", m)) setMatch(m);
}

}  // namespace engine
