#pragma once
// Scene lighting: the world's fog and ambient light (a per-world service), and light sources
// (components). Nothing here draws; the front-end reads these when it renders.
//
//   auto& lighting = world.service<engine::Lighting>();
//   lighting.fog = true;
//   lighting.fogColor = {0.6f, 0.7f, 0.8f};
//
// Light template fields (all optional): "lightType" ("Directional", "Point" or "Spot"),
// "color" ([r, g, b, a]), "intensity" (>= 0), "range" (>= 0), "spotAngle" (degrees, 0..179).
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class Lighting {
 public:
  explicit Lighting(World&) {}

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;  // exponential modes
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogStartDistance = 0.0f;  // linear mode
  float fogEndDistance = 300.0f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  std::string skybox;  // resource name; empty for none

  // How much of a surface's own colour survives at that distance from the camera: 1 with fog
  // off, falling towards 0 as the fog thickens. Always within [0, 1].
  float fogFactor(float distance) const;
};

enum class LightType { Directional, Point, Spot };
std::optional<LightType> lightTypeFromName(std::string_view name);

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;     // point and spot
  float spotAngle = 30.0f;  // spot, full cone in degrees

  // Shining: enabled on an active object.
  bool shining() const { return isActiveAndEnabled(); }

 protected:
  void readFields(const TemplateFields& fields) override;
};

}  // namespace engine
