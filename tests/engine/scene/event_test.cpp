// Events and tick streams raise to the handlers subscribed when the raise began.

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace {

struct Listener {
  void Hear(int v) { heard.push_back(v); }
  std::vector<int> heard;
};

TEST(Events, HandlerAddedDuringARaiseFirstHearsTheNextOne) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  e.Add([&](int) {
    calls.push_back("first");
    e.Add([&](int) { calls.push_back("late"); });
  });
  e.Raise(1);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Events, HandlerRemovedDuringARaiseIsNotCalledAfterwards) {
  engine::Event<> e;
  std::vector<int> calls;
  engine::Event<>::Token second = 0;
  e.Add([&] {
    calls.push_back(1);
    e.Remove(second);
  });
  second = e.Add([&] { calls.push_back(2); });
  e.Raise();
  EXPECT_EQ(calls, std::vector<int>{1});
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, MemberHandlersAreRemovedByObjectAndMethodAndAbsentOnesAreIgnored) {
  engine::Event<int> e;
  Listener a;
  Listener b;
  e.Add(&a, &Listener::Hear);
  e.Add(&b, &Listener::Hear);
  e.Remove(&b, &Listener::Hear);
  e.Remove(&b, &Listener::Hear);
  e.Remove(12345);
  e.Raise(7);
  EXPECT_EQ(a.heard, std::vector<int>{7});
  EXPECT_TRUE(b.heard.empty());
}

TEST(Events, RaisesInSubscriptionOrderAndSurvivesNestedRaises) {
  engine::Event<int> e;
  std::vector<int> calls;
  e.Add([&](int v) {
    calls.push_back(v * 10 + 1);
    if (v == 1) e.Raise(2);
  });
  e.Add([&](int v) { calls.push_back(v * 10 + 2); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 22, 12}));
}

TEST(SubscriptionSets, ClearDisposesAllAndTheSetStaysUsable) {
  engine::TickStream ticks;
  engine::SubscriptionSet set;
  int count = 0;
  set.Add(ticks.Subscribe([&] { ++count; }));
  set.Add(ticks.Subscribe([&] { ++count; }));
  ticks.Raise();
  EXPECT_EQ(count, 2);
  set.Clear();
  ticks.Raise();
  EXPECT_EQ(count, 2);
  set.Add(ticks.Subscribe([&] { ++count; }));
  ticks.Raise();
  EXPECT_EQ(count, 3);
}

TEST(SubscriptionSets, ASubscriptionOutlivingItsStreamDisposesSafely) {
  engine::SubscriptionSet set;
  {
    engine::TickStream ticks;
    set.Add(ticks.Subscribe([] {}));
  }
  set.Clear();
  SUCCEED();
}

}  // namespace
