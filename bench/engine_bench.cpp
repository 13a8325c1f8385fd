// The kernel's frame cost and template instantiation.
//   scripts/run-bench engine_bench
// Targets: a frame of 1,000 active objects, each with a per-frame step and a running tween, in at
// most 50 us; a 1,000-node template instantiated in at most 2 ms.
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
