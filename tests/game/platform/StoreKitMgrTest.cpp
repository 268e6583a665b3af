// The iOS bridge: one kept object however often it is reached, the tracking answer read as true
// only for "true", and the handler list that adds and removes whole.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeIosNative.h"
#include "game/platform/StoreKitMgr.h"

namespace gametest {
namespace {

using game::StoreKitMgr;

// Records the answers it hears.
struct Listener {
  // Kept in the order of arrival, one entry for each call, so a test sees repeated or missing
  // calls as well as wrong values.
  std::vector<bool> heard;
  void OnAnswer(bool isAuthorized) { heard.push_back(isAuthorized); }
  // Binds this object's address, so a listener must stay where it is while it is registered.
  // Handlers made by separate calls on one listener compare equal, which the removals below rely
  // on.
  StoreKitMgr::AppTrackingTransparencyDelegate Handler() {
    return StoreKitMgr::AppTrackingTransparencyDelegate::Bind<&Listener::OnAnswer>(this);
  }
};

TEST(StoreKitMgrTest, TwoAccessesMakeOneObjectKeptAcrossLoads) {
  TestWorld world;
  StoreKitMgr& first = StoreKitMgr::Instance(world.Engine());
  StoreKitMgr& second = StoreKitMgr::Instance(world.Engine());
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.Object().Name(), "StoreKitMgr");
  EXPECT_EQ(&first.Object().GetScene(), &world.Engine().Scenes().KeptScene());
  // Loading another scene is what would remove an object that is not kept.
  world.LoadScene("Other", [](engine::Scene& scene) { scene.CreateObject("Thing"); });
  world.Frames(1);
  EXPECT_EQ(&StoreKitMgr::Instance(world.Engine()), &first);
  // Equal addresses alone would not reveal a second object of the same name, so the kept roots are
  // counted too.
  int named = 0;
  for (engine::SceneObject* root : world.Engine().Scenes().KeptScene().Roots())
    named += root->Name() == "StoreKitMgr" ? 1 : 0;
  EXPECT_EQ(named, 1);
}

TEST(StoreKitMgrTest, TrackingAnswerIsTrueOnlyForTheTextTrue) {
  struct Case {
    const char* answer;
    bool expected;
  };
  const Case cases[] = {
      {"true", true}, {"True", false}, {"1", false}, {"", false}, {"false", false}};
  TestWorld world;
  StoreKitMgr& bridge = StoreKitMgr::Instance(world.Engine());
  Listener listener;
  bridge.AddOnAuthorizationRequestDone(listener.Handler());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    // Cleared for each case, so the comparison with a one-element list also shows that the handler
    // was called exactly once.
    listener.heard.clear();
    bridge.OnAppAuthorizationRequestDone(c.answer);
    EXPECT_EQ(listener.heard, std::vector<bool>{c.expected});
  }
}

TEST(StoreKitMgrTest, NativeAnswerReachesTheObjectByNameAndNothingHappensWithoutHandlers) {
  TestWorld world;
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::IOS);
  world.Engine().Provide<engine::IosNative>(
      std::make_unique<engine::FakeIosNative>(world.Engine()));
  // The engine hands out the interface, but only the fake has Answer, with which the test plays
  // the native side.
  auto* asked = dynamic_cast<engine::FakeIosNative*>(world.Engine().Find<engine::IosNative>());
  ASSERT_NE(asked, nullptr);
  // The object must exist before the answer comes, since the answer is delivered to it by name.
  StoreKitMgr& bridge = StoreKitMgr::Instance(world.Engine());

  bridge.RequestTrackingAuthorization();
  EXPECT_TRUE(asked->Answer("true")) << "delivered, though nobody listens yet";

  Listener listener;
  bridge.AddOnAuthorizationRequestDone(listener.Handler());
  EXPECT_TRUE(asked->Answer("true"));
  EXPECT_TRUE(asked->Answer("no"));
  // Two entries and not three: the answer given before the handler was added is not repeated for
  // it.
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, false}));
}

TEST(StoreKitMgrTest, NativeCallsDoNothingOffIos) {
  TestWorld world;
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Android);
  world.Engine().Provide<engine::IosNative>(
      std::make_unique<engine::FakeIosNative>(world.Engine()));
  StoreKitMgr& bridge = StoreKitMgr::Instance(world.Engine());
  // The fake is installed and would log a call, so an empty log shows that the bridge itself holds
  // back off iOS.
  bridge.RequestTrackingAuthorization();
  bridge.GoToCommnet();
  bridge.ShowAppDetail("123");
  EXPECT_TRUE(engine::SdkCallLog::Of(world.Engine()).Find("ios").empty());

  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::IOS);
  bridge.GoToCommnet();
  bridge.ShowAppDetail("123");
  const auto calls = engine::SdkCallLog::Of(world.Engine()).Find("ios");
  // The tracking request is not repeated after the switch to iOS, so just the last two calls are
  // logged, in the order made.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].args, std::vector<std::string>{"123"});
}

TEST(StoreKitMgrTest, RemoveTakesTheLatestEqualHandlerAndConcurrentChangesAreNotLost) {
  TestWorld world;
  StoreKitMgr& bridge = StoreKitMgr::Instance(world.Engine());
  Listener a;
  Listener b;
  bridge.AddOnAuthorizationRequestDone(a.Handler());
  bridge.AddOnAuthorizationRequestDone(b.Handler());
  bridge.AddOnAuthorizationRequestDone(a.Handler());
  // The list is a, b, a. Removing one entry for a leaves one for each listener, so both hear the
  // next answer once.
  EXPECT_TRUE(bridge.RemoveOnAuthorizationRequestDone(a.Handler()));
  bridge.OnAppAuthorizationRequestDone("true");
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_EQ(b.heard.size(), 1u);
  EXPECT_TRUE(bridge.RemoveOnAuthorizationRequestDone(a.Handler()));
  // The last entry for a is gone by now, so there is nothing to remove and the call says so. The
  // entry for b stays and counts in the total at the end.
  EXPECT_FALSE(bridge.RemoveOnAuthorizationRequestDone(a.Handler()));

  // Adds and removes from several threads at once: every change lands.
  constexpr int THREADS = 4;
  constexpr int EACH = 500;
  // Sized once and never grown while the threads run, because the handlers hold the addresses of
  // its elements.
  std::vector<Listener> listeners(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&bridge, &listeners, t] {
      // Each thread uses its own listener and removes fewer handlers than it has added, so each
      // removal has an entry to find, whatever the other threads do.
      for (int i = 0; i < EACH; ++i)
        bridge.AddOnAuthorizationRequestDone(listeners[t].Handler());
      for (int i = 0; i < EACH / 2; ++i)
        bridge.RemoveOnAuthorizationRequestDone(listeners[t].Handler());
    });
  }
  // The count is read only after all threads have ended.
  for (auto& thread : threads)
    thread.join();
  // The 1 is the entry for b. Each thread leaves 500 - 250 = 250 handlers, so the total is 1 + 4 *
  // 250 = 1001. A lost add or remove would change it.
  EXPECT_EQ(bridge.OnAuthorizationRequestDoneCount(), 1u + THREADS * (EACH - EACH / 2));
}

}  // namespace
}  // namespace gametest
