/*
 * Checks that callbacks compare by bound object and member function, and that an event finds the
 * entry to remove by that equality. Listeners append tagged strings to one shared vector, so a
 * single comparison shows who was called, with what value and in which order. Removal is tried
 * both between invokes and from inside a running one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Callback.h"

namespace enginetest {
namespace {

using engine::Callback;
using engine::Event;

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void OnA(int v) { out->push_back(name + ".A" + std::to_string(v)); }
  void OnB(int v) { out->push_back(name + ".B" + std::to_string(v)); }
};

using IntCallback = Callback<void(int)>;

TEST(Callback, EqualWhenObjectAndOperationAreEqual) {
  std::vector<std::string> out;
  Listener x{&out, "x"}, y{&out, "y"};
  struct Case {
    IntCallback a, b;
    bool equal;
  };
  const Case cases[] = {
      {IntCallback::Bind<&Listener::OnA>(&x), IntCallback::Bind<&Listener::OnA>(&x), true},
      {IntCallback::Bind<&Listener::OnA>(&x), IntCallback::Bind<&Listener::OnB>(&x), false},
      {IntCallback::Bind<&Listener::OnA>(&x), IntCallback::Bind<&Listener::OnA>(&y), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.a == c.b, c.equal);
  auto lambda = IntCallback::From([](int) {});
  auto copy = lambda;
  EXPECT_TRUE(lambda == copy);
  // Two lambda expressions never share a closure type, so the same text written twice gives
  // unequal callbacks. Keep a copy if the subscription must be removed later.
  EXPECT_FALSE(lambda == IntCallback::From([](int) {}));
}

TEST(Event, RemoveFindsTheSubscriptionAddedBefore) {
  std::vector<std::string> out;
  Listener x{&out, "x"}, y{&out, "y"};
  Event<int> e;
  e.Add(IntCallback::Bind<&Listener::OnA>(&x));
  e.Add(IntCallback::Bind<&Listener::OnA>(&y));
  e.Add(IntCallback::Bind<&Listener::OnB>(&x));
  EXPECT_TRUE(e.Remove(IntCallback::Bind<&Listener::OnA>(&x)));
  // The first Remove took the only matching entry, so this one finds nothing and returns false.
  EXPECT_FALSE(e.Remove(IntCallback::Bind<&Listener::OnA>(&x)));
  e.Invoke(1);
  EXPECT_EQ(out, (std::vector<std::string>{"y.A1", "x.B1"}));
}

struct SelfRemover {
  Event<int>* event;
  std::vector<std::string>* out;
  Listener* victim;
  void Fire(int v) {
    out->push_back("remover" + std::to_string(v));
    event->Remove(IntCallback::Bind<&Listener::OnA>(victim));
    event->Remove(IntCallback::Bind<&SelfRemover::Fire>(this));
  }
};

TEST(Event, RemovalDuringInvokeTakesEffectFromTheNextInvoke) {
  std::vector<std::string> out;
  Listener victim{&out, "v"};
  Event<int> e;
  SelfRemover remover{&e, &out, &victim};
  e.Add(IntCallback::Bind<&SelfRemover::Fire>(&remover));
  e.Add(IntCallback::Bind<&Listener::OnA>(&victim));
  e.Invoke(1);
  e.Invoke(2);
  // Both entries were removed during Invoke(1), yet the victim, still due in that round, was
  // called. Invoke(2) reaches nobody.
  EXPECT_EQ(out, (std::vector<std::string>{"remover1", "v.A1"}));
  EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace enginetest
