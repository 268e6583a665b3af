#pragma once
// PageHooks: what the page's own script can ask of the running game, so that the web build is
// driven and checked with the same tools as the desktop one: the state dump as JSON text, and an
// automation script fed while the game runs (its frames counted from the frame it arrives at).
// The JavaScript side (page.js) calls the C functions this module answers as window.bossdash.
// One per page, made by the program once the engine is up; it lives as long as the page.

#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptPlayer;

class PageHooks : public engine::EngineModule {
 public:
  explicit PageHooks(engine::Engine& engine);
  ~PageHooks() override;

  // The state dump, as --dump-state writes it.
  std::string DumpState() const;
  // Parses `text` (JSON lines, as a --script file) and plays it from the next frame on; "at"
  // counts frames from now. Gives the parse error, or an empty text once the script is taken.
  std::string FeedScript(const std::string& text);
  // True when every change of the settings is in the browser's lasting storage.
  bool StorageSettled() const;
  // The page covered the game (a phone held upright is asked to turn) or uncovered it: the game
  // stands still meanwhile, as when its window loses the focus.
  void Cover(bool covered);
  // Where the active object `name` is on the game's screen, as JSON {"x", "y" (pixels, y up),
  // "screenWidth", "screenHeight"}, or an empty text when no such object shows.
  std::string PointOf(const std::string& name) const;

  // Reports, once each, a fed script that failed (an object it clicks is not there): as an error
  // in the console, where the page's test looks for them. Notes the page's time at the first
  // frame the title is up (window.bossdash.firstTitleFrameMs).
  void Update() override;

  static PageHooks* Current();

 private:
  engine::Engine& engine_;
  std::vector<ScriptPlayer*> fed_;
  std::vector<bool> reported_;
  bool titleSeen_ = false;
};

}  // namespace app
