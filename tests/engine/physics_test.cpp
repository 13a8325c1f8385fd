// Rays against colliders and trigger/collision contacts, driven through a headless world.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/contact_listener.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {
namespace {

// Compares each component by absolute difference, so the tolerance does not grow with the size of
// the values. A failure is reported at these lines and not at the caller's.
void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// The position is local, so with a parent it is relative to that parent. The size is the full edge
// length: the default box reaches 0.5 from its centre on each side, which most of the numbers
// below depend on.
BoxCollider& box(World& w, std::string name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false,
                 GameObject* parent = nullptr) {
  GameObject& o = w.createObject(std::move(name), parent);
  o.transform().setLocalPosition(position);
  BoxCollider& c = o.addComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

// Writes every contact event its object hears as "enter Other", "exit Other", "hit Other"...
class ContactLog : public Component, public TriggerListener, public CollisionListener {
 public:
  std::vector<std::string> events;
  // Lines go wherever this points, by default the log's own list. A test that destroys the object
  // redirects it to a list it can still read afterwards. Redirected lines do not show up in
  // take(), which reads only events.
  std::vector<std::string>* sink = &events;
  int stays = 0;
  void onTriggerEnter(Collider& other) override { sink->push_back("enter " + other.gameObject().name()); }
  void onTriggerStay(Collider&) override { ++stays; }
  void onTriggerExit(Collider& other) override { sink->push_back("exit " + other.gameObject().name()); }
  void onCollisionEnter(Collider& other) override { sink->push_back("hit " + other.gameObject().name()); }
  void onCollisionExit(Collider& other) override { sink->push_back("part " + other.gameObject().name()); }
  // Hands over the lines so far and leaves the list empty, so the next call shows only what came
  // since. The stays counter is not reset.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

// Stands in for the hall camera's tap: a released press that hits a collider names its object.
class Tapper : public Component {
 public:
  std::vector<std::string> tapped;

 protected:
  void update() override {
    Input& in = world().input();
    // Acts on the release alone, so a press followed by a release gives at most one entry.
    if (!in.mouseButtonUp(0)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    if (auto hit = world().service<Physics>().raycast(cam->screenPointToRay(in.mousePosition())))
      tapped.push_back(hit->gameObject()->name());
  }
};

// The press and the release get a step each, so the components see them in two successive frames.
// A tap therefore advances the world by two steps.
void tapAt(World& w, Vec2 screen) {
  w.input().setMousePosition(screen);
  w.input().pressMouse(0);
  w.step();
  w.input().releaseMouse(0);
  w.step();
}

TEST(Raycast, ATapOnTheScreenReachesTheNearestObjectUnderIt) {
  World w;
  GameObject& camObject = w.createObject("HallCamera");
  camObject.setTag("MainCamera");
  // The camera stands 10 units in front of the coin's centre plane and looks along +z. The coin's
  // near face is at z -0.5 and the floor's at 4.5.
  camObject.transform().setPosition({0, 0, -10});
  Camera& cam = camObject.addComponent<Camera>();
  cam.orthographic = true;
  Tapper& tapper = w.createObject("Input").addComponent<Tapper>();
  box(w, "Coin", {2, 1, 0});
  box(w, "Floor", {2, 1, 5}, {10, 10, 1});  // behind the coin, seen around it

  // Projecting the coin's centre through the same camera gives the tap position without assuming a
  // screen size.
  Vec3 coinOnScreen = cam.worldToScreenPoint({2, 1, 0});
  tapAt(w, {coinOnScreen.x, coinOnScreen.y});
  tapAt(w, {coinOnScreen.x + 100, coinOnScreen.y});  // beside the coin: the floor
  tapAt(w, {5, 5});                                  // the screen's corner: nothing
  EXPECT_EQ(tapper.tapped, (Events{"Coin", "Floor"}));

  auto& physics = w.service<Physics>();
  Ray ray = cam.screenPointToRay(Vec2{coinOnScreen.x, coinOnScreen.y});
  auto hit = physics.raycast(ray);
  ASSERT_TRUE(hit);
  expectNear(hit->point, {2, 1, -0.5f});
  expectNear(hit->normal, {0, 0, -1});
  // The ray starts on the near plane, not at the camera. The coin's face is 9.5 from the camera,
  // so the near distance comes off that.
  EXPECT_NEAR(hit->distance, 9.5f - cam.nearClipPlane, 1e-4f);
  auto all = physics.raycastAll(ray);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject()->name(), "Coin");
  EXPECT_EQ(all[1].gameObject()->name(), "Floor");
  EXPECT_FALSE(physics.raycast(ray, 9.0f));        // too short to reach the coin
  // The floor's face is 14.5 from the camera, less the near distance, so a length of 12 reaches
  // the coin and stops before the floor.
  EXPECT_EQ(physics.raycastAll(ray, 12.0f).size(), 1u);
}

TEST(Raycast, RotatedScaledParentPlacesTheChildBox) {
  World w;
  GameObject& parent = w.createObject("Shop");
  parent.transform().setPosition({5, 0, 0});
  parent.transform().setEulerAngles({0, 0, 45});
  parent.transform().setLocalScale({2, 2, 2});
  BoxCollider& sign = box(w, "Sign", {1, 0, 0}, {1, 0.2f, 1}, false, &parent);
  // Sine and cosine of 45 degrees, about 0.707. The sign's local (1, 0, 0) is scaled by 2 and
  // turned to (1.414, 1.414, 0), then moved by the parent's 5 to (6.414, 1.414, 0).
  const float r = std::sqrt(0.5f);
  const Vec3 centre{5 + 2 * r, 2 * r, 0};
  const Vec3 along{r, r, 0}, across{-r, r, 0};  // the box's own x and y in the world
  auto& physics = w.service<Physics>();
  auto straight = [&](Vec3 at) { return physics.raycast(Ray(at - Vec3{0, 0, 10}, {0, 0, 1})); };

  ASSERT_TRUE(straight(centre));
  EXPECT_EQ(straight(centre)->collider.get(), &sign);
  // The half sizes in the world are 1 along and 0.2 across, so 0.9 along is still inside and 0.3
  // across is already outside.
  EXPECT_TRUE(straight(centre + along * 0.9f));    // 2 long, 0.4 thin in the world
  EXPECT_FALSE(straight(centre + across * 0.3f));  // inside its axis-aligned bounds, outside the box
  // The axis-aligned bounds reach 0.707 * (1 + 0.2) = 0.849 from the centre on x and y, while the
  // point is only 0.212 off on each. It lies in the bounds, so the miss above must come from the
  // oriented test.
  EXPECT_TRUE(sign.bounds().contains(centre + across * 0.3f));

  auto side = physics.raycast(Ray(centre - along * 5, along));
  ASSERT_TRUE(side);
  // The ray starts 5 from the centre and the near end of the sign is 1 from it, which leaves 4.
  EXPECT_NEAR(side->distance, 4, 1e-4f);
  expectNear(side->normal, -along);
}

TEST(Raycast, LayersTriggersAndSwitchedOffCollidersAreSkipped) {
  World w;
  auto& physics = w.service<Physics>();
  BoxCollider& front = box(w, "Front", {0, 0, 0});
  box(w, "Back", {0, 0, 5});
  const Ray ray({0, 0, -10}, {0, 0, 1});
  // Casts the same ray with a given mask and trigger rule and names the nearest hit. Each block
  // below changes one property of the front box and puts it back, so the next block starts from
  // the same scene.
  auto firstHit = [&](uint32_t mask = Physics::kDefaultRaycastLayers, Physics::Triggers t = Physics::Triggers::Default) {
    auto hit = physics.raycast(ray, Physics::kInfinity, mask, t);
    return hit ? hit->gameObject()->name() : std::string("none");
  };
  EXPECT_EQ(firstHit(), "Front");

  front.gameObject().setLayer(8);
  // Clearing bit 8 hides the front box, and a mask with only bit 8 hides the back one.
  EXPECT_EQ(firstHit(Physics::kAllLayers & ~(1u << 8)), "Back");
  EXPECT_EQ(firstHit(1u << 8), "Front");
  // The default mask leaves this layer out, but a caller who passes every layer explicitly still
  // hits it.
  front.gameObject().setLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_EQ(firstHit(), "Back");
  EXPECT_EQ(firstHit(Physics::kAllLayers), "Front");
  // A 32-bit mask has bits for layers 0 to 31. Shifting a 32-bit value by 40 is undefined in C++,
  // so such a layer needs a range check before any shift.
  front.gameObject().setLayer(40);  // no such layer: in no mask
  EXPECT_EQ(firstHit(Physics::kAllLayers), "Back");
  front.gameObject().setLayer(0);

  // The argument overrides the world's queriesHitTriggers flag in both directions: Ignore skips
  // the trigger while the flag is on, and Hit finds it while the flag is off. Default follows the
  // flag.
  front.isTrigger = true;
  EXPECT_EQ(firstHit(), "Front");
  EXPECT_EQ(firstHit(Physics::kDefaultRaycastLayers, Physics::Triggers::Ignore), "Back");
  physics.queriesHitTriggers = false;
  EXPECT_EQ(firstHit(), "Back");
  EXPECT_EQ(firstHit(Physics::kDefaultRaycastLayers, Physics::Triggers::Hit), "Front");
  physics.queriesHitTriggers = true;
  front.isTrigger = false;

  // The component's own switch and the object's active state are separate, and either one alone
  // takes the collider out of the queries.
  front.setEnabled(false);
  EXPECT_EQ(firstHit(), "Back");
  front.setEnabled(true);
  front.gameObject().setActive(false);
  EXPECT_EQ(firstHit(), "Back");
  front.gameObject().setActive(true);
  // A ray starting inside a collider passes through it.
  EXPECT_EQ(physics.raycast(Ray({0, 0, 0}, {0, 0, 1}))->gameObject()->name(), "Back");
}

TEST(Raycast, SphereColliderIsHitOnItsSurface) {
  World w;
  GameObject& ball = w.createObject("Ball");
  ball.transform().setPosition({0, 3, 0});
  ball.transform().setLocalScale({1, 4, 2});
  auto& sphere = ball.addComponent<SphereCollider>();
  sphere.radius = 0.5f;  // scaled by the largest axis, 4: a radius of 2
  auto hit = w.service<Physics>().raycast(Ray({0, 3, -10}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  // The surface is at z -2. Scaling the radius by the z axis alone would give 0.5 * 2 = 1 and a
  // hit at -1, so this tells the two rules apart.
  expectNear(hit->point, {0, 3, -2});
  expectNear(hit->normal, {0, 0, -1});
}

TEST(Overlap, OrientedShapesTouchOnlyWhereTheyReallyMeet) {
  const Quat turned = Quat::euler({0, 0, 45});
  struct Case {
    const char* what;
    WorldShape a, b;
    bool touch;
  };
  // The last argument of a box is its half size. The box turned by 45 degrees reaches 0.707 along
  // x, past the other's face at 1.15 - 0.5 = 0.65, so they touch. The sphere at (0.9, 0.9) is
  // 0.566 from the box's corner, more than its radius of 0.5, while at (0.9, 0) it is 0.4 from the
  // face.
  const Case cases[] = {
      {"apart", WorldShape::box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), WorldShape::box({2, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), false},
      {"faces touching", WorldShape::box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), WorldShape::box({1, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), true},
      {"apart in height only", WorldShape::box({0, 0, 0}, {}, {1, 0.5f, 1}), WorldShape::box({0, 2, 0}, {}, {1, 0.5f, 1}), false},
      // Bounds overlap at the corner, the turned box does not reach it.
      {"turned corner", WorldShape::box({0, 0, 0}, turned, {0.5f, 0.5f, 0.5f}), WorldShape::box({1.2f, 1.2f, 0}, {}, {0.5f, 0.5f, 0.5f}), false},
      {"turned point in", WorldShape::box({0, 0, 0}, turned, {0.5f, 0.5f, 0.5f}), WorldShape::box({1.15f, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), true},
      {"sphere by box corner", WorldShape::sphere({0.9f, 0.9f, 0}, 0.5f), WorldShape::box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), false},
      {"sphere on box face", WorldShape::sphere({0.9f, 0, 0}, 0.5f), WorldShape::box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), true},
      // Only an edge-by-edge axis separates these two.
      {"crossed edges", WorldShape::box({0, 0, 0}, Quat::euler({0, 45, 0}), {0.5f, 0.5f, 0.5f}),
       WorldShape::box({-1.1f, 1.04f, 0.79f}, Quat::euler({45, 0, 0}), {0.5f, 0.5f, 0.5f}), false},
      {"crossed edges nearer", WorldShape::box({0, 0, 0}, Quat::euler({0, 45, 0}), {0.5f, 0.5f, 0.5f}),
       WorldShape::box({-0.6f, 0.8f, 0.4f}, Quat::euler({45, 0, 0}), {0.5f, 0.5f, 0.5f}), true},
      {"spheres", WorldShape::sphere({0, 0, 0}, 1), WorldShape::sphere({0, 1.9f, 0}, 1), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.touch) << c.what;
    // The answer must not depend on the order of the arguments, so mixed pairs are tried with the
    // sphere first and with the box first.
    EXPECT_EQ(overlaps(c.b, c.a), c.touch) << c.what;
  }
}

// --- contacts -------------------------------------------------------------------------------

struct Zone {
  // Bundles references to components that live in a World, so a Zone must not be used after its
  // World is gone.
  BoxCollider& trigger;
  ContactLog& zoneLog;
  BoxCollider& player;
  ContactLog& playerLog;
};

// The slot covers -1 to 1 on x and z, and the player covers 0 to 1 on both, so the two overlap
// from the first step. Each object gets a log, so a test can check both sides of the contact.
Zone makeZone(World& w) {
  BoxCollider& trigger = box(w, "Slot", {0, 0, 0}, {2, 1, 2}, true);
  BoxCollider& player = box(w, "Player", {0.5f, 0, 0.5f});
  return {trigger, trigger.gameObject().addComponent<ContactLog>(), player,
          player.gameObject().addComponent<ContactLog>()};
}

TEST(Contacts, EnablingInsideATriggerEntersAndMovingAwayExits) {
  World w;
  Zone z = makeZone(w);
  // Switched off before the first step, so no contact ever begins and the later enter can only
  // come from enabling it.
  z.player.setEnabled(false);
  w.step();
  EXPECT_TRUE(z.zoneLog.take().empty());

  z.player.setEnabled(true);
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player"}));
  EXPECT_EQ(z.playerLog.take(), (Events{"enter Slot"}));
  w.step();
  w.step();
  // The step that raises the enter raises no stay, so the two steps after it count 2.
  EXPECT_EQ(z.zoneLog.stays, 2);
  EXPECT_TRUE(z.zoneLog.take().empty());

  // The player now covers x 2.5 to 3.5, clear of the slot's edge at 1.
  z.player.transform().setPosition({3, 0, 0});
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"exit Player"}));
  EXPECT_EQ(z.playerLog.take(), (Events{"exit Slot"}));
  w.step();
  EXPECT_TRUE(z.zoneLog.take().empty());
  EXPECT_EQ(w.service<Physics>().contactCount(), 0u);

  // Coming back enters again.
  z.player.transform().setPosition({0, 0.9f, 0});
  // At height 0.9 the player's underside is at 0.4, just below the slot's top at 0.5.
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player"}));
}

TEST(Contacts, IgnoredPairsAndLayersProduceNothing) {
  struct Case {
    const char* what;
    void (*ignore)(Physics&, Zone&);
  };
  const Case cases[] = {
      {"pair", [](Physics& p, Zone& z) { p.ignoreCollision(z.trigger, z.player); }},
      {"layers", [](Physics& p, Zone& z) {
         // The rule names layers and not colliders, so it covers this pair only once both objects
         // are moved. The rival created later keeps its own layer and still meets the slot.
         z.player.gameObject().setLayer(9);
         z.trigger.gameObject().setLayer(10);
         p.ignoreLayerCollision(10, 9);
       }},
  };
  for (const Case& c : cases) {
    World w;
    Zone z = makeZone(w);
    c.ignore(w.service<Physics>(), z);
    // Covers -1.2 to -0.2 on x and z, so it overlaps the slot but stays 0.2 away from the player.
    // The player's log can therefore only be filled by the ignored pair.
    BoxCollider& other = box(w, "Rival", {-0.7f, 0, -0.7f});
    w.step();
    w.step();
    EXPECT_EQ(z.zoneLog.take(), (Events{"enter Rival"})) << c.what;
    EXPECT_TRUE(z.playerLog.take().empty()) << c.what;
    EXPECT_TRUE(w.service<Physics>().touching(z.trigger, other)) << c.what;
    EXPECT_FALSE(w.service<Physics>().touching(z.trigger, z.player)) << c.what;
  }
}

TEST(Contacts, IgnoringATouchingPairEndsItWithAnExit) {
  World w;
  Zone z = makeZone(w);
  w.step();
  z.zoneLog.take();
  // Neither box moves in this test. The change in the ignore list alone has to end the contact at
  // the next step, and lifting it has to begin the contact again.
  w.service<Physics>().ignoreCollision(z.trigger, z.player);
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"exit Player"}));
  w.service<Physics>().ignoreCollision(z.trigger, z.player, false);
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player"}));
}

