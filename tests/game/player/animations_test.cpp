// The animator parameter table: each entry is the engine's hash of its own name, and clip
// lengths are looked up by exact name, the first of two clips of one name winning.

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerReader.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "game/player/Animations.h"

namespace {

using game::Animations;

// The animator is asked for its parameters by these numbers, so a constant that strays from the
// hash of its name would address a different parameter.
TEST(AnimatorParameters, EachEntryIsTheHashOfItsOwnName) {
  const std::pair<const char*, std::int32_t> entries[] = {
      {"Walk", Animations::Walk},           {"Idle", Animations::Idle},
      {"Run", Animations::Run},             {"Attack", Animations::Attack},
      {"Crawl", Animations::Crawl},         {"Hide", Animations::Hide},
      {"Speed", Animations::Speed},         {"Direction", Animations::Direction},
      {"Multiplier", Animations::Multiplier}, {"Detection", Animations::Detection},
      {"Detected", Animations::Detected},   {"GameOver", Animations::GameOver},
      {"Open", Animations::Open},           {"Close", Animations::Close},
      {"Pistol", Animations::Pistol},       {"Rifle", Animations::Rifle},
      {"Knife", Animations::Knife},         {"PistolShot", Animations::PistolShot},
      {"RifleShot", Animations::RifleShot}, {"Revive", Animations::Revive},
      {"Locked", Animations::Locked},
  };
  // Collects the numbers to show that no two names share one. The table has 21 entries, so the set
  // must end with 21 as well; two equal hashes would leave it smaller.
  std::set<std::int32_t> distinct;
  for (const auto& [name, id] : entries) {
    EXPECT_EQ(id, engine::HashName(name)) << name;
    distinct.insert(id);
  }
  EXPECT_EQ(distinct.size(), std::size(entries));
}

TEST(AnimatorParameters, ClipLengthsByExactNameFirstOneWins) {
  // Installs the engine alone, since the lookup needs no more than an animator on one bare object.
  engine::Harness h({}, [](engine::Engine& e) { engine::InstallEngine(e, {}); });
  h.LoadSceneText(R"({"objects": [{"name": "Hero"}]})");
  auto& animator = h.Find("Hero")->AddComponent<engine::Animator>();
  // Asked before any controller is set: the lookup must answer 0 and not fail.
  EXPECT_EQ(Animations::GetAnimationTime(animator, "Attack"), 0.0f) << "no controller, no clips";

  // States A and B both play a clip called "Attack", of 0.8 and 1.4 seconds, so the answer shows
  // which of the two wins. The third clip shows that the search goes on past them.
  const auto load = engine::ControllerReader::Read(R"({"layers": [{"name": "Base", "default": "A", "states": [
      {"name": "A", "clip": {"name": "Attack", "length": 0.8}},
      {"name": "B", "clip": {"name": "Attack", "length": 1.4}},
      {"name": "C", "clip": {"name": "PistolShot", "length": 0.3}}]}]})",
                                                   "hero.json");
  // Stops here with the reader's own message if the text is refused, because the checks below need
  // the controller.
  ASSERT_TRUE(load) << load.error;
  animator.SetController(load.controller);
  EXPECT_EQ(Animations::GetAnimationTime(animator, "Attack"), 0.8f);
  EXPECT_EQ(Animations::GetAnimationTime(animator, "PistolShot"), 0.3f);
  // The case of the letters counts: "attack" does not find "Attack".
  EXPECT_EQ(Animations::GetAnimationTime(animator, "attack"), 0.0f);
  // A name that no state's clip has also gives 0, so a misspelt clip name shows up only as a zero
  // length and raises no error.
  EXPECT_EQ(Animations::GetAnimationTime(animator, "RifleShot"), 0.0f);
}

}  // namespace
