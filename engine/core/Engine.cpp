#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/ButtonInput.h"
#include "engine/core/HeapUse.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneScript.h"

namespace engine {
namespace {
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
// Heap memory freed in pieces (pictures let go) past which a frame hands it back to the system.
constexpr std::size_t RETURN_FREED_PAST_BYTES = 1u << 20;

// The engines alive, oldest first, and the running one among them.
struct LiveEngines {
  std::mutex mutex;
  std::vector<Engine*> alive;
  Engine* running = nullptr;
};
LiveEngines& Live() {
  static LiveEngines live;
  return live;
}

}  // namespace

Engine* Engine::Running() {
  LiveEngines& live = Live();
  std::lock_guard lock(live.mutex);
  return live.running;
}

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      pointer_(std::make_unique<Pointer>()),
      keyboard_(std::make_unique<ButtonInput>()),
      gamepad_(std::make_unique<ButtonInput>()),
      screenSize_(config.screenSize),
      tasks_(std::make_unique<TaskScheduler>(time_)),
      scenes_(std::make_unique<SceneManager>(*this)) {
  // Every program over the engine (the game, its tools and benchmarks) lets go of a scene's
  // memory the same way.
  KeepLargeBlocksMapped();
  LiveEngines& live = Live();
  std::lock_guard lock(live.mutex);
  live.alive.push_back(this);
  live.running = this;
}

Engine::~Engine() {
  tasks_->StopAll();
  scenes_->UnloadAll();
  tasks_->StopAll();
  // Modules and services go last, newest first: scripts and tasks may have used them until now.
  // Each leaves the index before it is destroyed, so a destructor that looks up another module
  // finds only live ones.
  auto forget = [this](const void* gone) {
    std::erase_if(moduleIndex_, [gone](const auto& entry) { return entry.second == gone; });
  };
  while (!modules_.empty()) {
    EngineModule* module = modules_.back().get();
    forget(module);
    forget(dynamic_cast<void*>(module));
    modules_.pop_back();
  }
  while (!services_.empty()) {
    forget(services_.back().get());
    services_.pop_back();
  }
  LiveEngines& live = Live();
  std::lock_guard lock(live.mutex);
  std::erase(live.alive, this);
  if (live.running == this)
    live.running = live.alive.empty() ? nullptr : live.alive.back();
}

void Engine::MissingService(const char* type) {
  Log::Error(std::string("the engine has no service of type ") + type);
  std::abort();
}

void Engine::CollectScripts(const SceneObject& object, std::vector<SceneScript*>& out) {
  // Only active objects are descended into, so a component's own active flag (set when OnActivate
  // ran) says all that is needed.
  if (!object.ActiveSelf())
    return;
  for (const auto& c : object.Components()) {
    if (c->script_ && c->active_ && !c->removed_)
      out.push_back(c->script_);
  }
  for (const auto& child : object.children_)
    CollectScripts(*child, out);
}

std::vector<SceneScript*> Engine::ActiveScripts() const {
  std::vector<SceneScript*> out;
  for (Scene* scene : scenes_->LoadedScenes()) {
    for (SceneObject* root : scene->Roots())
      CollectScripts(*root, out);
  }
  return out;
}

std::optional<Vec2> Engine::ScreenPointOf(const SceneObject& object) const {
  for (const auto& m : modules_) {
    if (auto p = m->ScreenPointOf(object))
      return p;
  }
  return std::nullopt;
}

void Engine::QueueBegin(Component& component) {
  // Switching a component off and on before its OnBegin would otherwise list it twice.
  if (component.queuedBegin_)
    return;
  component.queuedBegin_ = true;
  pendingBegins_.emplace_back(&component);
}

void Engine::QueueDestroy(SceneObject& object) {
  pendingDestroys_.emplace_back(&object);
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void Engine::Suspend(bool paused) {
  if (suspended_ == paused)
    return;
  suspended_ = paused;
  NoteAway();
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnAppSuspend(paused);
  for (SceneScript* s : ActiveScripts()) {
    if (s->IsActiveAndEnabled())
      s->OnAppSuspend(paused);
  }
}

void Engine::SetFocused(bool focused) {
  focused_ = focused;
  NoteAway();
}

void Engine::Cover(const void* screen, bool covering) {
  const auto it = std::find(covers_.begin(), covers_.end(), screen);
  if (covering && it == covers_.end())
    covers_.push_back(screen);
  else if (!covering && it != covers_.end())
    covers_.erase(it);
  NoteAway();
}

void Engine::NoteAway() {
  const bool away = IsAway();
  if (away == awayNoted_)
    return;
  awayNoted_ = away;
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnAway(away);
}

void Engine::FeedInput(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::PointerDown:
      pointer_->Press(event.position);
      break;
    case Kind::PointerMove:
      pointer_->Move(event.position);
      break;
    case Kind::PointerUp:
      pointer_->Release(event.position);
      break;
    case Kind::KeyDown:
      keyboard_->Down(event.name);
      break;
    case Kind::KeyUp:
      keyboard_->Up(event.name);
      break;
    case Kind::ButtonDown:
      gamepad_->Down(event.name);
      break;
    case Kind::ButtonUp:
      gamepad_->Up(event.name);
      break;
    case Kind::Suspend:
      Suspend(true);
      break;
    case Kind::Resume:
      Suspend(false);
      break;
    case Kind::FocusLost:
      SetFocused(false);
      break;
    case Kind::FocusGained:
      SetFocused(true);
      break;
    case Kind::Resize:
      if (event.position.x > 0.0f && event.position.y > 0.0f)
        SetScreenSize(event.position);
      break;
  }
  switch (event.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
      lastInputWasKeys_ = false;
      break;
    case Kind::KeyDown:
    case Kind::ButtonDown:
      lastInputWasKeys_ = true;
      break;
    default:
      break;
  }
  if (inputObserver_)
    inputObserver_(event);
}

void Engine::Step(double seconds) {
  {
    LiveEngines& live = Live();
    std::lock_guard lock(live.mutex);
    live.running = this;
  }
  inFrame_ = true;
  time_.BeginFrame(seconds);
  pointer_->BeginFrame();
  keyboard_->BeginFrame();
  gamepad_->BeginFrame();
  polling_ = true;
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->PollEvents();
  polling_ = false;
  pointer_->ApplyQueued();
  keyboard_->ApplyQueued();
  gamepad_->ApplyQueued();

  // Whether the game is away is asked again before each phase: an ad that opens during the
  // modules' Update (a button pressed on its frame) stops the rest of that frame too.
  if (IsAway()) {
    time_.HoldGameTime();
  } else {
    RunPendingBegins();
    RunFixedSteps();
    RunPendingBegins();
  }
  if (!IsAway())
    RunTicks();

  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->Update();
  RunPosted();
  if (!IsAway())
    tasks_->ResumeReady();

  inFrame_ = false;
  scenes_->FinishPending();
  FlushDestroys();
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->Draw();
  // Pictures the drawing side took over this frame (a level's first frames upload many) leave
  // their pixels' memory free in the heaps that decoded them; it goes back in one call.
  ReturnFreedMemoryPast(RETURN_FREED_PAST_BYTES);
}

void Engine::RunPendingBegins() {
  if (pendingBegins_.empty())
    return;
  std::vector<Ref<Component>> batch;
  batch.swap(pendingBegins_);
  for (const auto& ref : batch) {
    Component* c = ref.Get();
    if (!c)
      continue;
    c->queuedBegin_ = false;
    // A script switched off before its turn is dropped; with begun_ still false, its next
    // activation queues it again.
    if (c->script_ && c->active_ && !c->begun_ && !c->removed_) {
      c->begun_ = true;
      c->script_->OnBegin();
    }
  }
}

void Engine::RunFixedSteps() {
  const double step = Time::FIXED_DELTA_TIME;
  fixedAccumulator_ += time_.DeltaTime();
  int steps = 0;
  // The tolerance lets a sum that rounding left just under 0.02 count as a full step. From an
  // empty accumulator, a 0.05 s frame runs two steps and keeps 0.01 s for the next frame.
  while (fixedAccumulator_ + 1e-7 >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
    fixedAccumulator_ -= step;
    ++steps;
    time_.SetInFixedStep(true);
    scratch_ = ActiveScripts();
    for (SceneScript* s : scratch_) {
      if (s->active_ && s->begun_ && !s->removed_)
        s->FixedTick();
    }
    for (std::size_t i = 0; i < modules_.size(); ++i)
      modules_[i]->FixedStep(Time::FIXED_DELTA_TIME);
    time_.SetInFixedStep(false);
  }
  // After a long stall, drop the backlog instead of spiralling.
  if (fixedAccumulator_ > step)
    fixedAccumulator_ = 0.0;
}

void Engine::RunTicks() {
  scratch_ = ActiveScripts();
  for (SceneScript* s : scratch_) {
    // The list can include a script activated by an OnBegin moments ago, whose own OnBegin is
    // still queued; begun_ makes it wait for the next frame.
    if (s->active_ && s->begun_ && !s->removed_)
      s->Tick();
  }
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // Swapping under the lock and running outside it lets work call Post without deadlock; what it
    // posts runs in the next frame.
    work.swap(posted_);
  }
  for (auto& w : work)
    w();
}

void Engine::FlushDestroys() {
  // OnRemove may destroy more objects; those go in the same flush.
  while (!pendingDestroys_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    batch.swap(pendingDestroys_);
    for (const auto& ref : batch) {
      SceneObject* object = ref.Get();
      if (!object)
        continue;
      Lifecycle::Remove(*object);
      // The hooks may already have deleted the object, so the reference is asked again before
      // detaching.
      if (!ref.Get())
        continue;
      std::unique_ptr<SceneObject> doomed = object->DetachFromParent();
    }
  }
}

}  // namespace engine
