// The store and analytics scripts against their fakes: the update check and its immediate flow,
// the review routine, analytics start-up and events, and the reminder time of day.

#include <gtest/gtest.h>

#include <chrono>

#include "../support/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeAnalytics.h"
#include "engine/sdk/fake/FakeAppUpdate.h"
#include "engine/sdk/fake/FakeReview.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AppUpdateMan.h"
#include "game/platform/InAppReview.h"
#include "game/platform/NotificationManager.h"

namespace gametest {
namespace {

using engine::FakeAnswer;
using engine::UpdateAvailability;

// Runs the store and analytics scripts in small worlds with one fake service each, sets the fake's
// answer before the script needs it, lets frames pass and checks which calls came out. The update
// and review scripts work in two steps, asking first and acting only on a good answer, so the
// tests expect no second call in the other cases. Analytics sends events without waiting for its
// check, which a delayed answer makes visible. The reminder tests need no world; they pin the
// clock, which is shared by the whole process and has to be released afterwards.
TEST(AppUpdateManTest, StartsTheImmediateUpdateOnlyWhenOneIsAvailable) {
  struct Case {
    const char* name;
    FakeAnswer info;
    UpdateAvailability availability;
    std::size_t updates;
  };
  // The failed check still carries UpdateAvailable, so only the failure itself can hold the update
  // back there.
  const Case cases[] = {
      {"available", FakeAnswer::Ok(2), UpdateAvailability::UpdateAvailable, 1},
      {"none", FakeAnswer::Ok(), UpdateAvailability::UpdateNotAvailable, 0},
      {"in progress", FakeAnswer::Ok(), UpdateAvailability::InProgress, 0},
      {"check failed", FakeAnswer::Fail(), UpdateAvailability::UpdateAvailable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    auto& store = world.Engine().AddAs<engine::AppUpdateService>(
        std::make_unique<engine::FakeAppUpdate>(world.Engine()));
    // Both answers must be set before the scene loads, because the script makes its check by
    // itself once it starts.
    store.infoAnswer = c.info;
    store.availability = c.availability;
    world.LoadScene("Boot", [](engine::Scene& scene) {
      scene.CreateObject("AppUpdate").AddComponent<game::AppUpdateMan>();
    });
    // Enough frames for the delayed answer of the first case and for the update that follows it.
    world.Frames(6);
    EXPECT_EQ(store.Calls().Count("appUpdate", "GetAppUpdateInfo"), 1u);
    EXPECT_EQ(store.Calls().Count("appUpdate", "StartUpdate"), c.updates);
    // The options exist to be looked at only when an update was started, so the other cases skip
    // them.
    if (c.updates) {
      ASSERT_NE(store.LastOptions(), nullptr);
      EXPECT_EQ(store.LastOptions()->kind, engine::AppUpdateOptions::Kind::Immediate);
      EXPECT_FALSE(store.LastOptions()->allowAssetPackDeletion);
    }
  }
}

TEST(AppUpdateManTest, UpdateAppChecksAgain) {
  TestWorld world;
  auto& store = world.Engine().AddAs<engine::AppUpdateService>(
      std::make_unique<engine::FakeAppUpdate>(world.Engine()));
  game::AppUpdateMan* script = nullptr;
  world.LoadScene("Boot", [&script](engine::Scene& scene) {
    script = &scene.CreateObject("AppUpdate").AddComponent<game::AppUpdateMan>();
  });
  // Lets the check made at the start go out before another is asked for.
  world.Frames(2);
  script->UpdateApp();
  world.Frames(2);
  // One check comes from the script's own start and one from UpdateApp.
  EXPECT_EQ(store.Calls().Count("appUpdate", "GetAppUpdateInfo"), 2u);
}

TEST(InAppReviewTest, LaunchesTheFlowOnlyAfterASuccessfulRequest) {
  struct Case {
    const char* name;
    FakeAnswer request;
    std::size_t launches;
  };
  for (const Case& c :
       {Case{"granted", FakeAnswer::Ok(1), 1}, Case{"refused", FakeAnswer::Fail(), 0}}) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    auto& store = world.Engine().AddAs<engine::ReviewService>(
        std::make_unique<engine::FakeReview>(world.Engine()));
    store.requestAnswer = c.request;
    game::InAppReview* review = nullptr;
    world.LoadScene("Boot", [&review](engine::Scene& scene) {
      review = &scene.CreateObject("Game").AddComponent<game::InAppReview>();
    });
    world.Frames(1);
    // Unlike the update check, the review waits to be asked: no request is made before this call.
    review->OpenReview();
    world.Frames(5);
    EXPECT_EQ(store.Calls().Count("review", "RequestReviewFlow"), 1u);
    const auto launches = store.Calls().Find("review", "LaunchReviewFlow");
    // Asserted rather than expected, since the first entry is read below.
    ASSERT_EQ(launches.size(), c.launches);
    if (!launches.empty()) {
      EXPECT_NE(launches[0].args[0], "0") << "the flow is launched with the granted request";
    }
  }
}

TEST(AnalyticsManagerTest, InitReportsTheDependencyCheckAndEventsGoOutMeanwhile) {
  struct Case {
    engine::DependencyStatus status;
    const char* info;
    bool error;
  };
  for (const Case& c : {Case{engine::DependencyStatus::Available, "Analytics is available", false},
                        Case{engine::DependencyStatus::UnavailableMissing,
                             "Could not resolve all analytics dependencies", true}}) {
    TestWorld world;
    auto& sdk = world.Engine().AddAs<engine::Analytics>(
        std::make_unique<engine::FakeAnalytics>(world.Engine()));
    sdk.dependencyStatus = c.status;
    // The check's answer is held back for three frames, which leaves a gap in which an event can
    // be sent before the result is known.
    sdk.latencyFrames = 3;
    // Made before Init so that no line is missed, and made anew in each pass so that lines of the
    // first case cannot satisfy the second.
    engine::LogCapture log;
    game::AnalyticsManager::Init(world.Engine());
    // Events do not wait for the check.
    game::AnalyticsManager::LogEvent(world.Engine(), "game_2");
    EXPECT_EQ(sdk.Events(), std::vector<std::string>{"game_2"});
    EXPECT_TRUE(log.Contains("game_2"));
    // No frame has run yet, so the result of the check cannot have been logged; four frames later
    // it must be.
    EXPECT_FALSE(log.Contains(c.info));
    world.Frames(4);
    EXPECT_TRUE(log.Contains(c.info));
    // Looks for a line at error level that contains the status as a number. The available case
    // must have none, so the result is compared both ways.
    bool errorLine = false;
    for (const auto& line : log.Lines())
      errorLine = errorLine ||
                  (line.level == engine::LogLevel::Error &&
                   line.text.find(std::to_string(static_cast<int>(c.status))) != std::string::npos);
    EXPECT_EQ(errorLine, c.error);
  }
}

class ReminderTimeTest : public ::testing::Test {
 protected:
  void SetNow(int year, int month, int day, int hour, int minute) {
    const auto micros = engine::DateTime::FromFields(engine::DateTime::Kind::Local, year, month,
                                                     day, hour, minute, 0)
                            .MicrosSinceEpoch();
    clock.SetSource([micros] {
      return std::chrono::system_clock::time_point(std::chrono::microseconds(micros));
    });
  }
  engine::WallClock clock;
};

TEST_F(ReminderTimeTest, NextOccurrenceIsTodayWhileAheadElseTomorrow) {
  struct Case {
    int hour;
    int minute;
    int day;
  };
  SetNow(2031, 3, 31, 10, 0);
  for (const Case& c : {Case{9, 30, 1}, Case{10, 0, 1}, Case{10, 1, 31}}) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    const engine::DateTime at =
        game::NotificationManager::ConvertIntToDatetime(clock, c.hour, c.minute);
    EXPECT_EQ(at.GetKind(), engine::DateTime::Kind::Local);
    EXPECT_EQ(at.Day(), c.day);
    EXPECT_EQ(at.Month(), c.day == 1 ? 4 : 3) << "tomorrow crosses into the next month";
    EXPECT_EQ(at.Hour(), c.hour);
    EXPECT_EQ(at.Minute(), c.minute);
    EXPECT_EQ(at.Second(), 0);
  }
}

TEST_F(ReminderTimeTest, ImpossibleTimeIsLoggedAndClamped) {
  SetNow(2031, 6, 10, 10, 0);
  engine::LogCapture log;
  const engine::DateTime at = game::NotificationManager::ConvertIntToDatetime(clock, 25, -3);
  EXPECT_TRUE(log.Contains("no such time of day"));
  EXPECT_EQ(at.Hour(), 23);
  EXPECT_EQ(at.Minute(), 0);
  EXPECT_EQ(at.Day(), 10);
}

}  // namespace
}  // namespace gametest
