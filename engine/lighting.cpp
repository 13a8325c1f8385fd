/*
 * Works out how much of a surface's colour fog leaves at a distance, and fills a light's fields
 * from a template, reporting values outside their range.
 */
#include "engine/lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/template.h"

namespace engine {

ENGINE_COMPONENT(Light);

float Lighting::fogFactor(float distance) const {
  if (!fog) return 1.0f;
  // A negative distance counts as zero, so the exponential modes never grow past 1.
  float d = std::max(distance, 0.0f);
  float f = 1.0f;
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. An empty or reversed span
      // would divide badly, so it becomes a hard step at the end distance.
      f = span > 0 ? (fogEndDistance - d) / span : (d < fogEndDistance ? 1.0f : 0.0f);
      break;
    }
    case FogMode::Exponential:
      f = std::exp(-fogDensity * d);
      break;
    case FogMode::ExponentialSquared: {
      float x = fogDensity * d;
      // Density 0.01 at distance 100 gives x = 1 and a factor of about 0.37.
      f = std::exp(-x * x);
      break;
    }
  }
  return std::clamp(f, 0.0f, 1.0f);
}

std::optional<LightType> lightTypeFromName(std::string_view name) {
  if (name == "Directional") return LightType::Directional;
  if (name == "Point") return LightType::Point;
  if (name == "Spot") return LightType::Spot;
  return std::nullopt;
}

void Light::readFields(const TemplateFields& f) {
  std::string name;
  if (f.read("lightType", name)) {
    auto t = lightTypeFromName(name);
    if (!t) f.fail("lightType", "must be \"Directional\", \"Point\" or \"Spot\", not \"" + name + "\"");
    type = *t;
  }
  f.read("color", color);
  // The negated test also catches NaN, which a plain intensity < 0 would let through.
  if (f.read("intensity", intensity) && !(intensity >= 0)) f.fail("intensity", "must be 0 or more");
  if (f.read("range", range) && !(range >= 0)) f.fail("range", "must be 0 or more");
  if (f.read("spotAngle", spotAngle) && !(spotAngle >= 0 && spotAngle < 180))
    f.fail("spotAngle", "must lie between 0 and 179 degrees");
}

}  // namespace engine
