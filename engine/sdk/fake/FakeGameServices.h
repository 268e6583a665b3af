#pragma once
// FakeGameServices: the game-services platform for tests: scripted sign-in and report answers,
// every call in the SDK call log under "gameServices".

#include "engine/core/EngineModule.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/fake/FakeAnswer.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeGameServices final : public EngineModule, public GameServices {
 public:
  explicit FakeGameServices(Engine& engine);

  // A successful sign-in answer makes the player signed in.
  bool signedIn = false;
  FakeAnswer signInAnswer;
  FakeAnswer reportAnswer;
  SdkCallLog& Calls() const { return log_; }

  void Activate() override;
  void SignIn(std::function<void(bool success)> done) override;
  bool IsSignedIn() const override;
  void ReportScore(long long score, const std::string& leaderboardId,
                   std::function<void(bool success)> done) override;
  void ShowLeaderboards() override;

  void Update() override { pending_.Advance(1.0); }

 private:
  SdkCallLog& log_;
  PendingCallbacks pending_;
};

}  // namespace engine
