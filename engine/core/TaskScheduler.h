#pragma once
// TaskScheduler: runs the TimedTasks of one engine. Tasks resume in the order they were started.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/TimedTask.h"

namespace engine {

class Time;

class TaskScheduler {
 public:
  explicit TaskScheduler(const Time& time) : time_(time) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the first step now; returns a handle that stays valid while the task runs.
  TaskHandle Start(const void* owner, TimedTask task);
  void Stop(TaskHandle handle);
  void StopOwnedBy(const void* owner);
  void StopAll();
  bool IsRunning(TaskHandle handle) const;
  std::size_t Count() const { return entries_.size(); }

  // Resumes every task whose wait is over (the frame's task phase).
  void ResumeReady();

  const Time& GetTime() const { return time_; }

 private:
  void Resume(TaskEntry& entry);
  void Finish(std::uint64_t id);

  const Time& time_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, std::unique_ptr<TaskEntry>> entries_;
};

}  // namespace engine
