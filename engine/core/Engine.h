#pragma once
// Engine: one game world and its frame loop. It owns the time, random numbers, pointer, scenes,
// tasks and the modules (window, physics, sound, ...). One frame, in this order:
//   1. poll input and window events (modules' PollEvents, then the queued events of the pointer,
//      the keyboard and the game controllers);
//   2. fixed steps of 0.02 s accumulated from scaled time: FixedTick of every script, then each
//      module's FixedStep (the physics step and its events);
//   3. Tick of every active script in scene and hierarchy order (pending OnBegin first);
//   4. modules' Update, work posted from other threads, then TimedTasks whose wait is over;
//   5. scene unloads and loads;
//   6. deferred destroys;
//   7. modules' Draw.
//
// While the game is away (IsAway: in the background, its window out of focus, or covered by a
// platform SDK's full-screen screen) game time stands still: the frame still counts, polls input,
// runs the modules (the SDK simulators and the overlays they draw, sound, downloads, the window),
// work posted from other threads, scene changes, destroys and drawing, but no script hook of
// steps 2 and 3 runs, no physics step is taken, no TimedTask resumes and scaled time does not
// move (DeltaTime is 0). So the game takes up again on the frame it left, and a script that
// counts frames stays frame-exact across the time away.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

class ButtonInput;
class Pointer;
class SceneScript;
struct InputEvent;

struct EngineConfig {
  std::uint64_t seed = 1;
  Vec2 screenSize{1280.0f, 720.0f};
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  // The date and time this world reads.
  WallClock& GetWallClock() { return wallClock_; }
  const WallClock& GetWallClock() const { return wallClock_; }
  Random& GetRandom() { return random_; }
  Pointer& GetPointer() { return *pointer_; }
  // The keyboard's keys and the game controllers' buttons (all controllers as one).
  ButtonInput& GetKeyboard() { return *keyboard_; }
  ButtonInput& GetGamepad() { return *gamepad_; }
  SceneManager& Scenes() { return *scenes_; }
  TaskScheduler& Tasks() { return *tasks_; }

  // The window's drawable size in pixels (the reference 1280 x 720 when there is no window).
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

