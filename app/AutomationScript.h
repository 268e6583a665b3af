#pragma once
// AutomationScript: the --script file, JSON lines of {"at": FRAME, "do": ACTION, ...}, and the
// module that plays it into the engine frame by frame. A file written by --record is a script too:
// its "session" line gives the seed and the start of the date clock, its "frame" lines the length
// of every frame, so a recorded session plays again exactly.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec.h"

namespace engine {
class Engine;
}

namespace app {

enum class ActionKind {
  Press,
  Move,
  Release,
  Tap,
  Click,
  Key,
  KeyDown,
  KeyUp,
  Pad,
  PadDown,
  PadUp,
  Resize,
  Suspend,
  Resume,
  Unfocus,
  Focus,
  Dump,
  Quit
};

struct ScriptAction {
  long long frame = 0;
  ActionKind kind = ActionKind::Quit;
  engine::Vec2 position;  // press, move, release, tap; resize: width and height
  std::string object;     // click
  std::string file;       // dump
  std::string name;       // key, keydown, keyup: the key; pad, paddown, padup: the button
  int line = 0;           // where it came from, for messages
};

// The "session" line of a recording: what a replay needs to play the same game whatever the
// program's defaults are. Recordings older than the profile fields leave them empty or 0.
struct ScriptSession {
  std::uint64_t seed = 1;
  // Milliseconds since the Unix epoch at the recording's start, for the date clock.
  long long clockStartMs = 0;
  std::string device;   // the device profile: android, ios or desktop
  std::string lang;     // the language code the game ran with
  int windowWidth = 0;  // the window (or headless screen) size it started with
  int windowHeight = 0;
};

struct ScriptParse {
  std::vector<ScriptAction> actions;  // in frame order, file order within a frame
  std::optional<ScriptSession> session;
  // Seconds each listed frame lasted, from "frame" lines.
  std::map<long long, double> frameSeconds;
  std::string error;  // names the line; empty when the file was good
};

// The key and button names a script may use: SDL's key names and SDL's game-controller button
// names, in lower case (ParseScript takes them in any case).
bool IsKnownKeyName(const std::string& name);
bool IsKnownPadButton(const std::string& name);

ScriptParse ParseScript(const std::string& text, const std::string& fileName);

// Plays the actions of each frame at the start of that frame (frame 1 is the first). A dump is
// written at the end of its frame. A failure (a click on an object that is not there) is kept for
// the program to report; it ends the run.
class ScriptPlayer : public engine::EngineModule {
 public:
  using DumpWriter = std::function<bool(const std::string& file)>;
  // Carries out a scripted resize to a width and height in pixels. A window resizes itself, so
  // that the picture and the screen size the game lays out for stay one; without a window (none
  // given) the game is told the new screen size. Returns why the size cannot be taken (a
  // headless picture too large to draw), which fails the script, or an empty text.
  using Resizer = std::function<std::string(engine::Vec2 size)>;
  ScriptPlayer(engine::Engine& engine, std::vector<ScriptAction> actions, DumpWriter dump,
               Resizer resize = {});

  void PollEvents() override;
  void Draw() override;

  const std::string& Failure() const { return failure_; }
  bool Finished() const { return next_ >= actions_.size() && pendingReleases_.empty(); }

 private:
  engine::Engine& engine_;
  std::vector<ScriptAction> actions_;
  std::size_t next_ = 0;
  DumpWriter dump_;
  Resizer resize_;
  // Releases planned by tap, click, key and pad: the frame, and the action that ends the gesture.
  std::vector<std::pair<long long, ScriptAction>> pendingReleases_;
  std::vector<std::string> dumpsThisFrame_;
  std::string failure_;
};

}  // namespace app
