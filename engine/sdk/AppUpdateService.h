#pragma once
// AppUpdateService: the app store's in-app update service: whether a newer version is published,
// and the store's immediate (full-screen, blocking) update flow. Both are operations a TimedTask
// can await; they complete on the frame loop.

#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, InProgress };

struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::Unknown;
  int availableVersionCode = 0;
};

struct AppUpdateOptions {
  enum class Kind { Immediate, Flexible };
  Kind kind = Kind::Immediate;
  bool allowAssetPackDeletion = false;

  static AppUpdateOptions ImmediateAppUpdateOptions() { return {}; }
};

// The update information request; `info` is meaningful once done with `succeeded`.
class AppUpdateInfoOperation : public AsyncOperation {
 public:
  bool succeeded = false;
  AppUpdateInfo info;
};

// A started update flow.
class AppUpdateFlowOperation : public AsyncOperation {
 public:
  bool succeeded = false;
};

class AppUpdateService {
 public:
  virtual ~AppUpdateService() = default;

  virtual std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo() = 0;
  virtual std::shared_ptr<AppUpdateFlowOperation> StartUpdate(const AppUpdateInfo& info,
                                                              const AppUpdateOptions& options) = 0;
};

}  // namespace engine
