#pragma once
// Cameras: how the world is seen, and conversions between world points, viewport points and
// screen pixels.
//
// A camera looks along its transform's forward axis (+z), with its up axis up on screen; its
// scale plays no part. The picture fills the whole screen, so its aspect is world().screen()'s
// width over height. Conventions, the same as the input's:
// - screen points are pixels, origin bottom-left, x to the right, y up;
// - viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right;
// - the z of a screen or viewport point is the distance in front of the camera along its
//   forward axis (negative behind it). screenToWorldPoint takes that z as the depth at which to
//   place the point.
// A perspective camera projects points behind it mirrored through the centre, with a negative
// z; callers that care test z (or the direction) first.
//
// Template fields (all optional): "orthographic" (bool), "fieldOfView" (vertical, degrees, in
// (0, 180)), "orthographicSize" (half the visible height in world units, > 0), "nearClipPlane",
// "farClipPlane" (near < far), "depth" (number), "backgroundColor" ([r, g, b, a]), "rect"
// ([x, y, width, height] in viewport units: the part of the screen it draws to), "targetTexture"
// (a name: the camera draws into the interface's RawImages showing that name, not the screen).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ray.h"

namespace engine {

class World;

class Camera : public Component {
 public:
  Camera();

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the visible height, world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order: lower draws first
  Color backgroundColor = Color::black();
  // The part of the screen the camera draws to, in viewport units (x, y from the bottom-left).
  float rectX = 0, rectY = 0, rectW = 1, rectH = 1;
  // When set, the camera draws into the RawImages that show this name instead of the screen.
  std::string targetTexture;
  bool fillsScreen() const { return rectX <= 0 && rectY <= 0 && rectX + rectW >= 1 && rectY + rectH >= 1; }

  // Width over height of the screen the camera draws to.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  // The ray from the near plane through the point (z ignored): from the camera's eye for a
  // perspective camera, straight along forward for an orthographic one.
  Ray screenPointToRay(Vec3 screen) const;
  Ray screenPointToRay(Vec2 screen) const { return screenPointToRay(Vec3{screen.x, screen.y, 0}); }
  Ray viewportPointToRay(Vec3 viewport) const;

  // The enabled camera on an active object tagged "MainCamera" that was created first; null
  // when there is none. Without an argument, in the current world.
  static Camera* main();
  static Camera* main(const World& world);
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();
  static std::vector<Camera*> allCameras(const World& world);
  // The same into a list kept by the caller (no allocation once it has grown).
  static void allCameras(const World& world, std::vector<Camera*>& out);

 protected:
  void onEnable() override;
  void onDisable() override;
  void readFields(const TemplateFields& fields) override;

 private:
  friend struct CameraList;
  // Camera-space point (x right, y up, z forward) of a world point, and back.
  Vec3 toCameraSpace(Vec3 world) const;
  Vec3 fromCameraSpace(Vec3 local) const;
  // Half the visible width and height at one unit of depth (perspective) or in total
  // (orthographic).
  Vec2 halfExtent() const;

  uint64_t sequence_;
};

}  // namespace engine
