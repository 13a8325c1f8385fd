// The kernel's frame cost and template instantiation.
//   scripts/run-bench engine_bench
// Targets: a frame of 1,000 active objects, each with a per-frame step and a running tween, in at
// most 15 us; a frame of 1,000 objects nested 8 deep whose chain roots move every frame and
// whose every object reads its world placement, in at most 40 us; a 1,000-node template
// instantiated in at most 2 ms.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;

 protected:
  void update() override { angle += 90.0f * world().deltaTime(); }
};
ENGINE_COMPONENT(Spinner);

void BM_FrameOf1000ObjectsWithTweens(benchmark::State& state) {
  engine::World w;
  for (int i = 0; i < 1000; ++i) {
    auto& o = w.createObject("Obj" + std::to_string(i));
    o.addComponent<Spinner>();
    engine::tween::move(o, {static_cast<float>(i), 0, 10}, 1e6f);
  }
  w.step();
  for (auto _ : state) w.step();
  state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_FrameOf1000ObjectsWithTweens)->Unit(benchmark::kMicrosecond);

// Moves its object along x every frame.
class Drifter : public engine::Component {
 protected:
  void update() override {
    engine::Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x + 0.01f, p.y, p.z});
  }
};

// Reads where its object stands in the world, as a walker or a collider does every frame.
class Watcher : public engine::Component {
 public:
  float sum = 0;

 protected:
  void update() override {
    engine::Vec3 p = transform().position();
    engine::Quat q = transform().rotation();
    sum += p.x + q.w + transform().lossyScale().y;
  }
};

void BM_FrameOf1000NestedObjects(benchmark::State& state) {
  engine::World w;
  for (int chain = 0; chain < 125; ++chain) {
    engine::GameObject* parent = nullptr;
    for (int depth = 0; depth < 8; ++depth) {
      auto& o = w.createObject("N" + std::to_string(depth), parent);
      o.transform().setLocalPosition({1, 0.5f, 0});
      o.transform().setLocalEulerAngles({0, 0, 5});
      o.transform().setLocalScale({1.01f, 1.01f, 1});
      if (depth == 0) o.addComponent<Drifter>();
      o.addComponent<Watcher>();
      parent = &o;
    }
  }
  w.step();
  for (auto _ : state) w.step();
  state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_FrameOf1000NestedObjects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate1000NodeTemplate(benchmark::State& state) {
  engine::World w;
  nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < 999; ++i)
    root["children"].push_back({{"name", "N" + std::to_string(i)},
                                {"position", {i, 0, 0}},
                                {"components", {{{"type", "Spinner"}}}}});
  auto tpl = engine::Template::fromJson(root, "bench", nullptr);
  for (auto _ : state) {
    engine::GameObject* o = engine::instantiate(*tpl);
    state.PauseTiming();
    w.destroy(o);
    w.flushDestroyed();
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(tpl->nodeCount());
}
BENCHMARK(BM_Instantiate1000NodeTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
