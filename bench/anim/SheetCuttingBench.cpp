// Cutting the generated runner and boss sheets into frames, as every character does when it is
// created: milliseconds per sheet and megabytes of pixels copied per second, beside a plain memcpy
// of the same bytes in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/io/ImageCodec.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"

namespace {

struct Sheet {
  std::shared_ptr<engine::Texture> atlas;
  std::string json;
  std::size_t framePixelBytes = 0;
};

Sheet LoadSheet(const engine::Resources& resources, const std::string& name) {
  Sheet sheet;
  sheet.json = "sprites/" + name + ".json";
  if (auto path = resources.FullPath("sprites/" + name + ".png")) {
    sheet.atlas = engine::ImageCodec::DecodeFile(*path);
  }
  game::AnimDataManager::FramesData data;
  if (auto text = resources.LoadText(sheet.json))
    engine::Json::Read(*text, data);
  for (const auto& f : data.frames) {
    sheet.framePixelBytes += static_cast<std::size_t>(f.frame.w) * f.frame.h * 4;
  }
  return sheet;
}

void BM_CutSheet(benchmark::State& state, const char* name) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  Sheet sheet = LoadSheet(resources, name);
  if (!sheet.atlas) {
    state.SkipWithError("the generated sheet is missing; build the assets target");
    return;
  }
  for (auto _ : state) {
    auto frames = game::AnimDataManager::ConvertSprites(resources, sheet.atlas, sheet.json);
    benchmark::DoNotOptimize(frames.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet.framePixelBytes));
}

void BM_MemcpySameBytes(benchmark::State& state, const char* name) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  Sheet sheet = LoadSheet(resources, name);
  std::vector<unsigned char> from(sheet.framePixelBytes), to(sheet.framePixelBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet.framePixelBytes));
}

BENCHMARK_CAPTURE(BM_CutSheet, runner, "runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemcpySameBytes, runner, "runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CutSheet, boss, "boss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemcpySameBytes, boss, "boss")->Unit(benchmark::kMillisecond);

}  // namespace