  // Modules by type. Get creates the module on first use as T(Engine&).
  template <typename T>
  T& Get() {
    if (T* m = Find<T>())
      return *m;
    return Add(std::make_unique<T>(*this));
  }
  // Finds a module, a service or a registered instance (below) of type T.
  template <typename T>
  T* Find() const {
    const std::type_index type(typeid(T));
    if (auto it = moduleIndex_.find(type); it != moduleIndex_.end())
      return static_cast<T*>(it->second);
    if constexpr (std::is_base_of_v<Tracked, T>) {
      if (auto it = instances_.find(type); it != instances_.end())
        return static_cast<T*>(it->second.Get());
    }
    return nullptr;
  }
  // Adds a module under its own type (and, if given, under an interface type it implements).
  template <typename T>
  T& Add(std::unique_ptr<T> module) {
    T& ref = *module;
    moduleIndex_[std::type_index(typeid(T))] = static_cast<void*>(&ref);
    modules_.push_back(std::move(module));
    return ref;
  }
  template <typename Interface, typename T>
  T& AddAs(std::unique_ptr<T> module) {
    T& ref = Add(std::move(module));
    moduleIndex_[std::type_index(typeid(Interface))] =
        static_cast<void*>(static_cast<Interface*>(&ref));
    return ref;
  }
  const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return modules_; }

  // Services that take no part in the frame (the settings store, the device profile, file access)
  // are owned the same way and found with Find<T>(). Providing a type again replaces it.
  template <typename T>
  T& Provide(std::unique_ptr<T> service) {
    T& ref = *service;
    moduleIndex_[std::type_index(typeid(T))] = static_cast<void*>(&ref);
    services_.push_back(std::shared_ptr<void>(std::move(service)));
    return ref;
  }
  // A scene script that stands for its kind in this world (the application object, the catalogue
  // client) is registered under its type, and Find<T>() gives it as long as it lives, just as it
  // gives a module or a service: one registry for everything a world holds one of. Registering
  // again replaces the instance; withdrawing leaves a newer one registered.
  template <typename T>
  void RegisterInstance(T& instance) {
    instances_[std::type_index(typeid(T))] = Ref<Tracked>(static_cast<Tracked*>(&instance));
  }
  template <typename T>
  void WithdrawInstance(const T& instance) {
    auto it = instances_.find(std::type_index(typeid(T)));
    if (it != instances_.end() && it->second.Get() == static_cast<const Tracked*>(&instance))
      instances_.erase(it);
  }

  // The engine of the running world: the one that began a frame last or, until one does, the
  // one made last; nullptr when no engine is alive. The game's instance properties
  // (App::instance() and the like) read it, so they answer for the world that runs.
  static Engine* Running();
  // Find<T>() in the running world; nullptr when no world runs.
  template <typename T>
  static T* FindRunning() {
    Engine* running = Running();
    return running ? running->Find<T>() : nullptr;
  }

  // A provided service or module that must be there; a missing one is a programming error.
  template <typename T>
  T& Service() const {
    T* found = Find<T>();
    if (!found)
      MissingService(typeid(T).name());
    return *found;
  }

  // Runs one frame that lasted `seconds` of real time.
  void Step(double seconds);

  // The application goes to the background (true) or comes back (false): every module and every
  // active script hears OnAppSuspend. A repeated value is ignored. The background is away.
  void Suspend(bool paused);
  bool IsSuspended() const { return suspended_; }
  // The window lost (false) or got back (true) the keyboard focus. Out of focus the game is away,
  // but it is not sent to the background: nobody hears OnAppSuspend, so a return from another
  // window is no return from the background (and brings no app-open ad).
  void SetFocused(bool focused);
  bool IsFocused() const { return focused_; }
  // A full-screen screen of a platform SDK (an ad) lies over the game (true) or has gone (false).
  // `screen` tells the screens apart, so several may overlap. Covered is away whatever the
  // background says: a window restored while an ad is up does not let the game run under it.
  void Cover(const void* screen, bool covering);
  bool IsCovered() const { return !covers_.empty(); }
  // Game time stands still (see the frame above).
  bool IsAway() const { return suspended_ || !focused_ || !covers_.empty(); }

  // A player's input from the window or from automation: applied as the pointer, keyboard,
  // gamepad, Suspend or SetScreenSize would take it, then shown to the input observer. Input the
  // game makes up itself (key gestures turned into pointer gestures) goes to the pointer directly
  // and is not observed, so a recording holds only what the player did.
  void FeedInput(const InputEvent& event);
  using InputObserver = std::function<void(const InputEvent&)>;
  void SetInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
  // Whether the player's latest press or move was of a key (the keyboard or a game controller's
  // buttons) rather than of the pointer; false until the first key. An interface shows its
  // keyboard focus only then, so the focus never sits on a button while the player uses the
  // mouse.
  bool LastInputWasKeys() const { return lastInputWasKeys_; }
  // The frame that input fed now takes effect in: this frame while the modules poll, else the
  // next (a window polled between frames, while minimised).
  std::uint64_t InputFrame() const { return time_.FrameCount() + (polling_ ? 0 : 1); }

  // Whether a frame's update or task phase is under way: what is shown now is drawn at the end
  // of this frame; outside, at the end of the next.
  bool InFrame() const { return inFrame_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Runs `work` on the frame loop in the next task phase. Safe from any thread.
  void Post(std::function<void()> work);

  // Every active, enabled script of the loaded scenes in scene and hierarchy order.
  std::vector<SceneScript*> ActiveScripts() const;
  // Where an object appears on screen, as the first module that knows says.
  std::optional<Vec2> ScreenPointOf(const SceneObject& object) const;

  // Lifecycle bookkeeping, used by scene objects.
  void QueueBegin(Component& component);
  void QueueDestroy(SceneObject& object);

 private:
  [[noreturn]] static void MissingService(const char* type);
  static void CollectScripts(const SceneObject& object, std::vector<SceneScript*>& out);
  // Tells the modules when IsAway changes.
  void NoteAway();
  void RunPendingBegins();
  void RunFixedSteps();
  void RunTicks();
  void RunPosted();
  void FlushDestroys();
  friend class SceneManager;
  bool inFrame_ = false;
  bool polling_ = false;

  EngineConfig config_;
  Time time_;
  WallClock wallClock_;
  Random random_;
  // Held by pointer so that this header, which nearly every file includes, need not bring in the
  // input types and their containers.
  std::unique_ptr<Pointer> pointer_;
  std::unique_ptr<ButtonInput> keyboard_;
  std::unique_ptr<ButtonInput> gamepad_;
  InputObserver inputObserver_;
  bool lastInputWasKeys_ = false;
  Vec2 screenSize_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unordered_map<std::type_index, void*> moduleIndex_;
  std::unordered_map<std::type_index, Ref<Tracked>> instances_;
  std::vector<std::shared_ptr<void>> services_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<Ref<Component>> pendingBegins_;
  std::vector<Ref<SceneObject>> pendingDestroys_;
  double fixedAccumulator_ = 0.0;
  bool suspended_ = false;
  bool focused_ = true;
  std::vector<const void*> covers_;
  bool awayNoted_ = false;
  bool quitRequested_ = false;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<SceneScript*> scratch_;
};

}  // namespace engine
