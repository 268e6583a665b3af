/*
 * Logs each game-services call and answers sign-ins and score reports after a scripted number of
 * frames. Activating and showing leaderboards leave nothing but their log entry.
 */
#include "engine/sdk/fake/FakeGameServices.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeGameServices::FakeGameServices(Engine& engine) : log_(SdkCallLog::Of(engine)) {}

void FakeGameServices::Activate() {
  log_.Record("gameServices", "Activate");
}

void FakeGameServices::SignIn(std::function<void(bool success)> done) {
  log_.Record("gameServices", "SignIn");
  const FakeAnswer answer = signInAnswer;
  pending_.Schedule(answer.latencyFrames, [this, answer, done = std::move(done)] {
    const bool ok = answer.outcome == FakeOutcome::Success;
    // The state changes before the callback, so a check made inside it sees the player signed in.
    // A failed answer does not sign out a player who already was.
    if (ok)
      signedIn = true;
    if (done)
      done(ok);
  });
}

bool FakeGameServices::IsSignedIn() const {
  log_.Record("gameServices", "IsSignedIn");
  return signedIn;
}

void FakeGameServices::ReportScore(long long score, const std::string& leaderboardId,
                                   std::function<void(bool success)> done) {
  log_.Record("gameServices", "ReportScore", {std::to_string(score), leaderboardId});
  const FakeAnswer answer = reportAnswer;
  pending_.Schedule(answer.latencyFrames, [answer, done = std::move(done)] {
    // The callback is optional, and any outcome but Success reports false.
    if (done)
      done(answer.outcome == FakeOutcome::Success);
  });
}

void FakeGameServices::ShowLeaderboards() {
  log_.Record("gameServices", "ShowLeaderboards");
}

}  // namespace engine