TEST(Contacts, SwitchingOffWhileTouchingExitsButDestroyingDropsSilently) {
  {
    World w;  // the collider switched off: both sides hear the exit
    Zone z = makeZone(w);
    w.step();
    z.zoneLog.take();
    z.playerLog.take();
    // Only the collider goes off. The log on the same object stays active, so it can still be
    // told.
    z.player.setEnabled(false);
    w.step();
    EXPECT_EQ(z.zoneLog.take(), (Events{"exit Player"}));
    EXPECT_EQ(z.playerLog.take(), (Events{"exit Slot"}));
  }
  {
    World w;  // the object hidden: only the side still active hears it
    Zone z = makeZone(w);
    w.step();
    z.zoneLog.take();
    z.playerLog.take();
    // Hiding the object silences its log along with its collider, so only the slot's side can be
    // told of the exit.
    z.player.gameObject().setActive(false);
    w.step();
    EXPECT_EQ(z.zoneLog.take(), (Events{"exit Player"}));
    EXPECT_TRUE(z.playerLog.take().empty());
    z.player.gameObject().setActive(true);
    w.step();
    EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player"}));
  }
  {
    World w;  // the object destroyed: nothing, and the slot takes the next one normally
    Zone z = makeZone(w);
    w.step();
    z.zoneLog.take();
    w.destroy(&z.player.gameObject());
    w.step();
    // A second step makes sure that no exit arrives late, once the object is gone.
    w.step();
    EXPECT_TRUE(z.zoneLog.take().empty());
    EXPECT_EQ(w.service<Physics>().contactCount(), 0u);
    box(w, "Player2", {0, 0, 0});
    w.step();
    EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player2"}));
  }
}

