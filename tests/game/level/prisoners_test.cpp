// Prisoners: the hero walks right past three caged prisoners and frees each with a touch; the
// freed ones run after it. A stand-in for a guard's capture locks one in again.

#include <nlohmann/json.hpp>

#include "../HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/LoadError.h"
#include "game/flow/GameManager.h"
#include "game/level/Prisoner.h"
#include "game/level/PrisonersContainer.h"
#include "game/player/Animations.h"

namespace {

using engine::Key;
using Names = std::vector<std::string>;

// Puts three prisoners in a room with the hero and checks them in two ways: through the scene's
// own components, reached by object path, and through the trace, where "prisoners" lines carry the
// count left and "prisoner" lines one prisoner's change with its frame. Each test loads its room
// first, because the accessors below dereference what they find by path without a check.
class Prisoners : public gametest::HeroFixture {
 protected:
  // Three prisoners to the right of the hero, a little off its path on alternate sides, under
  // their container, on a floor the navmesh is baked from.
  void LoadPrisoners(const std::string& prisonerOverrides = "{}") {
    std::string prisoners;
    const float xs[3] = {3.0f, 6.0f, 9.0f};
    for (int i = 0; i < 3; ++i) {
      // The comma goes in front of every entry but the first, which keeps the list valid JSON. The
      // prisoners stand at (3, 0.9), (6, -0.9) and (9, 0.9) in x and z, and are named from 1.
      prisoners += std::string(i ? "," : "") + R"({"template": "Prisoner", "name": "Prisoner )" + std::to_string(i + 1) +
                   R"(", "position": [)" + std::to_string(xs[i]) + ", 0, " + (i % 2 ? "-0.9" : "0.9") +
                   R"(], "overrides": {"": {"Prisoner": )" + prisonerOverrides + "}}}";
    }
    LoadRoom(R"({"name": "Navigation", "components": [{"type": "NavMeshSurface", "_floorLayers": ["Default"]}]},
                {"name": "Prisoners", "components": [{"type": "PrisonersContainer"}], "children": [)" +
             prisoners + "]}");
  }

  game::PrisonersContainer& Container() { return *harness_->Get<game::PrisonersContainer>("Prisoners"); }
  game::Prisoner& PrisonerNo(int n) {
    return *harness_->Get<game::Prisoner>("Prisoners/Prisoner " + std::to_string(n));
  }
  // The child may be a path of its own, such as "Model/Body", and an inactive object such as an
  // opened cage is found too.
  engine::Object& Part(int n, const char* child) {
    return *harness_->Find("Prisoners/Prisoner " + std::to_string(n) + "/" + child);
  }
  engine::Animator& AnimatorOf(int n) { return *Part(n, "Model").GetComponent<engine::Animator>(); }

  // Gives one entry for each announcement, in trace order, so the size tells how often the
  // container announced and the last entry is the latest count.
  std::vector<int> Announced() {
    std::vector<int> counts;
    for (const std::string& line : TraceLines("prisoners")) counts.push_back(nlohmann::json::parse(line)["left"]);
    return counts;
  }
  // The frame of each traced "prisoner" event with that what, in order.
  std::vector<int> FramesOf(const char* what) {
    std::vector<int> frames;
    for (const std::string& line : TraceLines("prisoner")) {
      const auto entry = nlohmann::json::parse(line);
      if (entry["what"] == what) frames.push_back(entry["frame"]);
    }
    return frames;
  }
  int RescueSounds() {
    int count = 0;
    for (const std::string& clip : Traced("sound", "clip")) count += clip == "rescue";
    return count;
  }

