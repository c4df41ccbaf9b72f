// Timed routines: they run at once up to the first wait, resume at the routine step of the
// frame their wait ends on, and stop with their object.

#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/app/Harness.h"

namespace {

class Waiter : public engine::Component {
 public:
  engine::Routine WaitThenMark(float seconds) {
    marks.push_back("begin@" + std::to_string(GetEngine().GetTime().Frame()));
    co_await engine::Seconds(seconds);
    marks.push_back("end@" + std::to_string(GetEngine().GetTime().Frame()));
  }
  engine::Routine Shared(const engine::WaitForSeconds& wait, int tag) {
    co_await wait;
    marks.push_back("shared" + std::to_string(tag) + "@" + std::to_string(GetEngine().GetTime().Frame()));
  }
  engine::Routine EveryFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      ++frames;
    }
  }
  // Its first run, inside StartRoutine, stops an older routine in the way the case says, then ends.
  engine::Routine StopsVictimAndEnds(const std::function<void(Waiter&)>& stop) {
    stop(*this);
    ++stoppers;
    co_return;
  }
  void OnUpdate() override { updatedAtFrame = static_cast<int>(GetEngine().GetTime().Frame()); }

  engine::RoutineHandle victim;
  int stoppers = 0;

  std::vector<std::string> marks;
  int frames = 0;
  int updatedAtFrame = -1;
};

class Routines : public ::testing::Test {
 protected:
  Routines()
      : h(probe::FixtureOptions(), [](engine::Engine& e) { e.Registry().Add<Waiter>("Waiter"); }) {
    h.LoadSceneText(R"({"objects": [ {"name": "W", "components": [{"type": "Waiter"}]} ]})");
    w = h.Get<Waiter>("W");
  }
  engine::Harness h;
  Waiter* w = nullptr;
};

TEST_F(Routines, RunAtOnceToTheFirstWait) {
  h.Step();
  w->StartRoutine(w->WaitThenMark(1.0f));
  EXPECT_EQ(w->marks, std::vector<std::string>{"begin@0"});
}

// A wait resumes on the first frame whose frame times, as the game means them (0.02 is 0.02,
// not the float just below it), add up to the wait: never a frame late after a long wait,
// never a frame early, and never in the frame it began, even for 0 s.
TEST(RoutineWaits, ResumeOnTheFirstFrameThatReachesTheWait) {
  struct Case {
    float dt;
    float seconds;
    int frames;  // after the frame the wait began in
  };
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 60}, {0.3f, 1.0f, 4},      {0.25f, 1.0f, 4},       {2.0f, 1.0f, 1},
      {0.02f, 60.0f, 3000},     {0.02f, 30.0f, 1500}, {0.02f, 600.0f, 30000}, {0.02f, 0.1f, 5},
      {0.02f, 0.0f, 1},         {0.02f, 0.0201f, 2},  {1.0f / 60.0f, 0.0f, 1}, {1.0f / 60.0f, 0.5f, 30},
      {1.0f / 60.0f, 60.0f, 3600}, {1.0f / 60.0f, 1.01f, 61}, {1.0f / 30.0f, 10.0f, 300}, {0.1f, 120.0f, 1200},
      {1.0f / 60.0f, 2.5f, 150}, {1.0f / 60.0f, 3600.0f, 216000}, {0.02f, 3600.0f, 180000},
  };
  for (const Case c : cases) {
    engine::Harness fresh(probe::FixtureOptions(), [](engine::Engine& e) { e.Registry().Add<Waiter>("Waiter"); });
    fresh.LoadSceneText(R"({"objects": [ {"name": "W", "components": [{"type": "Waiter"}]} ]})");
    Waiter* waiter = fresh.Get<Waiter>("W");
    fresh.Step(1, c.dt);
    waiter->StartRoutine(waiter->WaitThenMark(c.seconds));
    for (int i = 0; i < c.frames + 2 && waiter->marks.size() < 2; ++i) fresh.Step(1, c.dt);
    EXPECT_EQ(waiter->marks.back(), "end@" + std::to_string(c.frames)) << "dt " << c.dt << ", wait " << c.seconds;
  }
}

TEST_F(Routines, NextFrameResumesAfterTheUpdatesOfTheNextFrame) {
  h.Step();
  w->StartRoutine(w->EveryFrame());
  EXPECT_EQ(w->frames, 0);
  h.Step();
  EXPECT_EQ(w->frames, 1);
  EXPECT_EQ(w->updatedAtFrame, 1);
  h.Step(3);
  EXPECT_EQ(w->frames, 4);
}

TEST_F(Routines, OneWaitObjectServesManyRoutines) {
  const engine::WaitForSeconds half(0.5f);
  h.Step();
  w->StartRoutine(w->Shared(half, 1));
  h.Step(10);
  w->StartRoutine(w->Shared(half, 2));
  h.Step(60);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"shared1@30", "shared2@40"}));
}

TEST_F(Routines, StopOneStopAllAndDeactivation) {
  h.Step();
  auto one = w->StartRoutine(w->EveryFrame());
  w->StartRoutine(w->EveryFrame());
  h.Step();
  EXPECT_EQ(w->frames, 2);
  w->StopRoutine(one);
  h.Step();
  EXPECT_EQ(w->frames, 3);

  w->SetEnabled(false);
  h.Step();
  EXPECT_EQ(w->frames, 4) << "disabling the component alone does not stop its routines";

  w->SetEnabled(true);
  w->GetObject().SetActive(false);
  w->GetObject().SetActive(true);
  h.Step(2);
  EXPECT_EQ(w->frames, 4) << "deactivating the object stops them";
  EXPECT_EQ(h.GetEngine().Routines().Count(), 0u);
}

// A routine whose first run stops an older one and ends leaves nothing behind: no routine is
// counted and nothing is resumed on later frames (the stopped one's frame is gone).
TEST_F(Routines, AFirstRunThatStopsAnOlderRoutineAndEndsLeavesNoGhost) {
  struct Case {
    const char* name;
    std::function<void(Waiter&)> stop;
  };
  const Case cases[] = {
      {"by handle", [](Waiter& self) { self.StopRoutine(self.victim); }},
      {"all of the component", [](Waiter& self) { self.StopAllRoutines(); }},
      {"by deactivating the object",
       [](Waiter& self) {
         self.GetObject().SetActive(false);
         self.GetObject().SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    engine::Harness fresh(probe::FixtureOptions(), [](engine::Engine& e) { e.Registry().Add<Waiter>("Waiter"); });
    fresh.LoadSceneText(R"({"objects": [ {"name": "W", "components": [{"type": "Waiter"}]} ]})");
    Waiter* waiter = fresh.Get<Waiter>("W");
    fresh.Step();
    waiter->victim = waiter->StartRoutine(waiter->EveryFrame());
    const engine::RoutineHandle stopper = waiter->StartRoutine(waiter->StopsVictimAndEnds(c.stop));
    EXPECT_FALSE(stopper) << c.name;
    EXPECT_EQ(waiter->stoppers, 1) << c.name;
    EXPECT_EQ(fresh.GetEngine().Routines().Count(), 0u) << c.name;
    fresh.Step(3);
    EXPECT_EQ(waiter->frames, 0) << c.name;
    EXPECT_EQ(fresh.GetEngine().Routines().Count(), 0u) << c.name;
  }
}

TEST_F(Routines, DestroyingTheObjectEndsItsRoutines) {
  h.Step();
  w->StartRoutine(w->EveryFrame());
  w->GetObject().Destroy();
  h.Step(3);
  EXPECT_EQ(h.GetEngine().Routines().Count(), 0u);
}

}  // namespace
