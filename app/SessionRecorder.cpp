#include "app/SessionRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"

namespace app {

std::unique_ptr<SessionRecorder> SessionRecorder::Open(engine::Engine& engine,
                                                       const std::string& file,
                                                       const ScriptSession& session,
                                                       std::string& whyNot) {
  std::string why;
  std::optional<engine::OutputFile> out =
      engine::OutputFile::Open(file, engine::OutputMode::Replace, engine::LastLink::Follow, why);
  if (!out) {
    whyNot = "cannot write the recording " + file + ": " + why;
    return nullptr;
  }
  auto recorder = std::unique_ptr<SessionRecorder>(new SessionRecorder(engine, std::move(*out)));
  recorder->Write(nlohmann::json{{"at", 1},
                                 {"do", "session"},
                                 {"seed", session.seed},
                                 {"clock", session.clockStartMs},
                                 {"device", session.device},
                                 {"lang", session.lang},
                                 {"width", session.windowWidth},
                                 {"height", session.windowHeight}}
                      .dump());
  // The screen the session starts with: a replay in a window of another size still sees it.
  const engine::Vec2 screen = engine.ScreenSize();
  recorder->Write(nlohmann::json{{"at", 1},
                                 {"do", "resize"},
                                 {"width", static_cast<long long>(screen.x)},
                                 {"height", static_cast<long long>(screen.y)}}
                      .dump());
  engine.SetInputObserver([r = recorder.get()](const engine::InputEvent& e) { r->OnInput(e); });
  return recorder;
}

SessionRecorder::SessionRecorder(engine::Engine& engine, engine::OutputFile out)
    : engine_(engine), out_(std::move(out)) {}

SessionRecorder::~SessionRecorder() {
  engine_.SetInputObserver({});
  if (!pendingMove_.empty())
    Write(pendingMove_);
  Flush();
}

void SessionRecorder::Write(const std::string& line) {
  pending_ += line;
  pending_ += '\n';
}

void SessionRecorder::Flush() {
  if (pending_.empty() || !failure_.empty()) {
    pending_.clear();
    return;
  }
  std::string why;
  if (out_.Write(pending_, why)) {
    written_ += pending_.size();
  } else {
    // A line cut off half-way would stop the replay with a parse error; whole lines still play.
    failure_ = why;
    if (!out_.Truncate(written_))
      failure_ += "; its last line is cut off";
  }
  pending_.clear();
}

void SessionRecorder::BeginFrame(std::uint64_t frame, double seconds) {
  if (!pendingMove_.empty()) {
    Write(pendingMove_);
    pendingMove_.clear();
  }
  // JSON numbers keep a double's every digit, so the replay's frames last exactly as long.
  Write(nlohmann::json{{"at", frame}, {"do", "frame"}, {"dt", seconds}}.dump());
  Flush();
}

void SessionRecorder::Finish(std::uint64_t lastFrame) {
  if (finished_)
    return;
  finished_ = true;
  if (!pendingMove_.empty()) {
    Write(pendingMove_);
    pendingMove_.clear();
  }
  Write(nlohmann::json{{"at", lastFrame}, {"do", "quit"}}.dump());
  Flush();
}

void SessionRecorder::OnInput(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  const std::uint64_t frame = engine_.InputFrame();
  nlohmann::json j{{"at", frame}};
  switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      j["do"] = e.kind == Kind::PointerDown ? "press"
                : e.kind == Kind::PointerUp ? "release"
                                            : "move";
      j["x"] = e.position.x;
      j["y"] = e.position.y;
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      j["do"] = e.kind == Kind::KeyDown ? "keydown" : "keyup";
      j["key"] = e.name;
      break;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
      j["do"] = e.kind == Kind::ButtonDown ? "paddown" : "padup";
      j["button"] = e.name;
      break;
    case Kind::Suspend:
      j["do"] = "suspend";
      break;
    case Kind::Resume:
      j["do"] = "resume";
      break;
    case Kind::FocusLost:
      j["do"] = "unfocus";
      break;
    case Kind::FocusGained:
      j["do"] = "focus";
      break;
    case Kind::Resize:
      j["do"] = "resize";
      j["width"] = static_cast<long long>(e.position.x);
      j["height"] = static_cast<long long>(e.position.y);
      break;
  }
  const std::string line = j.dump();
  if (e.kind == Kind::PointerMove) {
    // Only the last move before a frame starts matters; earlier ones of the same frame go.
    if (!pendingMove_.empty() && pendingMoveFrame_ != frame) {
      Write(pendingMove_);
    }
    pendingMove_ = line;
    pendingMoveFrame_ = frame;
    return;
  }
  if (!pendingMove_.empty()) {
    Write(pendingMove_);
    pendingMove_.clear();
  }
  Write(line);
}

}  // namespace app
