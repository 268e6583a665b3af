#include "engine/io/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"

namespace engine {
namespace {

// Set by the page's start-up script: 1 when the data folder is mounted on IndexedDB and was read
// back from it, 0 when the browser refused the storage.
// clang-format off
EM_JS(int, PageStorageIsPersistent, (), { return Module.engineStoragePersistent ? 1 : 0; });
// clang-format on

// FS.syncfs(false) writes the folder's changed files to IndexedDB. Its end is left for the frame
// loop to find (PageCopyState), so nothing calls into the program from a browser callback. The
// page's start-up script lets the folder's copies through only while engineCopyStarting says this
// is one of them (an fsync would start one too), and leaves a file gone before a copy reads it out
// of that copy.
// clang-format off
EM_JS(void, PageStartCopy, (), {
  Module.engineCopyState = 1;
  Module.engineCopyStarting = true;
  FS.syncfs(false, function(error) {
    if (error)
      console.warn('The settings could not be saved in the browser (' +
                   (error.errno !== undefined ? 'error ' + error.errno : error) + ')');
    Module.engineCopyState = error ? 3 : 2;
  });
  Module.engineCopyStarting = false;
});
// clang-format on

// 1 while a copy runs, 2 once it has finished, 3 once it has failed.
// clang-format off
EM_JS(int, PageCopyState, (), { return Module.engineCopyState | 0; });
// clang-format on

constexpr int COPY_RUNNING = 1;
// About a second of frames between a failed copy and the next try.
constexpr std::uint64_t RETRY_FRAMES = 60;
constexpr int COPY_DONE = 2;

}  // namespace

BrowserStorage::BrowserStorage(Engine& engine)
    : engine_(engine), persistent_(PageStorageIsPersistent() != 0) {}

void BrowserStorage::Update() {
  if (!persistent_)
    return;
  if (copying_ && PageCopyState() != COPY_RUNNING)
    CopyEnded(PageCopyState() == COPY_DONE);
  const auto* store = engine_.Find<SettingsStore>();
  // After a failed copy (the quota is reached, the storage went away) the next change tries again
  // at once; without one, a retry comes a second later.
  const std::uint64_t frame = engine_.GetTime().FrameCount();
  if (store && !copying_ && store->FileCommits() != copiedCommits_ &&
      (store->FileCommits() != failedCommits_ || frame >= retryFrame_))
    Copy();
}

bool BrowserStorage::Settled() const {
  if (!persistent_)
    return true;
  const auto* store = engine_.Find<SettingsStore>();
  return !copying_ && (!store || store->FileCommits() == copiedCommits_);
}

void BrowserStorage::Copy() {
  copying_ = true;
  copyingCommits_ = engine_.Find<SettingsStore>()->FileCommits();
  PageStartCopy();
}

void BrowserStorage::CopyEnded(bool succeeded) {
  copying_ = false;
  if (succeeded) {
    copiedCommits_ = copyingCommits_;
    return;
  }
  failedCommits_ = copyingCommits_;
  retryFrame_ = engine_.GetTime().FrameCount() + RETRY_FRAMES;
  if (!failureLogged_) {
    // The values stay in the page meanwhile.
    failureLogged_ = true;
    Log::Warning("BrowserStorage: a copy to IndexedDB failed; it is tried again");
  }
}

}  // namespace engine
