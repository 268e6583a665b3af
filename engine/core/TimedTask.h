#pragma once
// TimedTask: a resumable routine owned by one script, written as a C++20 coroutine.
//
//   TimedTask Level::FailRoutine() {
//     co_await Wait(1.0f);        // scaled game seconds
//     co_await NextFrame();
//     co_await loadOperation;     // anything with IsDone(), or a shared_ptr to it
//     ...
//   }
//   StartTask(FailRoutine());
//
// The first step runs inside StartTask. Later steps run in the frame's task phase, never in the
// frame that suspended. A task ends when its body returns, when it is stopped, when its owner
// becomes inactive or is removed; ending destroys the coroutine frame, so locals (a download,
// an open file) are released at once.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The coroutine library. The web build's libc++ (emscripten's) still has it only as the
// experimental one, which its compiler drives the same way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coroutines {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coroutines
#else
#include <experimental/coroutine>
namespace engine::coroutines {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coroutines
#endif

namespace engine {

struct TaskEntry;

// Marks the awaiters a TimedTask accepts as they are.
struct TaskAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

template <typename T>
concept DoneQueryable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

template <typename T>
concept PointerToDoneQueryable = requires(const T& t) {
  { t->IsDone() } -> std::convertible_to<bool>;
};

class TimedTask {
 public:
  struct promise_type;
  using Handle = coroutines::coroutine_handle<promise_type>;

  struct promise_type {
    TaskEntry* entry = nullptr;

    TimedTask get_return_object() { return TimedTask(Handle::from_promise(*this)); }
    coroutines::suspend_always initial_suspend() noexcept { return {}; }
    coroutines::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <typename A>
    requires std::derived_from<std::decay_t<A>, TaskAwaiter> A && await_transform(A&& awaiter) {
      return std::forward<A>(awaiter);
    }
    template <typename P>
    requires PointerToDoneQueryable<std::decay_t<P>>
    auto await_transform(P&& operation);
    template <typename O>
    requires(DoneQueryable<std::decay_t<O>> &&
             !std::derived_from<std::decay_t<O>, TaskAwaiter>) auto await_transform(O& operation);
  };

  TimedTask() = default;
  explicit TimedTask(Handle h) : handle_(h) {}
  TimedTask(TimedTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TimedTask& operator=(TimedTask&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  TimedTask(const TimedTask&) = delete;
  TimedTask& operator=(const TimedTask&) = delete;
  ~TimedTask() { Reset(); }

  // Gives the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started task; a default handle names no task.
struct TaskHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TaskHandle&) const = default;
};

// What a suspended task waits for.
enum class WaitKind { None, Seconds, Frame, Until };

struct TaskEntry {
  std::uint64_t id = 0;
  TimedTask::Handle handle;
  const void* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0.0;
  std::uint64_t suspendFrame = 0;
  std::function<bool()> ready;
  bool running = false;
  bool cancelled = false;
  class TaskScheduler* scheduler = nullptr;
};

// co_await Wait(seconds): resumes once `seconds` of scaled time have passed (at least one frame).
struct Wait : TaskAwaiter {
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  void await_suspend(TimedTask::Handle h) const;
};

// co_await NextFrame(): resumes in the next frame's task phase.
struct NextFrame : TaskAwaiter {
  void await_suspend(TimedTask::Handle h) const;
};

// co_await WaitUntil(predicate): resumes in the first task phase where the predicate holds.
struct WaitUntil : TaskAwaiter {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(TimedTask::Handle h) const;
};

// Awaits an operation held by a shared pointer; co_await gives the pointer back.
template <typename P>
struct SharedOperationAwaiter {
  P operation;
  bool await_ready() const { return !operation || operation->IsDone(); }
  void await_suspend(TimedTask::Handle h) const {
    P op = operation;
    WaitUntil([op] { return op->IsDone(); }).await_suspend(h);
  }
  P await_resume() const { return operation; }
};

// Awaits an operation that lives in the coroutine frame; co_await gives a reference back.
template <typename O>
struct OperationAwaiter {
  O* operation;
  bool await_ready() const { return operation->IsDone(); }
  void await_suspend(TimedTask::Handle h) const {
    O* op = operation;
    WaitUntil([op] { return op->IsDone(); }).await_suspend(h);
  }
  O& await_resume() const { return *operation; }
};

template <typename P>
requires PointerToDoneQueryable<std::decay_t<P>>
auto TimedTask::promise_type::await_transform(P&& operation) {
  return SharedOperationAwaiter<std::decay_t<P>>{std::forward<P>(operation)};
}

template <typename O>
requires(
    DoneQueryable<std::decay_t<O>> &&
    !std::derived_from<std::decay_t<O>,
                       TaskAwaiter>) auto TimedTask::promise_type::await_transform(O& operation) {
  return OperationAwaiter<O>{&operation};
}

}  // namespace engine
