#pragma once
// AudioDeviceOpener: opens the sound device on a thread of its own. Opening can take a long time
// (ALSA probing its configuration, a sound server being started) and the first frames of the game
// should not wait for it. The frame loop asks IsDone once a frame and then takes the device on its
// own thread; from then on only that thread drives it. A page opens the device at once in the
// constructor, on the frame loop: its sound is the browser's audio context, made on the page's
// own thread, and making it is quick.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioBackend.h"

namespace engine {

// What an opening gave.
struct OpenedDevice {
  // The open device; nullptr when none opened.
  std::unique_ptr<AudioBackend> backend;
  // The driver's name when it opened ("pulseaudio", "dummy", ...).
  std::string driver;
  // Why it did not open.
  std::string whyNot;
  // Seconds the opening took on the opener's thread.
  double seconds = 0.0;
};

class AudioDeviceOpener {
 public:
  // Runs once, on the opener's thread: it must touch nothing the frame loop uses.
  using OpenFunction = std::function<OpenedDevice()>;

  // Starts the thread at once (in a page, opens the device before returning).
  explicit AudioDeviceOpener(OpenFunction open);
  // Waits for an opening still under way and closes, on the calling thread, a device that was
  // never taken: quitting while the device opens leaves nothing open and nothing running.
  ~AudioDeviceOpener();
  AudioDeviceOpener(const AudioDeviceOpener&) = delete;
  AudioDeviceOpener& operator=(const AudioDeviceOpener&) = delete;

  // True once the opening has ended, whether the device opened or not.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Waits for the end of the opening and gives what it gave. Once: later calls give an empty
  // outcome.
  OpenedDevice Take();

 private:
  void Run();

  OpenFunction open_;
  OpenedDevice outcome_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace engine