// Lays a plank: disables its own trigger and destroys the object that touched it.
class Consumer : public Component, public TriggerListener {
 public:
  int entered = 0;
  void onTriggerEnter(Collider& other) override {
    ++entered;
    // Needs a BoxCollider on the same object, as the result is used without a null check. Both
    // calls happen while contacts are still being delivered, so the delivery loop must recheck
    // each side before it tells it anything.
    getComponent<BoxCollider>()->setEnabled(false);
    world().destroy(&other.gameObject());
  }
};

TEST(Contacts, ListenersMayDestroyAndSwitchOffDuringDelivery) {
  World w;
  BoxCollider& slot = box(w, "Slot", {0, 0, 0}, {2, 1, 2}, true);
  Consumer& consumer = slot.gameObject().addComponent<Consumer>();
  BoxCollider& a = box(w, "A", {0, 0, 0});
  Events heardByA;  // outlives A
  // The log dies with its object, so its lines have to go to a list outside it. That object also
  // overlaps the second solid box, so an empty list rules out a collision line as well.
  a.gameObject().addComponent<ContactLog>().sink = &heardByA;
  // Held as an ObjectRef because the test must ask later whether the object still exists. A plain
  // reference could not answer that.
  ObjectRef b = box(w, "B", {0.2f, 0, 0}).gameObject().ref();
  w.step();
  EXPECT_EQ(consumer.entered, 1);  // its collider went off after the first enter
  EXPECT_TRUE(heardByA.empty());   // destroyed before its side was told
  EXPECT_TRUE(b);
  w.step();
  w.step();
  EXPECT_EQ(consumer.entered, 1);
}

