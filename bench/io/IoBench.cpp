// Costs of the settings store and the JSON reader, as the frame loop meets them: a read of a key
// (done every frame by some screens), a durable write (each one syncs), and reading an atlas-sized
// document into records.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A settings file in a folder of its own, removed when the benchmark ends.
class ScratchStore {
 public:
  ScratchStore() : dir_(MakeFolder()), store_(dir_ / "settings.db") {}
  ~ScratchStore() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::SettingsStore& Store() { return store_; }

 private:
  static fs::path MakeFolder() {
    fs::path dir = fs::temp_directory_path() / ("bossdash-bench-io-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
  }

  fs::path dir_;
  engine::SettingsStore store_;
};

void BM_SettingsGetInt(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.Store().SetInt("score0", 12)) {
    state.SkipWithError("the scratch store took no value");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(scratch.Store().GetInt("score0", 0));
  }
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsSetInt(benchmark::State& state) {
  ScratchStore scratch;
  int value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scratch.Store().SetInt("score0", ++value));
  }
}
BENCHMARK(BM_SettingsSetInt);

struct Frame {
  std::string filename;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool rotated = false;
  template <class V>
  void Fields(V& v) {
    v("filename", filename);
    v("x", x);
    v("y", y);
    v("w", w);
    v("h", h);
    v("rotated", rotated);
  }
};

struct Atlas {
  std::vector<Frame> frames;
  template <class V>
  void Fields(V& v) {
    v("frames", frames);
  }
};

void BM_JsonReadAtlas(benchmark::State& state) {
  Atlas atlas;
  for (int i = 0; i < state.range(0); ++i) {
    atlas.frames.push_back({"boss_" + std::to_string(i) + ".png", i * 64, 0, 64, 64, i % 2 == 0});
  }
  const std::string text = engine::Json::Write(atlas);
  for (auto _ : state) {
    Atlas read;
    benchmark::DoNotOptimize(engine::Json::Read(text, read));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonReadAtlas)->Arg(16)->Arg(256);

}  // namespace
