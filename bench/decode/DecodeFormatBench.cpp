// The formats a level's pictures ship in: every picture a level is built from (its plain pictures
// and its sheets) decoded from bytes already in memory by the game's decoder, from the PNG and
// from the QOI copy beside it (the file the game reads), beside a memcpy of the decoded pixels,
// the floor of any format. One thread; milliseconds per level.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "game/boot/GameScenes.h"

namespace {

// One picture in both encodings. The size is kept here because DecodeQoi takes it from its caller
// and skips the one in the header.
struct Picture {
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> qoi;
  int width = 0;
  int height = 0;
};

std::vector<Picture> LevelPictures(const std::string& scene) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  const game::ScenePictures list = game::PicturesOf(scene);
  std::vector<std::string> files = list.pictures;
  for (const auto& sheet : list.sheets)
    files.push_back(sheet.stem + ".png");
  std::vector<Picture> pictures;
  for (const std::string& file : files) {
    auto png = resources.LoadBytes(file);
    auto qoi = resources.LoadBytes(file.substr(0, file.size() - 4) + ".qoi");
    auto texture = png ? engine::ImageCodec::Decode(*png) : nullptr;
    if (!texture || !qoi)
      continue;
    pictures.push_back({std::move(*png), std::move(*qoi), texture->Width(), texture->Height()});
  }
  return pictures;
}

// Sizes are totals for one pass over the level. A picture of 1000 by 500 adds 2,000,000 bytes, or
// 2 to pixel_MB.
void Report(benchmark::State& state, const std::vector<Picture>& pictures, bool qoi) {
  double encoded = 0.0, decoded = 0.0;
  for (const Picture& p : pictures) {
    encoded += static_cast<double>(qoi ? p.qoi.size() : p.png.size());
    decoded += 4.0 * p.width * p.height;
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["file_MB"] = encoded / 1e6;
  state.counters["pixel_MB"] = decoded / 1e6;
}

void BM_DecodePng(benchmark::State& state, const char* scene) {
  // Loading and checking happen before the timed loop, so an iteration is only the decoding of the
  // level's whole list.
  const std::vector<Picture> pictures = LevelPictures(scene);
  for (auto _ : state) {
    for (const Picture& p : pictures)
      benchmark::DoNotOptimize(engine::ImageCodec::Decode(p.png));
  }
  Report(state, pictures, false);
}

void BM_DecodeQoi(benchmark::State& state, const char* scene) {
  const std::vector<Picture> pictures = LevelPictures(scene);
  for (auto _ : state) {
    for (const Picture& p : pictures)
      benchmark::DoNotOptimize(engine::ImageCodec::Decode(p.qoi));
  }
  Report(state, pictures, true);
}

void BM_CopyDecodedPixels(benchmark::State& state, const char* scene) {
  const std::vector<Picture> pictures = LevelPictures(scene);
  std::vector<std::vector<std::uint8_t>> from;
  // Filling the sources here touches their memory before the timing starts.
  for (const Picture& p : pictures)
    from.emplace_back(static_cast<std::size_t>(p.width) * p.height * 4, std::uint8_t{7});
  for (auto _ : state) {
    for (const auto& bytes : from) {
      // A new target for each picture puts the allocation into the measured time, as DecodeQoi
      // also allocates its pixels on each call.
      std::vector<std::uint8_t> to(bytes.size());
      std::memcpy(to.data(), bytes.data(), bytes.size());
      benchmark::DoNotOptimize(to.data());
    }
  }
  // With false, file_MB shows the PNG sizes, although this benchmark reads no encoded bytes while
  // timed.
  Report(state, pictures, false);
}

// The three benchmarks of a scene work on the same list of pictures, so their times compare
// directly.
BENCHMARK_CAPTURE(BM_DecodePng, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeQoi, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyDecodedPixels, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePng, basketball, "Game2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeQoi, basketball, "Game2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyDecodedPixels, basketball, "Game2")->Unit(benchmark::kMillisecond);

}  // namespace
