// Cameras (conversions, rays, the main camera) and the lighting settings, driven through a
// headless world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/lighting.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {
namespace {

// Compares each axis on its own, so a failure shows which one is off. Callers pass a wider eps for
// pixel values, where float error is larger.
void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// The camera's lens settings are public fields that callers set afterwards. The tag defaults to
// "Untagged", so Camera::main skips the camera unless a test asks otherwise.
Camera& makeCamera(World& w, bool orthographic, Vec3 position, Vec3 euler = {}, std::string tag = "Untagged") {
  GameObject& o = w.createObject("Camera");
  o.setTag(std::move(tag));
  o.transform().setPosition(position);
  o.transform().setEulerAngles(euler);
  Camera& c = o.addComponent<Camera>();
  c.orthographic = orthographic;
  return c;
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct Pose {
  const char* name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
};

class CameraRoundTrip : public ::testing::TestWithParam<Pose> {};

// Converts points to screen and viewport space and back, for both kinds of camera and several
// poses. Both lens fields are set for every pose, though fieldOfView matters only to perspective
// and orthographicSize only to orthographic cameras.
TEST_P(CameraRoundTrip, WorldScreenAndViewportPointsConvertBothWays) {
  World w;
  const Pose& pose = GetParam();
  Camera& cam = makeCamera(w, pose.orthographic, pose.position, pose.euler);
  cam.fieldOfView = 50;
  cam.orthographicSize = 7;
  const Vec3 forward = cam.transform().forward();
  // The longest offset is about 5.1 units, less than the 12 units ahead, so every point stays in
  // front of the camera however it is turned.
  for (Vec3 offset : {Vec3{0, 0, 0}, Vec3{1.5f, -2, 0.5f}, Vec3{-3, 1, 4}}) {
    Vec3 p = pose.position + forward * 12 + offset;
    Vec3 screen = cam.worldToScreenPoint(p);
    Vec3 viewport = cam.worldToViewportPoint(p);
    // z is the depth along the camera's forward axis, for both kinds.
    EXPECT_NEAR(screen.z, dot(p - pose.position, forward), 1e-3f);
    expectNear(cam.screenToWorldPoint(screen), p);
    expectNear(cam.viewportToWorldPoint(viewport), p);
    expectNear(cam.viewportToScreenPoint(viewport), screen, 1e-2f);
    // The ray through the screen point passes through the world point.
    Ray ray = cam.screenPointToRay(Vec2{screen.x, screen.y});
    Vec3 toPoint = p - ray.origin;
    // The dot product gives the distance along the ray to the spot nearest p, which is right only
    // for a direction of unit length. That spot equals p only if the ray really passes through it.
    expectNear(ray.origin + ray.direction * dot(toPoint, ray.direction), p, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraRoundTrip,
                         ::testing::Values(Pose{"perspective", false, {0, 0, 0}, {0, 0, 0}},
                                           Pose{"perspectiveTilted", false, {3, 8, -20}, {30, 45, 0}},
                                           Pose{"orthographic", true, {0, 0, -10}, {0, 0, 0}},
                                           Pose{"orthographicLookingDown", true, {2, 20, 1}, {90, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, PerspectiveEdgesFollowFieldOfViewAndScreenAspect) {
  World w;
  Camera& cam = makeCamera(w, false, {0, 0, 0});
  cam.fieldOfView = 60;
  const float d = 10;
  // The field of view is the full vertical angle, so half of 60 degrees is used: 10 * tan(30°) is
  // about 5.77. Times the aspect of 16:9 this gives a half width of about 10.26.
  const float halfHeight = d * std::tan(30 * kDeg2Rad);
  const float aspect = 1920.0f / 1080.0f;
  expectNear(cam.worldToViewportPoint({0, halfHeight, d}), {0.5f, 1, d});
  // The bottom left corner of the view is viewport (0, 0) and the top right is (1, 1), so y grows
  // upwards.
  expectNear(cam.worldToViewportPoint({-halfHeight * aspect, -halfHeight, d}), {0, 0, d});
  expectNear(cam.worldToScreenPoint({0, 0, d}), {960, 540, d});

  // The new size takes effect without a step, since the camera's aspect follows the world's
  // screen.
  w.screen() = {768, 1366};  // a portrait phone
  EXPECT_NEAR(cam.aspect(), 768.0f / 1366.0f, 1e-6f);
  // The vertical angle stays fixed when the screen turns: the half height is still about 5.77,
  // while the half width shrinks to about 3.25.
  expectNear(cam.worldToScreenPoint({halfHeight * 768.0f / 1366.0f, halfHeight, d}), {768, 1366, d}, 1e-2f);
}

TEST(Camera, OrthographicSizeIsHalfTheVisibleHeightAtAnyDepth) {
  World w;
  Camera& cam = makeCamera(w, true, {1, 2, -10});
  cam.orthographicSize = 5;
  // 5 * 16 / 9 is about 8.89, so with the camera at (1, 2) the top right corner of the view is
  // near (9.89, 7).
  const float halfWidth = 5 * 1920.0f / 1080.0f;
  for (float z : {0.0f, 25.0f}) {
    // The same x and y land on the same pixel at both distances; only the depth changes, from 10
    // to 35.
    expectNear(cam.worldToScreenPoint({1 + halfWidth, 2 + 5, z}), {1920, 1080, z + 10}, 1e-2f);
    expectNear(cam.worldToScreenPoint({1, 2, z}), {960, 540, z + 10}, 1e-2f);
  }
  // A screen point at depth -1 lies just behind the camera, over the same spot.
  expectNear(cam.screenToWorldPoint({960, 540, -1}), {1, 2, -11});
  Ray ray = cam.screenPointToRay(Vec2{1920, 1080});
  expectNear(ray.direction, {0, 0, 1});
  // An orthographic ray starts at its own point on the near plane and not at the camera, and all
  // such rays run parallel to the forward axis.
  expectNear(ray.origin, {1 + halfWidth, 7, -10 + cam.nearClipPlane});
}

TEST(Camera, PerspectiveRayStartsOnTheNearPlaneAndLooksOut) {
  World w;
  Camera& cam = makeCamera(w, false, {0, 10, 0}, {90, 0, 0});  // looking straight down
  Ray centre = cam.screenPointToRay(Vec2{960, 540});
  expectNear(centre.direction, {0, -1, 0});
  // Forward is down here, so the near plane lies below the camera and its distance is subtracted
  // from y.
  expectNear(centre.origin, {0, 10 - cam.nearClipPlane, 0});
  // A point behind the camera comes out with a negative depth.
  EXPECT_LT(cam.worldToViewportPoint({0, 20, 0}).z, 0);
}

// Follows Camera::main while cameras are created, hidden, disabled and destroyed. It is null when
// no camera qualifies; an untagged camera is no fallback.
TEST(Camera, MainIsTheFirstCreatedEnabledActiveCameraTaggedMainCamera) {
  World w;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = makeCamera(w, false, {});
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& hall = makeCamera(w, true, {}, {}, "MainCamera");
  Camera& second = makeCamera(w, false, {}, {}, "MainCamera");
  EXPECT_EQ(Camera::main(), &hall);
  // The list is in creation order and takes no account of tags.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&untagged, &hall, &second}));

  hall.gameObject().setActive(false);  // as when the game switches to the mini-game camera
  EXPECT_EQ(Camera::main(), &second);
  second.setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  hall.gameObject().setActive(true);
  // Hall leads again because creation order decides, not the order in which cameras were switched
  // on.
  EXPECT_EQ(Camera::main(), &hall);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&untagged, &hall}));

  w.destroy(&hall.gameObject());
  // A destroyed camera stops being main at once, before the next step, and second is still
  // disabled.
  EXPECT_EQ(Camera::main(), nullptr);
  w.step();
  second.setEnabled(true);
  EXPECT_EQ(Camera::main(w), &second);
}

TEST(Camera, TemplateFieldsAreReadAndBadOnesRejected) {
  World w;
  auto tpl = Template::fromJson(nlohmann::json::parse(R"({
      "name": "HallCamera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{ "type": "Camera", "orthographic": true, "orthographicSize": 10,
                       "nearClipPlane": 0.1, "farClipPlane": 50, "depth": 2,
                       "backgroundColor": [0.1, 0.2, 0.3, 1] }] })"),
                                "Hall.prefab", nullptr);
  GameObject* o = instantiate(*tpl);
  ASSERT_NE(o, nullptr);
  Camera* cam = o->getComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->orthographicSize, 10);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_EQ(cam->farClipPlane, 50);
  EXPECT_EQ(cam->depth, 2);
  EXPECT_EQ(cam->backgroundColor, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(Camera::main(), cam);

  // At 180 degrees the tangent of the half angle has no finite value, a size of 0 leaves no
  // visible height, and a near plane beyond the far one leaves no depth range.
  for (const char* bad : {R"({ "type": "Camera", "fieldOfView": 180 })",
                          R"({ "type": "Camera", "orthographicSize": 0 })",
                          R"({ "type": "Camera", "nearClipPlane": 5, "farClipPlane": 1 })"}) {
    LogCapture log;
    nlohmann::json node = {{"name", "Broken"}, {"components", nlohmann::json::array({nlohmann::json::parse(bad)})}};
    // Building the Template succeeds even with a bad value; the field is checked on instantiation,
    // which then returns null.
    EXPECT_EQ(instantiate(*Template::fromJson(node, "Broken.prefab", nullptr)), nullptr) << bad;
    EXPECT_TRUE(log.contains("Broken.prefab")) << bad;
  }
}

TEST(Lighting, FogFactorFollowsTheModeAndIsOneWithFogOff) {
  World w;
  Lighting& lighting = w.service<Lighting>();
  // Fog starts switched off, so even a distance of 100 gives the full factor of 1.
  EXPECT_EQ(lighting.fogFactor(100), 1);
  lighting.fog = true;
  lighting.fogDensity = 0.05f;
  struct Case {
    FogMode mode;
    float distance;
    float expected;
  };
  lighting.fogStartDistance = 10;
  lighting.fogEndDistance = 30;
  // Linear is (30 - distance) / (30 - 10), held in [0, 1]: 20 gives 0.5, 5 would give 1.25 and
  // becomes 1, 40 would give -0.5 and becomes 0. For the exponential modes 0.05 * 20 = 1, and the
  // square of 1 is 1, so both give exp(-1), about 0.368.
  for (const Case& c : {Case{FogMode::Linear, 5, 1}, Case{FogMode::Linear, 20, 0.5f}, Case{FogMode::Linear, 40, 0},
                        Case{FogMode::Exponential, 20, std::exp(-1.0f)},
                        Case{FogMode::ExponentialSquared, 20, std::exp(-1.0f)},
                        Case{FogMode::ExponentialSquared, 0, 1}}) {
    lighting.fogMode = c.mode;
    EXPECT_NEAR(lighting.fogFactor(c.distance), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.distance;
  }
  // Settings belong to their world.
  World other;
  EXPECT_FALSE(other.service<Lighting>().fog);
}

// The kind of light is read from "lightType", since "type" already names the component.
TEST(Lighting, LightTemplateFieldsAreReadAndUnknownTypesRejected) {
  World w;
  auto tpl = Template::fromJson(nlohmann::json::parse(R"({
      "name": "Lamp", "components": [{ "type": "Light", "lightType": "Spot", "color": [1, 0.5, 0, 1],
                                       "intensity": 2.5, "range": 12, "spotAngle": 40, "enabled": false }] })"),
                                "Lamp.prefab", nullptr);
  GameObject* o = instantiate(*tpl);
  ASSERT_NE(o, nullptr);
  Light* light = o->getComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->type, LightType::Spot);
  EXPECT_EQ(light->color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(light->intensity, 2.5f);
  EXPECT_EQ(light->range, 12);
  EXPECT_EQ(light->spotAngle, 40);
  // The template sets enabled to false. A light shines only when it is enabled and its object is
  // active, so each condition is switched in turn.
  EXPECT_FALSE(light->shining());
  light->setEnabled(true);
  EXPECT_TRUE(light->shining());
  o->setActive(false);  // lighting presets switch lights by hiding their objects
  EXPECT_FALSE(light->shining());

  LogCapture log;
  auto bad = Template::fromJson(
      nlohmann::json::parse(R"({ "name": "Lamp", "components": [{ "type": "Light", "lightType": "Area" }] })"),
      "BadLamp.prefab", nullptr);
  EXPECT_EQ(instantiate(*bad), nullptr);
  EXPECT_TRUE(log.contains("BadLamp.prefab"));
  EXPECT_TRUE(log.contains("lightType"));
}

}  // namespace
}  // namespace engine
