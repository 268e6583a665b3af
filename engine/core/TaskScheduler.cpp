/*
 * Drives coroutine tasks from start to destruction. Start takes over the coroutine and runs it to
 * its first suspension, where an awaiter records in the task's entry what it waits for.
 * ResumeReady, run once per frame, tests those records and resumes the tasks that are due. Finish
 * is the one place that destroys a started coroutine.
 */
#include "engine/core/TaskScheduler.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Logging ends the exception here; the coroutine then reaches its final suspension, so Resume sees
// it as done and removes it.
void TimedTask::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a task ended with an error: ") + e.what());
  } catch (...) {
    Log::Error("a task ended with an unknown error");
  }
}

namespace {
void Suspend(TimedTask::Handle h, WaitKind kind) {
  TaskEntry* e = h.promise().entry;
  e->wait = kind;
  // ResumeReady compares this frame number: a task suspended in frame 7 is passed over until frame
  // 8, even after Wait(0).
  e->suspendFrame = e->scheduler->GetTime().FrameCount();
}
}  // namespace

void Wait::await_suspend(TimedTask::Handle h) const {
  Suspend(h, WaitKind::Seconds);
  TaskEntry* e = h.promise().entry;
  e->wakeTime = e->scheduler->GetTime().TimeSinceStart() + static_cast<double>(seconds);
}

void NextFrame::await_suspend(TimedTask::Handle h) const {
  Suspend(h, WaitKind::Frame);
}

void WaitUntil::await_suspend(TimedTask::Handle h) const {
  Suspend(h, WaitKind::Until);
  h.promise().entry->ready = predicate;
}

TaskScheduler::~TaskScheduler() {
  StopAll();
}

TaskHandle TaskScheduler::Start(const void* owner, TimedTask task) {
  TimedTask::Handle h = task.Release();
  if (!h)
    return {};
  auto entry = std::make_unique<TaskEntry>();
  entry->id = nextId_++;
  entry->handle = h;
  entry->owner = owner;
  entry->scheduler = this;
  // The awaiters reach the entry through the promise, so this link must exist before the first
  // resume.
  h.promise().entry = entry.get();
  TaskEntry& ref = *entry;
  // Copied out first, because a task that finishes in its first step has its entry destroyed
  // inside Resume.
  const TaskHandle handle{ref.id};
  entries_.emplace(ref.id, std::move(entry));
  Resume(ref);
  return handle;
}

void TaskScheduler::Resume(TaskEntry& entry) {
  const std::uint64_t id = entry.id;
  entry.running = true;
  entry.wait = WaitKind::None;
  entry.ready = nullptr;
  entry.handle.resume();
  entry.running = false;
  if (entry.handle.done() || entry.cancelled)
    Finish(id);
}

void TaskScheduler::Finish(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end())
    return;
  // Take the entry out before destroying the frame: destructors of its locals may stop or start
  // other tasks.
  std::unique_ptr<TaskEntry> entry = std::move(it->second);
  entries_.erase(it);
  entry->handle.destroy();
}

void TaskScheduler::Stop(TaskHandle handle) {
  auto it = entries_.find(handle.id);
  if (it == entries_.end())
    return;
  // Destroying a coroutine that is executing is undefined, so Resume finishes it once control is
  // back.
  if (it->second->running) {
    // A task that stops itself ends when it next suspends.
    it->second->cancelled = true;
    return;
  }
  Finish(handle.id);
}

void TaskScheduler::StopOwnedBy(const void* owner) {
  // Ids are gathered first because Stop erases from the map being walked.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, entry] : entries_) {
    if (entry->owner == owner)
      ids.push_back(id);
  }
  for (std::uint64_t id : ids)
    Stop(TaskHandle{id});
}

void TaskScheduler::StopAll() {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, entry] : entries_)
    ids.push_back(id);
  for (std::uint64_t id : ids)
    Stop(TaskHandle{id});
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
  auto it = entries_.find(handle.id);
  return it != entries_.end() && !it->second->cancelled;
}

void TaskScheduler::ResumeReady() {
  const std::uint64_t frame = time_.FrameCount();
  const double now = time_.TimeSinceStart();
  // Tasks started while this runs wait for the next frame.
  std::vector<std::uint64_t> ids;
  ids.reserve(entries_.size());
  for (const auto& [id, entry] : entries_)
    ids.push_back(id);
  // A resumed task may stop others, so each id is looked up again; ids grow with each start, which
  // gives start order.
  for (std::uint64_t id : ids) {
    auto it = entries_.find(id);
    if (it == entries_.end())
      continue;
    TaskEntry& e = *it->second;
    if (e.running || e.cancelled || e.suspendFrame >= frame)
      continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::Seconds:
        // A tolerance far below one frame absorbs the rounding of summed frame times.
        ready = now + 1e-6 >= e.wakeTime;
        break;
      case WaitKind::Frame:
        ready = true;
        break;
      case WaitKind::Until:
        // The predicate is called at most once per pass, and only from the frame after the
        // suspension.
        ready = !e.ready || e.ready();
        break;
      case WaitKind::None:
        ready = true;
        break;
    }
    if (ready)
      Resume(e);
  }
}

}  // namespace engine
