#include "app/web/PageHooks.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AutomationScript.h"
#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/web/BrowserStorage.h"

namespace app {
namespace {

PageHooks* current = nullptr;

// The scene the title is drawn in.
constexpr const char* TITLE_SCENE = "UI";

// The milliseconds since the page began loading, kept for the page's figures.
EM_JS(void, NoteFirstTitleFrame, (), { Module.bossdashFirstTitleFrameMs = performance.now(); });

// A text the page takes over: it reads it and frees it (page.js).
char* Handed(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

PageHooks::PageHooks(engine::Engine& engine) : engine_(engine) {
  current = this;
}

PageHooks::~PageHooks() {
  if (current == this)
    current = nullptr;
}

PageHooks* PageHooks::Current() {
  return current;
}

std::string PageHooks::DumpState() const {
  return app::DumpState(engine_);
}

std::string PageHooks::FeedScript(const std::string& text) {
  ScriptParse parsed = ParseScript(text, "the fed script");
  if (!parsed.error.empty())
    return parsed.error;
  const long long now = static_cast<long long>(engine_.GetTime().FrameCount());
  for (ScriptAction& action : parsed.actions)
    action.frame += now;
  // A page has no files of the player's to write: a dump in a fed script goes to the console.
  auto dump = [this](const std::string& file) {
    engine::Log::Info("state dump " + file + ": " + app::DumpState(engine_));
    return true;
  };
  fed_.push_back(
      &engine_.Add(std::make_unique<ScriptPlayer>(engine_, std::move(parsed.actions), dump)));
  reported_.push_back(false);
  return {};
}

bool PageHooks::StorageSettled() const {
  const auto* storage = engine_.Find<engine::BrowserStorage>();
  return !storage || storage->Settled();
}

void PageHooks::Cover(bool covered) {
  using Kind = engine::InputEvent::Kind;
  engine::Log::Info(covered ? "Page: the game is covered and waits" : "Page: the game goes on");
  engine_.FeedInput({.kind = covered ? Kind::FocusLost : Kind::FocusGained});
}

std::string PageHooks::PointOf(const std::string& name) const {
  engine::SceneObject* object = engine_.Scenes().FindActiveObject(name);
  const std::optional<engine::Vec2> at = object ? engine_.ScreenPointOf(*object) : std::nullopt;
  if (!at)
    return {};
  const engine::Vec2 screen = engine_.ScreenSize();
  return nlohmann::json{
      {"x", at->x}, {"y", at->y}, {"screenWidth", screen.x}, {"screenHeight", screen.y}}
      .dump();
}

void PageHooks::Update() {
  if (!titleSeen_) {
    for (engine::Scene* scene : engine_.Scenes().LoadedScenes()) {
      if (scene->Name() == TITLE_SCENE) {
        titleSeen_ = true;
        NoteFirstTitleFrame();
      }
    }
  }
  for (std::size_t i = 0; i < fed_.size(); ++i) {
    if (!reported_[i] && !fed_[i]->Failure().empty()) {
      reported_[i] = true;
      engine::Log::Error("bossdash: the fed script stopped: " + fed_[i]->Failure());
    }
  }
}

}  // namespace app

// The C side of window.bossdash (page.js). Texts going out are the page's to free.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* bossdash_dump_state() {
  app::PageHooks* hooks = app::PageHooks::Current();
  return app::Handed(hooks ? hooks->DumpState() : std::string());
}

EMSCRIPTEN_KEEPALIVE char* bossdash_feed_script(const char* text) {
  app::PageHooks* hooks = app::PageHooks::Current();
  if (!hooks)
    return app::Handed("the game has not started yet");
  return app::Handed(hooks->FeedScript(text ? text : ""));
}

EMSCRIPTEN_KEEPALIVE char* bossdash_screen_point_of(const char* name) {
  app::PageHooks* hooks = app::PageHooks::Current();
  return app::Handed(hooks && name ? hooks->PointOf(name) : std::string());
}

EMSCRIPTEN_KEEPALIVE void bossdash_cover(int covered) {
  if (app::PageHooks* hooks = app::PageHooks::Current())
    hooks->Cover(covered != 0);
}

EMSCRIPTEN_KEEPALIVE int bossdash_started() {
  return app::PageHooks::Current() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int bossdash_storage_settled() {
  app::PageHooks* hooks = app::PageHooks::Current();
  return hooks && hooks->StorageSettled() ? 1 : 0;
}
}
