#include "engine/audio/AudioDeviceOpener.h"

#include <chrono>
#include <exception>

#include "engine/core/Threading.h"

namespace engine {
namespace {

// A page's sound is the browser's audio context, which SDL makes on the page's own thread (its
// script is not there in a worker), and making it is quick: a page opens on the frame loop, with
// threads or without.
#ifdef __EMSCRIPTEN__
constexpr bool OPENS_ON_A_THREAD = false;
#else
constexpr bool OPENS_ON_A_THREAD = THREADS_AVAILABLE;
#endif

}  // namespace

AudioDeviceOpener::AudioDeviceOpener(OpenFunction open) : open_(std::move(open)) {
  if constexpr (OPENS_ON_A_THREAD)
    thread_ = std::thread([this] { Run(); });
  else
    Run();
}

AudioDeviceOpener::~AudioDeviceOpener() {
  if (thread_.joinable())
    thread_.join();
}

void AudioDeviceOpener::Run() {
  const auto start = std::chrono::steady_clock::now();
  OpenedDevice opened;
  try {
    opened = open_();
  } catch (const std::exception& e) {
    // A thread that lets an exception out ends the process; a sound device is not worth that.
    opened = OpenedDevice{.whyNot = std::string("opening failed: ") + e.what()};
  }
  opened.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome_ = std::move(opened);
  done_.store(true, std::memory_order_release);
}

OpenedDevice AudioDeviceOpener::Take() {
  // The join also makes everything the thread wrote visible here.
  if (thread_.joinable())
    thread_.join();
  OpenedDevice taken = std::move(outcome_);
  outcome_ = OpenedDevice{};
  return taken;
}

}  // namespace engine
