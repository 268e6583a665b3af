#pragma once
// BrowserStorage: keeps the data directory of a page in the browser's IndexedDB. The page mounts
// the folder and reads it back from IndexedDB before the program starts (the page's start-up
// script); this module copies the folder back after every change the settings store commits, at
// the end of that frame. The copy is asynchronous: a change is safe once the copy that began after
// it has finished, which Settled() tells (the page hook and the browser test wait on it). Copies
// never overlap: a change made while one runs starts the next when it ends.
//
// Where the browser refused the storage (a private window, storage switched off), the folder is
// the page's memory only; the page said so once in the console, and this module copies nothing.

#include <cstdint>

#include "engine/core/EngineModule.h"

namespace engine {

class Engine;

class BrowserStorage : public EngineModule {
 public:
  explicit BrowserStorage(Engine& engine);

  void Update() override;

  // True when IndexedDB holds every change committed so far: no copy running and none due.
  bool Settled() const;

 private:
  // Begins a copy of the commits counted so far, unless one runs (the next Update starts it then).
  void Copy();
  void CopyEnded(bool succeeded);

  Engine& engine_;
  bool persistent_ = false;
  bool copying_ = false;
  // The settings store's commit count the last copy began at, and the one being copied.
  std::uint64_t copiedCommits_ = 0;
  std::uint64_t copyingCommits_ = 0;
  // The count a copy failed at: no new copy until a change moves it on.
  std::uint64_t failedCommits_ = 0;
  std::uint64_t retryFrame_ = 0;
  bool failureLogged_ = false;
};

}  // namespace engine