TEST(Contacts, DisabledListenersAndOneBodyPairsHearNothing) {
  World w;
  Zone z = makeZone(w);
  // The player's collider stays on, so the slot still hears it. Only the disabled log is passed
  // over.
  z.playerLog.setEnabled(false);
  // A held stick: a trigger below the player's object does not touch the player itself.
  BoxCollider& stick = box(w, "Stick", {0, 0, 0}, {1, 1, 1}, true, &z.player.gameObject());
  ContactLog& stickLog = stick.gameObject().addComponent<ContactLog>();
  w.step();
  EXPECT_TRUE(z.playerLog.events.empty());
  // One enter per collider: the stick sits on its own child object at the player's position and is
  // reported separately under its own name.
  EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player", "enter Stick"}));
  EXPECT_EQ(stickLog.take(), (Events{"enter Slot"}));
}

TEST(Contacts, SolidPairsReachCollisionListenersOnly) {
  World w;
  BoxCollider& tree = box(w, "Tree", {0, 0, 0});
  // The centres are 0.8 apart and the half sizes add up to 1, so the boxes overlap by 0.2.
  BoxCollider& rival = box(w, "Rival", {0.8f, 0, 0});
  w.step();
  EXPECT_EQ(w.service<Physics>().contactCount(), 0u);  // nobody listens: not tracked

  // Nothing moves here. Adding a listener is enough for a pair that already overlaps to be picked
  // up at the next step.
  ContactLog& rivalLog = rival.gameObject().addComponent<ContactLog>();
  w.step();
  EXPECT_EQ(rivalLog.take(), (Events{"hit Tree"}));
  w.service<Physics>().ignoreCollision(tree, rival);
  w.step();
  EXPECT_EQ(rivalLog.take(), (Events{"part Tree"}));
  w.step();
  EXPECT_TRUE(rivalLog.take().empty());
}

