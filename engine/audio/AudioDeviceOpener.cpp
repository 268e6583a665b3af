#include "engine/audio/AudioDeviceOpener.h"

#include <chrono>
#include <exception>

#include "engine/core/Threading.h"

namespace engine {

AudioDeviceOpener::AudioDeviceOpener(OpenFunction open) : open_(std::move(open)) {
  if constexpr (THREADS_AVAILABLE)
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