  // 150 frames of 0.02 s are three seconds, enough to pass the last prisoner at x 9. The key is
  // let go at the end, so the hero is no longer driven when the test goes on.
  void WalkPastThemAll() {
    Press(Key::Right);
    Run(150);
    Release(Key::Right);
  }
};

TEST_F(Prisoners, ThreeCagedAnnounceThreeAndEachFreedOneCountsDown) {
  LoadPrisoners();
  EXPECT_EQ(Announced(), (std::vector<int>{3})) << "the count at start";
  EXPECT_EQ(Container().Count(), 3);

  WalkPastThemAll();
  EXPECT_EQ(Announced(), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(Container().Count(), 0);
  // This lists the object of every "prisoner" event whatever its kind, so it also shows that each
  // prisoner had just one event and that they came in the order of the walk.
  EXPECT_EQ(Traced("prisoner", "object"), (Names{"Prisoner 1", "Prisoner 2", "Prisoner 3"}));
  EXPECT_EQ(RescueSounds(), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(PrisonerNo(n).IsInCage());
    EXPECT_FALSE(Part(n, "Cage").ActiveSelf()) << n;
    EXPECT_FALSE(Part(n, "Arrow").ActiveSelf()) << "a freed prisoner's pointer hides";
    EXPECT_FALSE(AnimatorOf(n).GetBool(game::Animations::Locked));
  }
}

TEST_F(Prisoners, FollowersRunAfterTheHeroAndStopShortOfTouchingItAgain) {
  LoadPrisoners();
  WalkPastThemAll();
  // The later distances are measured from this fixed spot, taken just after the key is released.
  const engine::Vec3 stop = Hero().GetTransform().Position();
  Run(5);
  EXPECT_TRUE(AnimatorOf(1).GetBool(game::Animations::Run)) << "the first one freed is still catching up";
  EXPECT_FALSE(AnimatorOf(1).GetBool(game::Animations::Idle));

  Run(300);
  int resting = 0;
  for (int n = 1; n <= 3; ++n) {
    const engine::Vec3 at = PrisonerNo(n).GetTransform().Position();
    EXPECT_LT(glm::distance(at, stop), 4.0f) << n << " came after the hero";
    EXPECT_GT(glm::distance(at, stop), 1.5f) << n << " kept its distance";
    // The last to arrive may still be edging round the others.
    if (PrisonerNo(n).GetComponent<engine::NavMeshAgent>()->Velocity() != engine::Vec3{0.0f}) continue;
    ++resting;
    EXPECT_TRUE(AnimatorOf(n).GetBool(game::Animations::Idle)) << n;
    EXPECT_FALSE(AnimatorOf(n).GetBool(game::Animations::Run)) << n;
  }
  // A prisoner still moving skips the animation checks, so without this count the loop could pass
  // with none of them checked.
  EXPECT_GE(resting, 2);
  EXPECT_EQ(FramesOf("freed").size(), 3u) << "no follower touched the hero again";
  EXPECT_EQ(RescueSounds(), 3);
  // The four announcements are 3, 2, 1 and 0; a fifth would mean that some prisoner was counted in
  // or out again.
  EXPECT_EQ(Announced().size(), 4u);
}

TEST_F(Prisoners, ACaptureCountsThePrisonerAgainAndEveryCaptureWaitsTheFullTime) {
  LoadPrisoners();
  WalkPastThemAll();
  ASSERT_EQ(Container().Count(), 0);

  game::Prisoner& second = PrisonerNo(2);
  // No frame runs between this call and the checks below, so the count, the cage and the animator
  // flag must all change within the call.
  second.LockPrisoner();
  EXPECT_EQ(Announced().back(), 1) << "0 to 1, which closes an open exit";
  EXPECT_TRUE(second.IsInCage());
  EXPECT_TRUE(Part(2, "Cage").ActiveSelf());
  EXPECT_FALSE(Part(2, "Arrow").ActiveSelf()) << "the pointer stays hidden after a capture";
  EXPECT_TRUE(AnimatorOf(2).GetBool(game::Animations::Locked));
  second.LockPrisoner();
  EXPECT_EQ(Announced().size(), 5u) << "locking one already counted announces nothing";

  // Ten frames are 0.2 s, well inside the wait of about 26 frames.
  Run(10);
  second.Interact();
  EXPECT_TRUE(second.IsInCage()) << "a touch during the wait is ignored";
  EXPECT_EQ(FramesOf("freed").size(), 3u);

  // With the ten frames before, 40 have passed since the capture, so the wait is over and the next
  // touch counts.
  Run(30);
  ASSERT_EQ(FramesOf("ready").size(), 1u);
  second.Interact();
  EXPECT_FALSE(second.IsInCage());
  EXPECT_EQ(Announced().back(), 0);

  second.LockPrisoner();
  // Twenty frames are 0.4 s, too short for a fresh wait. Time carried over from the first capture
  // would already let this touch free the prisoner.
  Run(20);
  second.Interact();
  EXPECT_TRUE(second.IsInCage()) << "the second wait starts again from nothing";
  Run(20);
  const std::vector<int> locked = FramesOf("locked");
  const std::vector<int> ready = FramesOf("ready");
  // The repeated lock above is traced as well, though it announces nothing, so entries 0 and 1
  // belong to the first capture and entry 2 to the second.
  ASSERT_EQ(locked.size(), 3u);
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[1] - locked[2], ready[0] - locked[0]);
  // 0.5 s is 25 frames of 0.02 s, and the wait ends on the frame after that.
  EXPECT_NEAR(ready[0] - locked[0], 26, 1) << "just over 0.5 s of 0.02 s frames";
}

TEST_F(Prisoners, PointersOfTheLockedOnesFollowTheContainer) {
  LoadPrisoners();
  // Called directly, without the hero. A prisoner caged since the load has no wait to sit out, so
  // the first touch frees it.
  PrisonerNo(1).Interact();
  Container().DisablePointers();
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Part(n, "Arrow").ActiveSelf()) << n;
  Container().EnablePointers();
  EXPECT_FALSE(Part(1, "Arrow").ActiveSelf()) << "a freed prisoner is no objective";
  EXPECT_TRUE(Part(2, "Arrow").ActiveSelf());
  EXPECT_TRUE(Part(3, "Arrow").ActiveSelf());
}

TEST_F(Prisoners, EveryPrisonerVanishesWhenTheLevelIsCompleted) {
  LoadPrisoners();
  PrisonerNo(1).Interact();
  game::GameManager::ChangeGameState(game::GameState::LevelCompleted);
  for (int n = 1; n <= 3; ++n) {
    // Prisoner 1 is free and the other two are caged, so both situations are covered. The
    // renderers are switched off even on the first prisoner's cage, which is already inactive.
    EXPECT_FALSE(Part(n, "Model/Body").GetComponent<engine::MeshRenderer>()->EnabledSelf()) << n;
    EXPECT_FALSE(Part(n, "Cage").GetComponent<engine::MeshRenderer>()->EnabledSelf()) << n;
    EXPECT_FALSE(PrisonerNo(n).GetObject().GetComponent<engine::BlobShadow>()->EnabledSelf()) << n << ": its shadow stays";
  }
}

TEST_F(Prisoners, APrisonerOutsideItsContainerIsALoadError) {
  try {
    LoadRoom(R"({"name": "Loose", "children": [{"template": "Prisoner", "name": "Stray"}]})");
    // Reached only when the load throws nothing; without it a room that loads would pass the test.
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Loose/Stray: Prisoner._prisonersContainer: a prisoner must be a direct child"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