TEST(Contacts, ExitsComeBeforeEntersWithinAFrame) {
  World w;
  BoxCollider& left = box(w, "Left", {0, 0, 0}, {1, 1, 1}, true);
  box(w, "Right", {5, 0, 0}, {1, 1, 1}, true);
  BoxCollider& walker = box(w, "Walker", {0, 0, 0});
  ContactLog& log = walker.gameObject().addComponent<ContactLog>();
  w.step();
  // The walker jumps from one trigger into the other, so both changes fall into the same step. If
  // the enter came first, a listener that remembers one current zone would wipe the new one on the
  // exit that follows.
  walker.transform().setPosition({5, 0, 0});
  w.step();
  EXPECT_EQ(log.take(), (Events{"enter Left", "exit Left", "enter Right"}));
  (void)left;
}

TEST(Contacts, AColliderAtANonFinitePointTouchesNothing) {
  World w;
  Zone z = makeZone(w);
  // NaN compares false with everything, so it can upset a sort by position, and an overlap test
  // that looks only for a separating gap would find none. Every second box is a trigger, so
  // wrongly matched pairs would show up in the count.
  for (int i = 0; i < 20; ++i) box(w, "Lost", {std::nanf(""), 0, static_cast<float>(i)}, {1, 1, 1}, i % 2 == 0);
  w.step();
  EXPECT_EQ(z.zoneLog.take(), (Events{"enter Player"}));
  EXPECT_EQ(w.service<Physics>().contactCount(), 1u);
}

