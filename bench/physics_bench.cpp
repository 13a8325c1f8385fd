// Speed of the contact check and of taps: a busy match has about 200 colliders moving at once
// (characters, props, slots, carriages), and the check runs every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/collider.h"
#include "engine/contact_listener.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

using namespace engine;

class Counter : public Component, public TriggerListener, public CollisionListener {
 public:
  long events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
  void onCollisionEnter(Collider&) override { ++events; }
  void onCollisionExit(Collider&) override { ++events; }
};

// count colliders wandering over a 60 x 60 ground, a quarter of them triggers and a fifth of the
// objects listening, so that enters and exits happen every frame.
struct Crowd {
  World world;
  struct Walker {
    Transform* transform;
    Vec3 velocity;
  };
  std::vector<Walker> walkers;

  explicit Crowd(int count) {
    Random& rng = world.random();
    for (int i = 0; i < count; ++i) {
      GameObject& o = world.createObject("Walker");
      o.transform().setPosition({rng.range(-30.0f, 30.0f), 0, rng.range(-30.0f, 30.0f)});
      o.transform().setEulerAngles({0, rng.range(0.0f, 360.0f), 0});
      if (i % 5 == 0) {
        auto& s = o.addComponent<SphereCollider>();
        s.radius = 0.6f;
      } else {
        auto& b = o.addComponent<BoxCollider>();
        b.size = {1, 2, 1};
      }
      o.getComponent<Collider>()->isTrigger = i % 4 == 0;
      if (i % 5 == 1) o.addComponent<Counter>();
      walkers.push_back({&o.transform(), {rng.range(-0.1f, 0.1f), 0, rng.range(-0.1f, 0.1f)}});
    }
    world.step();
  }

  void move() {
    for (Walker& w : walkers) {
      Vec3 p = w.transform->position() + w.velocity;
      if (p.x < -30 || p.x > 30) w.velocity.x = -w.velocity.x;
      if (p.z < -30 || p.z > 30) w.velocity.z = -w.velocity.z;
      w.transform->setPosition(p);
    }
  }
};

// Target: at most 100 us per frame for 200 colliders.
void BM_ContactCheckOfMovingColliders(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  auto& physics = crowd.world.service<Physics>();
  size_t contacts = 0;
  for (auto _ : state) {
    crowd.move();
    physics.checkContacts();
    contacts += physics.contactCount();
  }
  state.counters["contacts/frame"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContactCheckOfMovingColliders)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Target: at most 20 us per tap.
void BM_TapRayAgainst200Colliders(benchmark::State& state) {
  Crowd crowd(200);
  auto& physics = crowd.world.service<Physics>();
  Random& rng = crowd.world.random();
  long hits = 0;
  for (auto _ : state) {
    Ray ray({rng.range(-30.0f, 30.0f), 20, rng.range(-30.0f, 30.0f)}, {0, -1, 0});
    hits += physics.raycast(ray).has_value();
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapRayAgainst200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
