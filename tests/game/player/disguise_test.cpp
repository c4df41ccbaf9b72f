// The hero's camouflage: the events of walls, zones and hiding spots in their order, the colour
// blends, and the end of the level.

#include "../HeroFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameManager.h"

namespace {

using engine::Color;
using engine::Key;
using Events = std::vector<std::string>;

// Each channel is the hex byte divided by 255: B6 is 182, and 182 / 255 is 0.7137.
constexpr Color kHeroBody{1.0f, 0.7137f, 0.1529f, 1.0f};   // #FFB627
constexpr Color kRed{0.902f, 0.2235f, 0.2745f, 1.0f};      // #E63946
constexpr Color kBlue{0.1137f, 0.4392f, 0.8392f, 1.0f};    // #1D70D6

// Compares red, green and blue one by one and leaves the alpha out.
void ExpectNear(const Color& a, const Color& b, float tolerance) {
  EXPECT_NEAR(a.r, b.r, tolerance);
  EXPECT_NEAR(a.g, b.g, tolerance);
  EXPECT_NEAR(a.b, b.b, tolerance);
}

// Reads the disguise from both ends: the events it raises, in order, and what they do to the
// renderers and materials of the hero and the cover. Colours and blends change over many frames,
// so the tests run on for a while before they compare them.
class Camouflage : public gametest::HeroFixture {
 protected:
  engine::MeshRenderer& Renderer(const char* path) { return *harness_->Get<engine::MeshRenderer>(path); }
  Color BodyColor() { return Renderer("Hero/Model/Body").GetMaterial(0)->GetColor(); }
};

// Two empty lists stand for a cover that does nothing to the hero.
struct CoverCase {
  const char* name;
  const char* cover;
  Events entering;
  Events leaving;
};

class Cover : public Camouflage, public ::testing::WithParamInterface<CoverCase> {};

// The hero walks right into the cover, stays, and walks back out.
TEST_P(Cover, TouchingAndLeavingRaiseTheEventsInTheirOrder) {
  const CoverCase& c = GetParam();
  LoadRoom(c.cover);
  Press(Key::Right);
  Run(30);
  EXPECT_EQ(DisguiseEvents(), c.entering);
  // The hero must be hiding exactly when the case expects events, so the plain wall also checks
  // that it is not.
  EXPECT_EQ(Disguise().IsHiding(), !c.entering.empty());
  // Drops the events of the way in, so the list after the walk back holds only those of leaving.
  ForgetTrace();
  Release(Key::Right);
  Press(Key::Left);
  Run(40);
  EXPECT_EQ(DisguiseEvents(), c.leaving);
  EXPECT_FALSE(Disguise().IsHiding());
}

// Hugging or crawling starts before hiding and also stops before it. The plain wall stands in the
// same place as the coloured one but has only a collider, which shows that touching something
// solid is not enough.
INSTANTIATE_TEST_SUITE_P(
    Covers, Cover,
    ::testing::Values(
        CoverCase{"ColourWall", R"({"template": "ColorWall", "name": "Wall", "position": [1.5, 1, 0]})",
                  {"OnHuggingWall", "OnHiding"}, {"OnStopHuggingWall", "OnStopHiding"}},
        CoverCase{"ColourZone", R"({"template": "ColorZone", "name": "Zone", "position": [3, 0.5, 0], "scale": [3, 1, 3]})",
                  {"OnCrawling", "OnHiding"}, {"OnStopCrawling", "OnStopHiding"}},
        CoverCase{"PlainWall", R"({"name": "Wall", "position": [1.5, 1, 0], "scale": [0.5, 2, 4], "components": [{"type": "BoxCollider"}]})",
                  {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Camouflage, TheHeroTakesOnTheWallsColourAndGetsItsOwnBack) {
  LoadRoom(R"({"template": "ColorWall", "name": "Wall", "position": [1.5, 1, 0]})");
  Press(Key::Right);
  Run(10);
  ASSERT_TRUE(Disguise().IsHiding());
  // The hero counts as hidden well before its colour has arrived, so the blend gets another 60
  // frames, or 1.2 s.
  Run(60);
  ExpectNear(BodyColor(), kRed, 0.02f);
  ExpectNear(Renderer("Hero/Model/Head").GetMaterial(0)->GetColor(), kRed, 0.02f);
  // The wall must keep its colour while the hero's changes, so the blend may not write to the
  // wall's material.
  ExpectNear(Renderer("Wall").GetMaterial(0)->GetColor(), kRed, 1e-3f);
  Release(Key::Right);
  Press(Key::Left);
  Run(70);
  ExpectNear(BodyColor(), kHeroBody, 0.02f);
}

// Two colour walls meet end to end; the hero slides along the first onto the second.
TEST_F(Camouflage, SlidingOntoTheNextColourWallHidesTheHeroAgainWithinAStep) {
  // Each wall is 4 long in z, so the first covers -2 to 2 and the second 2 to 6, and they meet at
  // z 2.
  LoadRoom(R"({"template": "ColorWall", "name": "Red", "position": [1.5, 1, 0], "scale": [0.5, 2, 4]},
              {"template": "ColorWall", "name": "Blue", "position": [1.5, 1, 4], "scale": [0.5, 2, 4],
               "overrides": {"": {"MeshRenderer": {"_materials": ["WallBlue"]}}}})");
  Press(Key::Right);
  Run(15);
  ForgetTrace();
  // The right key stays down as well, which keeps the hero pressed against the walls while it
  // slides.
  Press(Key::Up);
  Run(60);
  ASSERT_GT(Hero().GetTransform().Position().z, 3.0f);

  const std::vector<std::string> lines = TraceLines("disguise");
  ASSERT_FALSE(lines.empty());
  // Zero means that no contact has ended yet, so hugs traced before the first stop are not judged.
  std::uint64_t stoppedAt = 0;
  for (const std::string& line : lines) {
    const auto entry = nlohmann::json::parse(line);
    if (entry["what"] == "OnStopHuggingWall") stoppedAt = entry["frame"];
    if (entry["what"] == "OnHuggingWall" && stoppedAt > 0) {
      // A stop traced at frame 40 allows the next hug at frame 40 or 41, but not at 42.
      EXPECT_LE(entry["frame"].get<std::uint64_t>(), stoppedAt + 1);
    }
  }
  EXPECT_GT(stoppedAt, 0u) << "the first wall's contact ended";
  const Events events = DisguiseEvents();
  // The next check steps back two entries from the end, which needs at least two.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ((Events{events.end() - 2, events.end()}), (Events{"OnHuggingWall", "OnHiding"}));
  EXPECT_TRUE(Disguise().IsHiding());
  Release(Key::Up);
  Run(60);
  ExpectNear(BodyColor(), kBlue, 0.03f);
}

// A hiding spot that reaches over a colour wall: the hero hugs the wall and slides into it.
TEST_F(Camouflage, AHidingSpotEnteredWhileHuggingStillHidesTheMesh) {
  // The wall runs from z -4 to 8 and the spot from 3 to 5, so the hero is still on the wall when
  // it enters the spot and both covers hold it at once.
  LoadRoom(R"({"template": "ColorWall", "name": "Wall", "position": [1.5, 1, 2], "scale": [0.5, 2, 12]},
              {"template": "HidingSpot", "name": "Spot", "position": [1, 1, 4], "scale": [1.5, 2, 2]})");
  Press(Key::Right);
  Run(15);
  ASSERT_EQ(DisguiseEvents(), (Events{"OnHuggingWall", "OnHiding"}));
  Press(Key::Up);
  Run(70);
  ASSERT_GT(Hero().GetTransform().Position().z, 3.5f);
  EXPECT_EQ(DisguiseEvents(), (Events{"OnHuggingWall", "OnHiding", "OnHiding"})) << "staying hidden adds nothing";
  // Hugging alone leaves the mesh showing, in the colour of the wall; the spot has to hide it even
  // though the hero was already hidden.
  EXPECT_FALSE(Renderer("Hero/Model/Body").EnabledSelf());
  EXPECT_FALSE(Renderer("Hero/Model/Head").EnabledSelf());
  engine::Material& spot = *Renderer("Spot").GetMaterial(0);
  // The spot blends toward the hero's main colour as it is, after a while against the red wall.
  ExpectNear(spot.GetColor(engine::Material::kColorB), kRed, 0.03f);
  EXPECT_FLOAT_EQ(spot.GetFloat(engine::Material::kBlend), 1.0f);
}

TEST_F(Camouflage, AHidingSpotBlendsInWhileTheHeroIsInsideAndOutWhenItLeaves) {
  LoadRoom(R"({"template": "HidingSpot", "name": "Spot", "position": [4.5, 1, 0], "scale": [6, 2, 2]})");
  engine::Material& spot = *Renderer("Spot").GetMaterial(0);
  Press(Key::Right);
  float blend = 0.0f;
  // Steps one frame at a time to catch the first value above zero. The limit of 30 frames makes a
  // spot that never blends fail the check below instead of looping for ever.
  for (int i = 0; i < 30 && blend == 0.0f; ++i) {
    Run(1);
    blend = spot.GetFloat(engine::Material::kBlend);
  }
  EXPECT_FLOAT_EQ(blend, 0.2f) << "the blend jumps to 0.2 as the hero enters";
  EXPECT_TRUE(Disguise().IsHiding());
  Run(30);
  EXPECT_FLOAT_EQ(spot.GetFloat(engine::Material::kBlend), 1.0f);
  // The key is still down, so the hero leaves on the far side, past x 7.5, and the blend has time
  // to fall back to 0.
  Run(80);
  EXPECT_FALSE(Disguise().IsHiding()) << "walked through and out the other side";
  EXPECT_TRUE(Renderer("Hero/Model/Body").EnabledSelf());
  EXPECT_TRUE(Disguise().GetObject().GetComponent<engine::BlobShadow>()->EnabledSelf()) << "out of hiding, the shadow is back";
  EXPECT_FLOAT_EQ(spot.GetFloat(engine::Material::kBlend), 0.0f);
}

TEST_F(Camouflage, AfterTheLevelIsCompletedTheHeroIsHiddenAndUnseen) {
  LoadRoom();
  // The room has no cover and no frame runs before the checks, so the change of state alone must
  // hide the hero, and at once.
  game::GameManager::ChangeGameState(game::GameState::LevelCompleted);
  EXPECT_TRUE(Disguise().IsHiding());
  EXPECT_FALSE(Renderer("Hero/Model/Body").EnabledSelf());
  EXPECT_FALSE(Disguise().GetObject().GetComponent<engine::BlobShadow>()->EnabledSelf()) << "the shadow stays behind";
  EXPECT_EQ(DisguiseEvents(), (Events{"OnHiding"}));
}

}  // namespace
