#include "app/AutomationScript.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/sdl/SdlWindow.h"

namespace app {
namespace {

const std::map<std::string, ActionKind>& ActionNames() {
  static const std::map<std::string, ActionKind> names = {
      {"press", ActionKind::Press},     {"move", ActionKind::Move},
      {"release", ActionKind::Release}, {"tap", ActionKind::Tap},
      {"click", ActionKind::Click},     {"key", ActionKind::Key},
      {"keydown", ActionKind::KeyDown}, {"keyup", ActionKind::KeyUp},
      {"pad", ActionKind::Pad},         {"paddown", ActionKind::PadDown},
      {"padup", ActionKind::PadUp},     {"resize", ActionKind::Resize},
      {"suspend", ActionKind::Suspend}, {"resume", ActionKind::Resume},
      {"unfocus", ActionKind::Unfocus}, {"focus", ActionKind::Focus},
      {"dump", ActionKind::Dump},       {"quit", ActionKind::Quit}};
  return names;
}

bool IsKeyAction(ActionKind k) {
  return k == ActionKind::Key || k == ActionKind::KeyDown || k == ActionKind::KeyUp;
}

bool IsPadAction(ActionKind k) {
  return k == ActionKind::Pad || k == ActionKind::PadDown || k == ActionKind::PadUp;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsKnownDevice(const std::string& name) {
  return name == "android" || name == "ios" || name == "desktop" || name == "web";
}

bool IsWindowSide(const nlohmann::json& value) {
  return value.is_number_integer() && value.get<long long>() >= 64 &&
         value.get<long long>() <= 16384;
}

// Click is left out because its point comes from the named object at play time, and resize because
// it reads width and height instead.
bool NeedsPosition(ActionKind k) {
  return k == ActionKind::Press || k == ActionKind::Move || k == ActionKind::Release ||
         k == ActionKind::Tap;
}

}  // namespace

// The match is exact and case-sensitive: "space" and "f11" are known, "Space" and "f13" are not.
bool IsKnownKeyName(const std::string& name) {
  // The keys a player of this game uses, and the rest of the keyboard's plain keys.
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {"space",        "return",   "escape",     "up",          "down",
                               "left",         "right",    "left shift", "right shift", "left ctrl",
                               "right ctrl",   "left alt", "right alt",  "tab",         "backspace",
                               "keypad enter", "delete",   "home",       "end",         "pageup",
                               "pagedown",     "insert"};
    for (char c = 'a'; c <= 'z'; ++c)
      n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c)
      n.insert(std::string(1, c));
    for (int f = 1; f <= 12; ++f)
      n.insert("f" + std::to_string(f));
    // The set is filled once, by the lambda that initialises the static; later calls go straight
    // to the lookup.
    return n;
  }();
  return names.contains(name);
}

bool IsKnownPadButton(const std::string& name) {
  static const std::set<std::string> names = {"a",
                                              "b",
                                              "x",
                                              "y",
                                              "back",
                                              "guide",
                                              "start",
                                              "leftstick",
                                              "rightstick",
                                              "leftshoulder",
                                              "rightshoulder",
                                              "dpup",
                                              "dpdown",
                                              "dpleft",
                                              "dpright",
                                              "misc1",
                                              "paddle1",
                                              "paddle2",
                                              "paddle3",
                                              "paddle4",
                                              "touchpad"};
  return names.contains(name);
}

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
    // A recording's own lines: the session and the length of each frame.
    if (name == "session") {
      if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("clock") ||
          !j["clock"].is_number_integer()) {
        return fail("'session' needs a whole \"seed\" of 0 or more and a \"clock\" in ms");
      }
      ScriptSession session{.seed = j["seed"].get<std::uint64_t>(),
                            .clockStartMs = j["clock"].get<long long>()};
      if (j.contains("device")) {
        if (!j["device"].is_string() || !IsKnownDevice(j["device"].get<std::string>()))
          return fail("'session' \"device\" must be android, ios or desktop");
        session.device = j["device"].get<std::string>();
      }
      if (j.contains("lang")) {
        if (!j["lang"].is_string() || j["lang"].get<std::string>().empty())
          return fail("'session' \"lang\" must be a language code");
        session.lang = j["lang"].get<std::string>();
      }
      if (j.contains("width") || j.contains("height")) {
        if (!j.contains("width") || !j.contains("height") || !IsWindowSide(j["width"]) ||
            !IsWindowSide(j["height"])) {
          return fail("'session' needs whole \"width\" and \"height\" of 64 to 16384 pixels");
        }
        session.windowWidth = j["width"].get<int>();
        session.windowHeight = j["height"].get<int>();
      }
      out.session = session;
      continue;
    }
    if (name == "frame") {
      if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() > 0.0) ||
          j["dt"].get<double>() > 10.0) {
        return fail("'frame' needs \"dt\", the frame's seconds (more than 0, at most 10)");
      }
      out.frameSeconds[j["at"].get<long long>()] = j["dt"].get<double>();
      continue;
    }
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
    if (IsKeyAction(a.kind)) {
      if (!j.contains("key") || !j["key"].is_string() ||
          !IsKnownKeyName(Lower(j["key"].get<std::string>()))) {
        return fail("action '" + name + "' needs a \"key\" named as SDL names it, such as " +
                    "\"space\", \"return\", \"left shift\" or \"f11\"");
      }
      a.name = Lower(j["key"].get<std::string>());
    }
    if (IsPadAction(a.kind)) {
      if (!j.contains("button") || !j["button"].is_string() ||
          !IsKnownPadButton(Lower(j["button"].get<std::string>()))) {
        return fail("action '" + name + "' needs a \"button\" named as SDL's game controllers " +
                    "name it, such as \"a\", \"b\", \"dpup\" or \"leftshoulder\"");
      }
      a.name = Lower(j["button"].get<std::string>());
    }
    if (a.kind == ActionKind::Resize) {
      if (!j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
          !j["height"].is_number_integer() || j["width"].get<long long>() < 1 ||
          j["height"].get<long long>() < 1 ||
          j["width"].get<long long>() > engine::Device::MAX_SCREEN_SIDE ||
          j["height"].get<long long>() > engine::Device::MAX_SCREEN_SIDE) {
        return fail("action 'resize' needs whole \"width\" and \"height\" of 1 to " +
                    std::to_string(engine::Device::MAX_SCREEN_SIDE) + " pixels");
      }
      a.position = {static_cast<float>(j["width"].get<long long>()),
                    static_cast<float>(j["height"].get<long long>())};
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

// The actions must already be in frame order, as ParseScript leaves them; they are not sorted
// again here. The dump writer must be callable if the script has a dump, whereas an empty resizer
// is allowed.
ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptAction> actions,
                           DumpWriter dump, Resizer resize)
    : engine_(engine),
      actions_(std::move(actions)),
      dump_(std::move(dump)),
      resize_(std::move(resize)) {}

