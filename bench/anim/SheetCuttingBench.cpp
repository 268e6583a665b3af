// Cutting the generated runner and boss sheets into frames, as every character does when it is
// created: milliseconds per sheet and megabytes of pixels copied per second, beside a plain memcpy
// of the same bytes in the same run. Also what a window pays for keeping frames only on the
// drawing side: the masks the frames keep when their pixels go (time and bytes), and a sprite's
// mask cut at its first press from the kept mask beside one cut from the pixels.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/AlphaMask.h"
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
  if (auto text = resources.LoadText(sheet.json); text && !engine::Json::Read(*text, data))
    engine::Log::Error("bench: the atlas " + sheet.json +
                       " does not parse; its sheet counts as empty");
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

// Lets every frame's pixels go, as the window's backend does after uploading them.
void BM_ReleaseFrames(benchmark::State& state, const char* name) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  Sheet sheet = LoadSheet(resources, name);
  if (!sheet.atlas) {
    state.SkipWithError("the generated sheet is missing; build the assets target");
    return;
  }
  std::size_t maskBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto frames = game::AnimDataManager::ConvertSprites(resources, sheet.atlas, sheet.json);
    state.ResumeTiming();
    for (const auto& frame : frames)
      frame->GetTexture()->ReleasePixels();
    state.PauseTiming();
    maskBytes = 0;
    for (const auto& frame : frames) {
      if (const auto& mask = frame->GetTexture()->ReleasedMask())
        maskBytes += mask->ByteSize();
    }
    frames.clear();
    state.ResumeTiming();
  }
  state.counters["mask_KB"] = static_cast<double>(maskBytes) / 1024.0;
  state.counters["pixel_KB"] = static_cast<double>(sheet.framePixelBytes) / 1024.0;
}

// The masks of every frame's sprite, as the first press on each cuts them: from the frames'
// pixels, or from the masks the frames kept when their pixels went.
void BM_SpriteMasks(benchmark::State& state, const char* name, bool released) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  Sheet sheet = LoadSheet(resources, name);
  if (!sheet.atlas) {
    state.SkipWithError("the generated sheet is missing; build the assets target");
    return;
  }
  auto frames = game::AnimDataManager::ConvertSprites(resources, sheet.atlas, sheet.json);
  if (released) {
    for (const auto& frame : frames)
      frame->GetTexture()->ReleasePixels();
  }
  for (auto _ : state) {
    for (const auto& frame : frames) {
      // A fresh sprite each time: a sprite keeps the mask it cut.
      auto sprite =
          engine::Sprite::Create(frame->GetTexture(), frame->TextureRect(), frame->Pivot());
      benchmark::DoNotOptimize(sprite->Mask());
    }
  }
}

BENCHMARK_CAPTURE(BM_ReleaseFrames, runner, "runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteMasks, runner_from_pixels, "runner", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteMasks, runner_from_kept_mask, "runner", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CutSheet, runner, "runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemcpySameBytes, runner, "runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CutSheet, boss, "boss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemcpySameBytes, boss, "boss")->Unit(benchmark::kMillisecond);

}  // namespace
