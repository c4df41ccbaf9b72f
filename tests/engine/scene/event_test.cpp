// Events and tick streams raise to the handlers subscribed when the raise began; a
// component's while-enabled subscriptions end as it stops being enabled.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/app/Harness.h"
#include "engine/core/Event.h"

namespace {

// Keeps the values in order of arrival, so a second call for one raise shows up as a repeated
// value.
struct Listener {
  void Hear(int v) { heard.push_back(v); }
  std::vector<int> heard;
};

TEST(Events, HandlerAddedDuringARaiseFirstHearsTheNextOne) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  e.Add([&](int) {
    calls.push_back("first");
    // Runs on every raise. The raise of 1 adds a handler that stays silent; the raise of 2 calls
    // that one and adds another.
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
  // Declared ahead of the first handler, which captures it by reference and reads the real token
  // only when the raise runs.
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

TEST(Events, AHandlerAddedDuringARaiseHearsANestedRaiseBegunAfterIt) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  engine::Event<int>::Token late = 0;
  e.Add([&](int v) {
    calls.push_back("outer" + std::to_string(v));
    // Without this return the nested raise of 2 would raise 2 again, without end.
    if (v != 1) return;
    late = e.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    // The added handler is subscribed when the raise of 2 begins, so it hears 2. It is removed
    // before the raise of 1 moves on, so neither 1 nor 3 reaches it.
    e.Raise(2);
    e.Remove(late);
  });
  e.Raise(1);
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "late2", "outer3"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, ClearingDuringARaiseStopsTheRestButKeepsHandlersAddedAfterIt) {
  engine::Event<> e;
  std::vector<int> calls;
  e.Add([&] {
    calls.push_back(1);
    // Drops the running handler too, which still has to finish its body. The handler added next
    // survives the clear but waits for the second raise, because this one had already begun.
    e.Clear();
    e.Add([&] { calls.push_back(3); });
  });
  e.Add([&] { calls.push_back(2); });
  e.Raise();
  EXPECT_EQ(calls, std::vector<int>{1});
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, MemberHandlersAreRemovedByObjectAndMethodAndAbsentOnesAreIgnored) {
  engine::Event<int> e;
  Listener a;
  Listener b;
  e.Add(&a, &Listener::Hear);
  e.Add(&b, &Listener::Hear);
  e.Remove(&b, &Listener::Hear);
  // This repeat and the unknown token below find nothing to remove, and must leave the handler of
  // a in place.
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
    // The nested raise runs to its end inside the first handler: 11, then 21 and 22, and only then
    // does the outer raise reach the second handler with 12.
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
    // The stream ends at the closing brace while the set still holds this subscription, so the
    // Clear below disposes of one whose stream is gone.
    set.Add(ticks.Subscribe([] {}));
  }
  set.Clear();
  SUCCEED();
}

TEST(Subscriptions, AMemberSubscriptionEndsWhenDisposedOrDestroyedAndFollowsTheRaiseRules) {
  engine::Event<int> e;
  Listener a;
  Listener b;
  engine::Subscription first = e.Subscribe(&a, &Listener::Hear);
  engine::Subscription second;
  {
    // Ends with the block: b hears 1 through this one, and 2 and 3 through second, so no value
    // arrives twice.
    engine::Subscription scoped = e.Subscribe(&b, &Listener::Hear);
    e.Raise(1);
  }
  second = e.Subscribe(&b, &Listener::Hear);
  e.Add([&](int v) {
    if (v == 2) first.Dispose();
  });
  e.Raise(2);
  e.Raise(3);
  EXPECT_EQ(a.heard, (std::vector<int>{1, 2})) << "removed during the raise of 2, after it was called";
  EXPECT_EQ(b.heard, (std::vector<int>{1, 2, 3}));
  engine::Subscription late = e.Subscribe([&](int v) {
    // Captured by reference, so what it disposes depends on what second holds when the raise
    // comes, not on what it held here.
    second.Dispose();
    a.heard.push_back(-v);
  });
  // After the swap late keeps the subscription of b alive. On 4 the handler ends its own
  // subscription yet still pushes -4, and 5 no longer reaches it.
  std::swap(late, second);  // the disposing handler now disposes itself
  e.Raise(4);
  e.Raise(5);
  EXPECT_EQ(a.heard, (std::vector<int>{1, 2, -4}));
  EXPECT_EQ(e.Count(), 2u) << "b and the disposer of 2 are left";
}

// Subscribes two handlers to Shout while enabled; the first switches its own component off on
// the value it is given.
class Hearer : public engine::Component {
 public:
  // Static, so it outlasts each test's engine and scene; the counts expected below hold only if
  // the components of earlier tests have let go of it.
  static inline engine::Event<int> Shout;

  static void Describe(engine::Fields<Hearer>& f) { f.Field("_offAt", &Hearer::_offAt); }
  void OnEnabled() override {
    WhileEnabled(Shout.Subscribe(this, &Hearer::Hear));
    WhileEnabled(GetEngine().EveryUpdate().Subscribe([this] { ++ticks; }));
    // Subscribed after Hear, so when Hear switches the component off this handler is still to come
    // in the same raise.
    WhileEnabled(Shout.Subscribe(this, &Hearer::HearAgain));
  }
  // Counting inside the callback shows whether the subscriptions had ended before it ran, which a
  // count taken later could not tell.
  void OnDisabled() override { shoutHandlersAtDisable = Shout.Count(); }

