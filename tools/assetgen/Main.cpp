// assetgen: draws every picture, atlas and sound of Boss Dash and its demo cross-promotion
// catalogue into one folder. Usage: assetgen --out FOLDER [--jobs N]
//
// The generators are independent, so they run on a few worker threads; the manifest and the
// contact sheet come last, once every other file exists. The output depends only on this
// program's code and the installed font, never on time, order of completion or thread count.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Paint.h"

namespace {

struct Options {
  std::string out;
  int jobs = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      options.out = argv[++i];
    } else if (arg == "--jobs" && i + 1 < argc) {
      options.jobs = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  return !options.out.empty();
}

void RunJobs(const std::vector<std::function<void()>>& jobs, int threads) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      jobs[i]();
    }
  };
  std::vector<std::jthread> pool;
  for (int i = 1; i < threads; ++i) {
    pool.emplace_back(worker);
  }
  worker();
}

bool WriteManifest(assetgen::Output& output) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const assetgen::OutputEntry& entry : output.Entries()) {
    files.push_back({{"path", entry.path}, {"kind", entry.kind}, {"bytes", entry.bytes}});
  }
  const nlohmann::ordered_json manifest{
      {"generator", "assetgen"},
      {"font", assetgen::FontFamily()},
      {"files", files},
  };
  return output.WriteText("manifest.json", manifest.dump(1) + "\n", "manifest");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: assetgen --out FOLDER [--jobs N]\n");
    return 2;
  }
  if (!assetgen::ResolveFontFamily()) {
    std::fprintf(stderr,
                 "assetgen: error: no installed font has Chinese glyphs (fonts-wqy-microhei)\n");
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(options.out, error);
  if (error || !std::filesystem::is_directory(options.out)) {
    std::fprintf(stderr, "assetgen: error: cannot create the output folder %s\n",
                 options.out.c_str());
    return 1;
  }
  // A failed ffmpeg must show up as a write error on its pipe, not end this program.
  std::signal(SIGPIPE, SIG_IGN);
  assetgen::Output output(options.out);
  using namespace assetgen;
  std::vector<std::function<void()>> jobs = {
      [&] { GenerateRunner(output); },         [&] { GenerateBoss(output); },
      [&] { GenerateRunnerFly(output); },      [&] { GenerateBasketballPlayer(output); },
      [&] { GenerateMusclePlayer(output); },   [&] { GenerateLanguageSprites(output); },
      [&] { GenerateStreet(output); },         [&] { GenerateBackgrounds(output); },
      [&] { GenerateSpyOnObstacles(output); }, [&] { GenerateEscapeObstacles(output); },
      [&] { GenerateSmallProps(output); },     [&] { GenerateTitleScreen(output); },
      [&] { GenerateButtons(output); },        [&] { GeneratePanels(output); },
      [&] { GenerateTips(output); },           [&] { GenerateRewardPieces(output); },
      [&] { GenerateSounds(output); },         [&] { GenerateCatalogueIcons(output); },
      [&] { GenerateCatalogueJson(output); },  [&] { GenerateToyBox(output); },
      [&] { GenerateAppIcons(output); },       [&] { GenerateMusic(output); },
  };
  for (int game = 0; game < CATALOGUE_VIDEO_COUNT; ++game) {
    jobs.push_back([&output, game] { GenerateCatalogueVideo(output, game); });
  }
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = options.jobs > 0 ? options.jobs : std::min(hardware, 8);
  RunJobs(jobs, threads);
  if (!output.Failed()) {
    GenerateContactSheet(output);
  }
  if (output.Failed() || !WriteManifest(output)) {
    return 1;
  }
  std::printf("assetgen: %zu files in %s\n", output.Entries().size(), options.out.c_str());
  return 0;
}
