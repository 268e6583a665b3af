#pragma once
// AutomationScript: the --script file, JSON lines of {"at": FRAME, "do": ACTION, ...}, and the
// module that plays it into the engine frame by frame.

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

enum class ActionKind { Press, Move, Release, Tap, Click, Suspend, Resume, Dump, Quit };

struct ScriptAction {
  long long frame = 0;
  ActionKind kind = ActionKind::Quit;
  engine::Vec2 position;
  std::string object;  // click
  std::string file;    // dump
  int line = 0;        // where it came from, for messages
};

struct ScriptParse {
  std::vector<ScriptAction> actions;  // in frame order, file order within a frame
  std::string error;                  // names the line; empty when the file was good
};

ScriptParse ParseScript(const std::string& text, const std::string& fileName);

// Plays the actions of each frame at the start of that frame (frame 1 is the first). A dump is
// written at the end of its frame. A failure (a click on an object that is not there) is kept for
// the program to report; it ends the run.
class ScriptPlayer : public engine::EngineModule {
 public:
  using DumpWriter = std::function<bool(const std::string& file)>;
  ScriptPlayer(engine::Engine& engine, std::vector<ScriptAction> actions, DumpWriter dump);

  void PollEvents() override;
  void Draw() override;

  const std::string& Failure() const { return failure_; }
  bool Finished() const { return next_ >= actions_.size() && pendingReleases_.empty(); }

 private:
  engine::Engine& engine_;
  std::vector<ScriptAction> actions_;
  std::size_t next_ = 0;
  DumpWriter dump_;
  std::vector<std::pair<long long, engine::Vec2>> pendingReleases_;
  std::vector<std::string> dumpsThisFrame_;
  std::string failure_;
};

}  // namespace app