TEST(Contacts, ColliderTemplateFieldsAreRead) {
  World w;
  auto tpl = Template::fromJson(nlohmann::json::parse(R"({
      "name": "Track", "children": [
        { "name": "Slot", "position": [0, 0, 0],
          "components": [{ "type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 2], "isTrigger": true }] },
        { "name": "Stone", "position": [0, 0, 3],
          "components": [{ "type": "SphereCollider", "radius": 0.25, "enabled": false }] } ] })"),
                                "Track.prefab", nullptr);
  GameObject* root = instantiate(*tpl);
  ASSERT_NE(root, nullptr);
  auto* slot = root->find("Slot")->getComponent<BoxCollider>();
  auto* stone = root->find("Stone")->getComponent<SphereCollider>();
  ASSERT_TRUE(slot && stone);
  EXPECT_TRUE(slot->isTrigger);
  // The centre offset lifts the box by 0.5, so a height of 1 covers y 0 to 1 instead of -0.5 to
  // 0.5.
  expectNear(slot->bounds().min, {-1, 0, -1});
  expectNear(slot->bounds().max, {1, 1, 1});
  EXPECT_EQ(stone->radius, 0.25f);
  EXPECT_FALSE(stone->enabled());

  // Created after the good template was read, so it holds only what the bad one causes.
  LogCapture log;
  auto bad = Template::fromJson(nlohmann::json::parse(
                                    R"({ "name": "Bad", "components": [{ "type": "BoxCollider", "size": "big" }] })"),
                                "BadTrack.prefab", nullptr);
  // A field of the wrong type fails the whole instantiation instead of falling back to a default
  // size, and the log names both the template and the field.
  EXPECT_EQ(instantiate(*bad), nullptr);
  EXPECT_TRUE(log.contains("BadTrack.prefab"));
  EXPECT_TRUE(log.contains("size"));
}


// Hears trigger contacts only (a collision listener would make its object's colliders raise
// collisions too).
class TriggerLog : public Component, public TriggerListener {
 public:
  std::vector<std::string> events;
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

TEST(Contacts, PilesOfQuietCollidersRaiseNothingYetATriggerMeetsEachOfThem) {
  World w;
  std::vector<BoxCollider*> coins;
  // Makes three piles of 100 coins in the same spot, at x 0, 10 and 20. Each pile has 4950
  // overlapping pairs, none of which involves a trigger or a listener, so none may be tracked.
  for (int i = 0; i < 300; ++i) coins.push_back(&box(w, "Coin" + std::to_string(i % 3), {i % 3 * 10.0f, 0, 0}, {0.3f, 0.3f, 0.1f}));
  w.step();
  // Settle them elsewhere while nothing could notice.
  for (int i = 0; i < 300; ++i) coins[i]->transform().setPosition({i % 3 * 10.0f, 1, 0});
  w.step();
  Physics& physics = w.service<Physics>();
  EXPECT_EQ(physics.contactCount(), 0u);

  BoxCollider& hand = box(w, "Hand", {0, 1, 0}, {1, 1, 1}, true);
  auto& log = hand.gameObject().addComponent<ContactLog>();
  w.step();
  // The hand stands in the first pile only, so it meets 100 coins although these were already at
  // rest.
  EXPECT_EQ(log.take().size(), 100u);
  EXPECT_EQ(physics.contactCount(), 100u);
  hand.transform().setPosition({10, 1, 0});
  w.step();
  Events moved = log.take();
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "exit Coin0"), 100);
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "enter Coin1"), 100);
  // The indices 1, 7, ... 295 are 50 coins, and each leaves remainder 1 when divided by 3, so all
  // of them are in the pile the hand is touching.
  for (int i = 1; i < 300; i += 6) w.destroy(&coins[i]->gameObject());  // half of the second pile
  w.step();
  EXPECT_TRUE(log.take().empty());  // destroyed while touching: dropped without a word
  EXPECT_EQ(physics.contactCount(), 50u);
  hand.transform().setPosition({100, 1, 0});
  w.step();
  EXPECT_EQ(log.take().size(), 50u);
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST(Contacts, ARestingColliderThatChangesASettingIsSeenAtTheNextCheck) {
  World w;
  BoxCollider& zone = box(w, "Zone", {0, 0, 0}, {1, 1, 1}, true);
  auto& zoneLog = zone.gameObject().addComponent<TriggerLog>();
  BoxCollider& crate = box(w, "Crate", {3, 0, 0});
  BoxCollider& shelf = box(w, "Shelf", {3, 0.9f, 0});
  // Listens for triggers only. A log that also heard collisions would make the overlap of crate
  // and shelf count from the start.
  auto& shelfLog = shelf.gameObject().addComponent<TriggerLog>();
  w.step();
  w.step();
  EXPECT_TRUE(zoneLog.take().empty());
  EXPECT_TRUE(shelfLog.take().empty());  // two solids, and nobody listens for collisions

  // The crate now starts at x 3 - 2.5 = 0.5, exactly the zone's edge, and touching faces count as
  // contact. Its transform has not changed, so a check that skips resting colliders by position
  // alone would not notice.
  crate.size = {5, 1, 1};  // now reaches the zone without moving
  w.step();
  EXPECT_EQ(zoneLog.take(), (Events{"enter Crate"}));
  crate.isTrigger = true;  // a trigger touching the shelf
  w.step();
  EXPECT_EQ(shelfLog.take(), (Events{"enter Crate"}));
  // The boxes still overlap, but as two solids with no collision listener they are no longer a
  // trigger pair, so the contact ends with an exit.
  crate.isTrigger = false;
  w.step();
  EXPECT_EQ(shelfLog.take(), (Events{"exit Crate"}));
}

