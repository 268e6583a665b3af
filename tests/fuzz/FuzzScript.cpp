// Fuzz target of the automation script (--script): any text is parsed, and a script that parses is
// played into a bare engine for its first frames, as the program would play it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Enough frames for taps, their releases and the dumps of a short script; the frame numbers of a
// script are outside input and may be as large as a 64-bit integer.
constexpr int kFramesPlayed = 40;

void Check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::ScriptParse parsed = app::ParseScript(text, "fuzz.jsonl");

  // A refused script has no actions; an accepted one is in frame order from frame 1 on.
  Check(parsed.error.empty() || parsed.actions.empty());
  for (std::size_t i = 0; i < parsed.actions.size(); ++i) {
    Check(parsed.actions[i].frame >= 1);
    Check(i == 0 || parsed.actions[i - 1].frame <= parsed.actions[i].frame);
  }
  if (!parsed.error.empty())
    return 0;

  engine::Engine engine;
  auto& player = engine.Add(std::make_unique<app::ScriptPlayer>(
      engine, std::move(parsed.actions), [](const std::string&) { return true; }));
  for (int frame = 0; frame < kFramesPlayed && !engine.QuitRequested(); ++frame) {
    engine.Step(1.0 / 60.0);
    if (!player.Failure().empty())
      break;
  }
  return 0;
}