  void Hear(int v) {
    heard.push_back(v);
    if (v == _offAt) SetEnabled(false);
  }
  void HearAgain(int v) { heardAgain.push_back(v); }

  // No test raises -1, so only A, which the scene gives 2, switches itself off.
  int _offAt = -1;
  std::vector<int> heard;
  std::vector<int> heardAgain;
  int ticks = 0;
  std::size_t shoutHandlersAtDisable = 99;
};

// A sits under Parent so that an ancestor can be switched off; B is a root listed after A. Each
// holds two handlers on Shout, four in all. Hearer is registered while the harness is set up,
// before the scene text names it.
class WhileEnabled : public ::testing::Test {
 protected:
  WhileEnabled() : h(probe::FixtureOptions(), [](engine::Engine& e) { e.Registry().Add<Hearer>("Hearer"); }) {
    h.LoadSceneText(R"({"objects": [
      {"name": "Parent", "children": [ {"name": "A", "components": [{"type": "Hearer", "_offAt": 2}]} ]},
      {"name": "B", "components": [{"type": "Hearer"}]}
    ]})");
    a = h.Get<Hearer>("Parent/A");
    b = h.Get<Hearer>("B");
  }

  engine::Harness h;
  Hearer* a = nullptr;
  Hearer* b = nullptr;
};

TEST_F(WhileEnabled, DisablingEndsTheSubscriptionsBeforeOnDisabledAndReEnablingSubscribesOnce) {
  Hearer::Shout.Raise(1);
  h.Step();
  a->SetEnabled(false);
  EXPECT_EQ(a->shoutHandlersAtDisable, 2u) << "only B's are left by the time A hears OnDisabled";
  Hearer::Shout.Raise(5);
  h.Step();
  a->SetEnabled(true);
  Hearer::Shout.Raise(6);
  h.Step();
  EXPECT_EQ(a->heard, (std::vector<int>{1, 6}));
  EXPECT_EQ(a->heardAgain, (std::vector<int>{1, 6}));
  // One tick in the first step, none in the second while A was off, one in the third. Subscribing
  // twice on re-enabling would make it 3.
  EXPECT_EQ(a->ticks, 2);
  EXPECT_EQ(b->heard, (std::vector<int>{1, 5, 6}));
}

TEST_F(WhileEnabled, DeactivatingTheObjectOrAnAncestorEndsThem) {
  // A is switched off through its parent and B through its own object; only Parent comes back, and
  // A then hears again without any SetEnabled.
  h.Find("Parent")->SetActive(false);
  h.Find("B")->SetActive(false);
  Hearer::Shout.Raise(1);
  h.Step();
  EXPECT_TRUE(a->heard.empty());
  EXPECT_TRUE(b->heard.empty());
  EXPECT_EQ(a->ticks + b->ticks, 0);
  h.Find("Parent")->SetActive(true);
  Hearer::Shout.Raise(3);
  EXPECT_EQ(a->heard, std::vector<int>{3});
}

TEST_F(WhileEnabled, DestroyingTheComponentOrItsObjectEndsThem) {
  a->Destroy();
  h.Find("B")->Destroy();
  Hearer::Shout.Raise(1);
  EXPECT_EQ(a->heard, std::vector<int>{1}) << "destruction waits for the end of the frame";
  h.Step();
  // Both components are gone after the step, so only the streams are asked from here on, not a or
  // b.
  EXPECT_EQ(Hearer::Shout.Count(), 0u);
  EXPECT_EQ(h.GetEngine().EveryUpdate().Count(), 0u);
}

TEST_F(WhileEnabled, AHandlerThatDisablesItsOwnComponentInARaiseIsNotCalledAgain) {
  Hearer::Shout.Raise(2);
  EXPECT_EQ(a->heard, std::vector<int>{2});
  EXPECT_TRUE(a->heardAgain.empty()) << "A's second handler comes later in the same raise";
  EXPECT_EQ(b->heard, std::vector<int>{2}) << "other receivers still hear it";
  Hearer::Shout.Raise(3);
  EXPECT_EQ(a->heard, std::vector<int>{2});
}

TEST_F(WhileEnabled, TheSceneEndingEndsThem) {
  // The components behind a and b go with the first scene, so neither pointer may be used after
  // this.
  h.LoadSceneText(R"({"objects": []})", "next");
  EXPECT_EQ(Hearer::Shout.Count(), 0u);
}

TEST_F(WhileEnabled, ASubscriptionMadeWhileNotEnabledEndsAtOnce) {
  a->SetEnabled(false);
  // Called on a component that is already off: no later OnDisabled will come to end this
  // subscription, so it has to end here or Hear would get 1.
  a->WhileEnabled(Hearer::Shout.Subscribe(a, &Hearer::Hear));
  Hearer::Shout.Raise(1);
  EXPECT_TRUE(a->heard.empty());
}

}  // namespace
