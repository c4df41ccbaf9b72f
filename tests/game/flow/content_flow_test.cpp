// The game's own build: boot, the levels in order, the wrap into the repeat range, and the
// contrast its palette keeps on the floor.

#include <algorithm>
#include <cmath>
#include <utility>

#include "../GameFixture.h"
#include "engine/assets/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/flow/LevelController.h"

namespace {

class ShippedLevels : public gametest::GameFixture {
 protected:
  ShippedLevels() : GameFixture(SNEAK_CONTENT_DIR) {}
};

TEST_F(ShippedLevels, BootThenEveryLevelInTurnThenRoundTheRepeatRange) {
  Boot();
  std::vector<std::pair<int, int>> visited{{GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level}};
  for (int i = 0; i < 5; ++i) {
    harness_->Get<game::LevelController>("Services/LevelController")->LoadNext();
    harness_->Step(2);
    visited.emplace_back(GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level);
  }
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {2, 6}}));
  EXPECT_EQ(TraceLines("speed").back(), R"({"frame":11,"event":"speed","passes":1,"percent":0.1})");
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// The rosters sit in the shared services; a level adds their members by path.
TEST_F(ShippedLevels, TheHideoutAddsItsPlacesToTheRostersOfItsServices) {
  Boot();
  GetEngine().LoadSceneNow(4);
  const engine::Object* guards = harness_->Find("Services/EnemiesContainer");
  const engine::Object* prisoners = harness_->Find("Services/PrisonersContainer");
  ASSERT_NE(guards, nullptr);
  ASSERT_NE(prisoners, nullptr);
  ASSERT_EQ(guards->GetTransform().Children().size(), 1u);
  EXPECT_EQ(guards->GetTransform().Children()[0]->GetObject().Name(), "Guard Post");
  ASSERT_EQ(prisoners->GetTransform().Children().size(), 1u);
  EXPECT_EQ(prisoners->GetTransform().Children()[0]->GetObject().Name(), "Cell");
  EXPECT_EQ(harness_->Find("Services/PrisonersContainer/Cell")->GetTransform().Position(), engine::Vec3(5, 0, 24));
}

// The relative luminance of a colour as the screen shows it (sRGB), by the WCAG formula.
double Luminance(engine::Color c) {
  auto linear = [](float v) {
    const double s = std::clamp(static_cast<double>(v), 0.0, 1.0);
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(engine::Color a, engine::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color Over(engine::Color below, engine::Color top, float alpha) {
  return {below.r + (top.r - below.r) * alpha, below.g + (top.g - below.g) * alpha, below.b + (top.b - below.b) * alpha,
          1.0f};
}

// What matters to the player must keep 3:1 against the floor (the WCAG bar for shapes a player
// has to make out), each as it shows on a face turned up under the levels' own sun: the covers
// the hero hides by, the keys, the characters, and the far edge of a vision cone in each of its
// moods, drawn over the floor at the cone material's edge opacity.
TEST_F(ShippedLevels, WhatMattersStandsOutFromTheFloorByThreeToOne) {
  Boot();
  GetEngine().LoadSceneNow(5);
  const engine::Light* sun = harness_->Get<engine::Light>("Sun");
  ASSERT_NE(sun, nullptr);
  const engine::Lighting light = sun->GetLighting();
  const engine::Vec3 toSun = -engine::NormalizedOrZero(light.sunDirection);
  const float sunOnTop = std::max(toSun.y, 0.0f);
  auto onTop = [&](engine::Color albedo) {
    return engine::Color{albedo.r * (light.skyColor.r + light.sunColor.r * sunOnTop),
                         albedo.g * (light.skyColor.g + light.sunColor.g * sunOnTop),
                         albedo.b * (light.skyColor.b + light.sunColor.b * sunOnTop), 1.0f};
  };
  engine::Assets& assets = GetEngine().GetAssets();
  auto base = [&](const char* material) {
    return assets.Get<engine::Material>(material)->GetColor(engine::Material::kBaseColor);
  };
  const engine::Color floor = onTop(base("Floor"));

  for (const char* material : {"WallBlue", "WallGreen", "WallRed", "WallYellow", "ZoneGreen", "ZonePink", "KeyBlue",
                               "KeyGreen", "KeyPink", "KeyRed", "KeyYellow", "HidingSpot", "Hero", "Guard", "Coin"})
    EXPECT_GE(Contrast(onTop(base(material)), floor), 3.0) << material;

  const engine::Material& cone = *assets.Get<engine::Material>("VisionCone");
  ASSERT_EQ(cone.GetShader(), engine::Material::Shader::Cone);
  const float edge = cone.GetFloat(engine::Material::kEdgeOpacity);
  // The guards' moods: patrolling and searching in their yellow, chasing in red.
  const std::pair<const char*, engine::Color> moods[] = {{"patrolling", {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
                                                         {"detection", {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
                                                         {"chasing", {1.0f, 0.0f, 0.0f, 0.2f}}};
  for (const auto& [mood, color] : moods) EXPECT_GE(Contrast(Over(floor, color, edge), floor), 3.0) << mood;
}

}  // namespace