TEST(Contacts, MovingAParentCarriesItsChildsColliderIntoContact) {
  World w;
  BoxCollider& zone = box(w, "Zone", {0, 0, 0}, {1, 1, 1}, true);
  auto& zoneLog = zone.gameObject().addComponent<TriggerLog>();
  GameObject& cart = w.createObject("Cart");
  cart.transform().setPosition({10, 0, 0});
  GameObject& seat = w.createObject("Seat", &cart);
  box(w, "Rider", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false, &seat);
  w.step();
  EXPECT_TRUE(zoneLog.take().empty());
  // Only the grandparent moves. The rider sits 0.5 above it and so lands in the centre of the
  // zone.
  cart.transform().setPosition({0, -0.5f, 0});
  w.step();
  EXPECT_EQ(zoneLog.take(), (Events{"enter Rider"}));
  cart.transform().setLocalScale({0.01f, 0.01f, 0.01f});  // shrinks away from the zone's edge
  // At full scale the rider would now cover y -0.5 to 0 and still touch. At 0.01 its top is at
  // about -0.74, below the zone's underside at -0.5, so the scale has to be taken into account as
  // well.
  cart.transform().setPosition({0, -0.75f, 0});
  w.step();
  EXPECT_EQ(zoneLog.take(), (Events{"exit Rider"}));
}

}  // namespace
}  // namespace engine