void ScriptPlayer::PollEvents() {
  using Kind = engine::InputEvent::Kind;
  const long long frame = static_cast<long long>(engine_.GetTime().FrameCount());
  auto feed = [this](Kind kind, engine::Vec2 position = {}, const std::string& name = {}) {
    engine_.FeedInput({.kind = kind, .position = position, .name = name});
  };
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    if (it->first <= frame) {
      const ScriptAction& a = it->second;
      if (IsKeyAction(a.kind))
        feed(Kind::KeyUp, {}, a.name);
      else if (IsPadAction(a.kind))
        feed(Kind::ButtonUp, {}, a.name);
      else
        feed(Kind::PointerUp, a.position);
      it = pendingReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < actions_.size() && actions_[next_].frame <= frame && failure_.empty()) {
    const ScriptAction& a = actions_[next_++];
    switch (a.kind) {
      case ActionKind::Press:
        feed(Kind::PointerDown, a.position);
        break;
      case ActionKind::Move:
        feed(Kind::PointerMove, a.position);
        break;
      case ActionKind::Release:
        feed(Kind::PointerUp, a.position);
        break;
      case ActionKind::Tap:
        feed(Kind::PointerDown, a.position);
        pendingReleases_.emplace_back(frame + 1, a);
        break;
      case ActionKind::Click: {
        engine::SceneObject* target = engine_.Scenes().FindActiveObject(a.object);
        std::optional<engine::Vec2> point;
        if (target)
          point = engine_.ScreenPointOf(*target);
        if (!point) {
          failure_ = "script line " + std::to_string(a.line) + ": click: no active object named '" +
                     a.object + "'" + (target ? " on screen" : "");
          // The program reports the failure on the terminal; the log keeps it for the dump.
          engine::Log::Info(failure_);
          break;
        }
        feed(Kind::PointerDown, *point);
        ScriptAction release = a;
        release.position = *point;
        pendingReleases_.emplace_back(frame + 1, release);
        break;
      }
      case ActionKind::Key:
        feed(Kind::KeyDown, {}, a.name);
        pendingReleases_.emplace_back(frame + 1, a);
        break;
      case ActionKind::KeyDown:
        feed(Kind::KeyDown, {}, a.name);
        break;
      case ActionKind::KeyUp:
        feed(Kind::KeyUp, {}, a.name);
        break;
      case ActionKind::Pad:
        feed(Kind::ButtonDown, {}, a.name);
        pendingReleases_.emplace_back(frame + 1, a);
        break;
      case ActionKind::PadDown:
        feed(Kind::ButtonDown, {}, a.name);
        break;
      case ActionKind::PadUp:
        feed(Kind::ButtonUp, {}, a.name);
        break;
      case ActionKind::Resize:
        if (!resize_) {
          // Without a window the game takes the shape a window of that size would show it in.
          const engine::SdlWindow::ContentRect shape = engine::SdlWindow::FitContent(
              static_cast<int>(a.position.x), static_cast<int>(a.position.y));
          feed(Kind::Resize, {static_cast<float>(shape.width), static_cast<float>(shape.height)});
        } else if (const std::string why = resize_(a.position); !why.empty()) {
          failure_ = "script line " + std::to_string(a.line) + ": resize: " + why;
          engine::Log::Error(failure_);
        }
        break;
      case ActionKind::Suspend:
        feed(Kind::Suspend);
        break;
      case ActionKind::Resume:
        feed(Kind::Resume);
        break;
      case ActionKind::Unfocus:
        feed(Kind::FocusLost);
        break;
      case ActionKind::Focus:
        feed(Kind::FocusGained);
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

// A failed write is logged and leaves Failure() empty, so it does not end the run. The list is
// cleared either way, and a failed dump is not retried in the next frame.
void ScriptPlayer::Draw() {
  for (const std::string& file : dumpsThisFrame_) {
    if (!dump_(file))
      engine::Log::Error("could not write the state dump " + file);
  }
  dumpsThisFrame_.clear();
}

}  // namespace app
