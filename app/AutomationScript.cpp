#include "app/AutomationScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {
namespace {

const std::map<std::string, ActionKind>& ActionNames() {
  static const std::map<std::string, ActionKind> names = {
      {"press", ActionKind::Press},     {"move", ActionKind::Move},
      {"release", ActionKind::Release}, {"tap", ActionKind::Tap},
      {"click", ActionKind::Click},     {"suspend", ActionKind::Suspend},
      {"resume", ActionKind::Resume},   {"dump", ActionKind::Dump},
      {"quit", ActionKind::Quit}};
  return names;
}

bool NeedsPosition(ActionKind k) {
  return k == ActionKind::Press || k == ActionKind::Move || k == ActionKind::Release ||
         k == ActionKind::Tap;
}

}  // namespace

ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
  ScriptParse out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    out.error = fileName + ":" + std::to_string(number) + ": " + why;
    out.actions.clear();
    return out;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
      return fail("not a JSON object");
    if (!j.contains("at") || !j["at"].is_number_integer() || j["at"].get<long long>() < 1) {
      return fail("\"at\" must be a frame number of 1 or more");
    }
    if (!j.contains("do") || !j["do"].is_string())
      return fail("\"do\" must name an action");
    const std::string name = j["do"].get<std::string>();
    auto it = ActionNames().find(name);
    if (it == ActionNames().end())
      return fail("unknown action '" + name + "'");
    ScriptAction a;
    a.frame = j["at"].get<long long>();
    a.kind = it->second;
    a.line = number;
    if (NeedsPosition(a.kind)) {
      if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) {
        return fail("action '" + name + "' needs numbers \"x\" and \"y\"");
      }
      a.position = {j["x"].get<float>(), j["y"].get<float>()};
    }
    if (a.kind == ActionKind::Click) {
      if (!j.contains("object") || !j["object"].is_string() ||
          j["object"].get<std::string>().empty()) {
        return fail("action 'click' needs an \"object\" name");
      }
      a.object = j["object"].get<std::string>();
    }
    if (a.kind == ActionKind::Dump) {
      if (!j.contains("file") || !j["file"].is_string() || j["file"].get<std::string>().empty()) {
        return fail("action 'dump' needs a \"file\"");
      }
      a.file = j["file"].get<std::string>();
    }
    out.actions.push_back(std::move(a));
  }
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
  return out;
}

ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptAction> actions,
                           DumpWriter dump)
    : engine_(engine), actions_(std::move(actions)), dump_(std::move(dump)) {}

void ScriptPlayer::PollEvents() {
  const long long frame = static_cast<long long>(engine_.GetTime().FrameCount());
  engine::Pointer& pointer = engine_.GetPointer();
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    if (it->first <= frame) {
      pointer.Release(it->second);
      it = pendingReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < actions_.size() && actions_[next_].frame <= frame && failure_.empty()) {
    const ScriptAction& a = actions_[next_++];
    switch (a.kind) {
      case ActionKind::Press:
        pointer.Press(a.position);
        break;
      case ActionKind::Move:
        pointer.Move(a.position);
        break;
      case ActionKind::Release:
        pointer.Release(a.position);
        break;
      case ActionKind::Tap:
        pointer.Press(a.position);
        pendingReleases_.emplace_back(frame + 1, a.position);
        break;
      case ActionKind::Click: {
        engine::SceneObject* target = engine_.Scenes().FindActiveObject(a.object);
        std::optional<engine::Vec2> point;
        if (target)
          point = engine_.ScreenPointOf(*target);
        if (!point) {
          failure_ = "script line " + std::to_string(a.line) + ": click: no active object named '" +
                     a.object + "'" + (target ? " on screen" : "");
          engine::Log::Error(failure_);
          break;
        }
        pointer.Press(*point);
        pendingReleases_.emplace_back(frame + 1, *point);
        break;
      }
      case ActionKind::Suspend:
        engine_.Suspend(true);
        break;
      case ActionKind::Resume:
        engine_.Suspend(false);
        break;
      case ActionKind::Dump:
        dumpsThisFrame_.push_back(a.file);
        break;
      case ActionKind::Quit:
        engine_.RequestQuit();
        break;
    }
  }
}

void ScriptPlayer::Draw() {
  for (const std::string& file : dumpsThisFrame_) {
    if (!dump_(file))
      engine::Log::Error("could not write the state dump " + file);
  }
  dumpsThisFrame_.clear();
}

}  // namespace app
