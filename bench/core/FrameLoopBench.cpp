// The frame loop's cost per scripted object: 1,000 objects, each with a script that ticks, in one
// scene, stepped at 60 frames a second. Reports nanoseconds per object per frame.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneScript.h"

namespace {

class Spinner : public engine::SceneScript {
  ENGINE_COMPONENT(Spinner)
 public:
  float angle = 0.0f;

 protected:
  void Tick() override {
    angle += 90.0f * DeltaTime();
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  }
};

void BM_FrameLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine.Scenes().Registry().Register("Bench", [objects](engine::Scene& scene) {
    for (int i = 0; i < objects; ++i) {
      scene.CreateObject("spinner" + std::to_string(i)).AddComponent<Spinner>();
    }
  });
  engine.Scenes().LoadSceneNow("Bench");
  engine.Step(1.0 / 60.0);
  for (auto _ : state)
    engine.Step(1.0 / 60.0);
  // Nanoseconds per object and frame (the library prints the value with an "s" after it).
  state.counters["ns_per_object_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
