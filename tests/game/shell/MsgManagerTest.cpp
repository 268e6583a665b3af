/*
 * Pins down the order in which the message bus calls its callbacks and what happens when they
 * change the bus while it is dispatching. Subscribers made by the fixture write "name:type" into
 * one shared list, so a single comparison shows who was called, how often and in what order. A
 * test gives a subscriber an onMessage to make it add, remove, send or destroy from inside a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/MsgManager.h"

namespace gametest {
namespace {

using game::GameMsg;
using game::MsgManager;

struct Subscriber {
  std::string name;
  std::vector<std::string>* calls;
  MsgManager* bus = nullptr;
  // Runs after the call has been noted, so the list is right even when this changes the bus.
  std::function<void(Subscriber&)> onMessage;

  // Binds to this object's address, so the subscriber must not move while it is on the bus. Two
  // callbacks built here for the same object compare equal, which is what lets Remove find one.
  MsgManager::Callback Callback() { return MsgManager::Callback::Bind<&Subscriber::Handle>(this); }
  void Handle(const GameMsg& msg) {
    calls->push_back(name + ":" + msg.type);
    if (onMessage)
      onMessage(*this);
  }
};

class MsgManagerTest : public ::testing::Test {
 protected:
  // Each subscriber lives on the heap, so the returned reference and the bound address stay valid
  // when the vector grows.
  Subscriber& Make(const std::string& name) {
    subscribers.push_back(std::make_unique<Subscriber>(Subscriber{name, &calls, &bus, nullptr}));
    return *subscribers.back();
  }
  MsgManager bus;
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<Subscriber>> subscribers;
};

TEST_F(MsgManagerTest, CallsTheMostRecentlyAddedFirst) {
  for (const char* n : {"A", "B", "C"})
    bus.Add(GameMsg::PAUSE_GAME, Make(n).Callback());
  bus.Send(GameMsg(GameMsg::PAUSE_GAME));
  EXPECT_EQ(calls, (std::vector<std::string>{"C:pauseGame", "B:pauseGame", "A:pauseGame"}));
}

TEST_F(MsgManagerTest, OnlySubscribersOfTheTypeHearIt) {
  bus.Add(GameMsg::PAUSE_GAME, Make("A").Callback());
  bus.Add(GameMsg::LEVEL_INIT, Make("B").Callback());
  bus.Send(GameMsg(GameMsg::LEVEL_INIT));
  bus.Send(GameMsg("nobodyListens"));
  EXPECT_EQ(calls, (std::vector<std::string>{"B:levelInit"}));
}

TEST_F(MsgManagerTest, TwiceAddedIsCalledTwiceAndOneRemoveLeavesOne) {
  Subscriber& a = Make("A");
  bus.Add("t", a.Callback());
  bus.Add("t", a.Callback());
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls.size(), 2u);
  // A freshly built callback for the same object and operation finds the earlier one.
  bus.Remove("t", a.Callback());
  calls.clear();
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls.size(), 1u);
  bus.Remove("t", Make("never added").Callback());
  EXPECT_EQ(bus.CountFor("t"), 1u);
}

TEST_F(MsgManagerTest, RemoveTakesTheFirstEqualCallbackFromTheFront) {
  Subscriber& a = Make("A");
  Subscriber& b = Make("B");
  bus.Add("t", a.Callback());
  bus.Add("t", b.Callback());
  bus.Add("t", a.Callback());
  // Removing the later A instead would leave A, B and the calls would come as B, A.
  bus.Remove("t", a.Callback());
  bus.Send(GameMsg("t"));
  // Left: B, then A; called from the last added.
  EXPECT_EQ(calls, (std::vector<std::string>{"A:t", "B:t"}));
}

TEST_F(MsgManagerTest, SelfRemovalDuringDispatchLeavesEarlierOnesCalledOnce) {
  Subscriber& a = Make("A");
  Subscriber& b = Make("B");
  Subscriber& c = Make("C");
  for (Subscriber* s : {&a, &b, &c})
    bus.Add("t", s->Callback());
  // B and C each shorten the list while it is being walked from the end; A must still get exactly
  // one call.
  b.onMessage = [](Subscriber& self) { self.bus->Remove("t", self.Callback()); };
  c.onMessage = [](Subscriber& self) { self.bus->Remove("t", self.Callback()); };
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls, (std::vector<std::string>{"C:t", "B:t", "A:t"}));
  EXPECT_EQ(bus.CountFor("t"), 1u);
}

TEST_F(MsgManagerTest, AddedDuringDispatchWaitsForTheNextSend) {
  Subscriber& a = Make("A");
  Subscriber& late = Make("late");
  bus.Add("t", a.Callback());
  a.onMessage = [&](Subscriber& self) {
    self.bus->Add("t", late.Callback());
    // Keeps the second send from adding `late` again. It has to stay the last statement, as it
    // destroys the closure that is running.
    self.onMessage = nullptr;
  };
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls, (std::vector<std::string>{"A:t"}));
  bus.Send(GameMsg("t"));
  // The first entry is from the first send; in the second, `late` is the newest and goes first.
  EXPECT_EQ(calls, (std::vector<std::string>{"A:t", "late:t", "A:t"}));
}

TEST_F(MsgManagerTest, RemovingCallbacksNotYetCalledNeverReadsPastTheList) {
  // C, called first, removes A and B: the dispatch must end cleanly without calling them.
  Subscriber& a = Make("A");
  Subscriber& b = Make("B");
  Subscriber& c = Make("C");
  for (Subscriber* s : {&a, &b, &c})
    bus.Add("t", s->Callback());
  c.onMessage = [&](Subscriber& self) {
    self.bus->Remove("t", a.Callback());
    self.bus->Remove("t", b.Callback());
  };
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls, (std::vector<std::string>{"C:t"}));
  // A callback that destroys the bus mid-dispatch ends the dispatch; the bus stays inert.
  calls.clear();
  // The list is now C, A, so A runs first and destroys the bus before C's turn; C must not appear.
  bus.Add("t", a.Callback());
  a.onMessage = [](Subscriber& self) { self.bus->Destroy(); };
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls, (std::vector<std::string>{"A:t"}));
  // After Destroy, adding and sending have no effect, so the count stays at 1.
  bus.Add("t", a.Callback());
  bus.Send(GameMsg("t"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MsgManagerTest, SendInsideSendReachesTheOtherType) {
  Subscriber& outer = Make("outer");
  Subscriber& inner = Make("inner");
  bus.Add("first", outer.Callback());
  bus.Add("second", inner.Callback());
  outer.onMessage = [](Subscriber& self) { self.bus->Send(GameMsg("second")); };
  bus.Send(GameMsg("first"));
  EXPECT_EQ(calls, (std::vector<std::string>{"outer:first", "inner:second"}));
}

}  // namespace
}  // namespace gametest
