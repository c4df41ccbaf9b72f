// The game's own build: boot, the levels in order, the wrap into the repeat range, and the
// contrast its palette keeps on the floor; and the proving levels' services.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "../GameFixture.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/flow/LevelController.h"
#include "game/level/KeysColors.h"
#include "game/services/ColorPalette.h"
#include "game/weapons/SpawnWeaponPoint.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace {

class ShippedLevels : public gametest::GameFixture {
 protected:
  ShippedLevels() : GameFixture(SNEAK_CONTENT_DIR) {}
};

// The build index of a shipped scene by its name, -1 when the build has none.
int IndexOf(const engine::Engine& engine, std::string_view name) {
  for (int i = 0; i < engine.SceneCount(); ++i)
    if (engine.ScenePath(i) == "scenes/" + std::string(name) + ".json") return i;
  return -1;
}

// Where the repeat range begins: Sidearm, whose pistol only the shop places. Every wrap resets
// the upgrade level to 0, so the first repeated level sends the player to the shop again.
constexpr std::string_view kFirstRepeated = "Sidearm";

class ProvingLevels : public gametest::GameFixture {
 protected:
  ProvingLevels() : GameFixture(SNEAK_PROVING_LEVELS) {}
};

TEST_F(ShippedLevels, BootThenEveryLevelInTurnThenRoundTheRepeatRange) {
  Boot();
  const int levels = GetEngine().SceneCount() - 1;
  const int repeatFrom = IndexOf(GetEngine(), kFirstRepeated);
  ASSERT_GT(repeatFrom, 0);
  std::vector<std::pair<int, int>> visited{{GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level}};
  std::vector<std::pair<int, int>> expected{{1, 1}};
  for (int i = 0; i < levels; ++i) {
    harness_->Get<game::LevelController>("Services/LevelController")->LoadNext();
    harness_->Step(2);
    visited.emplace_back(GetEngine().ActiveSceneIndex(), game::PlayerResources::GetPlayerData().Level);
    expected.emplace_back(i + 2 <= levels ? i + 2 : repeatFrom, i + 2);
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(TraceLines("speed").back(),
            R"({"frame":)" + std::to_string(2 * levels + 1) + R"(,"event":"speed","passes":1,"percent":0.1})");
  EXPECT_TRUE(log_.empty()) << log_.front();

  // Launched again on the save of the first repeated level, the boot scene opens the same scene.
  harness_.reset();
  gametest::ResetGameStatics();
  Boot();
  EXPECT_EQ(game::PlayerResources::GetPlayerData().Level, levels + 1);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), repeatFrom);
}

// The first repeated level lays a weapon that only the shop unlocks.
TEST_F(ShippedLevels, TheRepeatRangeBeginsOnALevelThatSendsThePlayerToTheShopAgain) {
  Boot();
  GetEngine().LoadSceneNow(IndexOf(GetEngine(), kFirstRepeated));
  std::vector<game::SpawnWeaponPoint*> points;
  GetEngine().ActiveScene()->FindComponents(points, true);
  const game::WeaponUnlockInfo table = game::WeaponUnlockInfo::Load(GetEngine().GetAssets());
  const bool sold = std::any_of(points.begin(), points.end(), [&](const game::SpawnWeaponPoint* point) {
    return std::all_of(table.WeaponInfo.begin(), table.WeaponInfo.end(), [&](const game::WeaponInfo& row) {
      return row.WeaponType != point->WeaponType || row.UpgradeToUnlock > 0;
    });
  });
  EXPECT_TRUE(sold) << kFirstRepeated << " lays no weapon that the shop unlocks";
}

// The rosters sit in the shared services; a level adds their members by path.
TEST_F(ProvingLevels, TheHideoutAddsItsPlacesToTheRostersOfItsServices) {
  Boot();
  GetEngine().LoadSceneNow(IndexOf(GetEngine(), "Hideout"));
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

// The proving folder plays the game's own templates, linked one by one, but for a copy of the
// services whose repeat range fits its shorter build: the copy must stay the game's but for
// that one value, and every template the game adds must be linked there too.
TEST(ProvingLevelsFolder, PlaysTheGamesTemplatesAndServicesButForTheRepeatRange) {
  namespace fs = std::filesystem;
  const fs::path game = fs::path(SNEAK_CONTENT_DIR) / "templates";
  const fs::path proving = fs::path(SNEAK_PROVING_LEVELS) / "templates";
  for (const fs::directory_entry& entry : fs::directory_iterator(game))
    EXPECT_TRUE(fs::exists(proving / entry.path().filename())) << entry.path().filename() << " is not linked";

  // Both files without their comments and with the repeat range's value blanked out.
  const auto servicesOf = [](const fs::path& file) {
    constexpr std::string_view kRange = R"("_levelToLoadAfterCompletingAllLevels": )";
    std::ifstream in(file);
    std::string line, kept;
    while (std::getline(in, line)) {
      const std::size_t text = line.find_first_not_of(' ');
      if (text != std::string::npos && line.compare(text, 2, "//") == 0) continue;
      if (const std::size_t at = line.find(kRange); at != std::string::npos) {
        const std::size_t digits = at + kRange.size();
        line.replace(digits, line.find_first_not_of("0123456789", digits) - digits, "N");
      }
      kept += line + "\n";
    }
    return kept;
  };
  EXPECT_EQ(servicesOf(proving / "LevelServices.json"), servicesOf(game / "LevelServices.json"));
}

// Every level is lit by the shared Sun template, the same light in each, and seen against the
// dark background that lets the level's edge read.
TEST_F(ShippedLevels, EveryLevelHasTheSharedSunAndTheDarkBackground) {
  Boot();
  std::optional<engine::Lighting> first;
  for (int level = 1; level < GetEngine().SceneCount(); ++level) {
    GetEngine().LoadSceneNow(level);
    const std::string name = GetEngine().ActiveScene()->Name();
    const engine::Light* sun = harness_->Get<engine::Light>("Sun");
    ASSERT_NE(sun, nullptr) << name;
    const engine::Lighting light = sun->GetLighting();
    if (!first) first = light;
    EXPECT_TRUE(engine::SamePoint(light.sunDirection, first->sunDirection)) << name;
    EXPECT_EQ(light.sunColor, first->sunColor) << name;
    EXPECT_EQ(light.skyColor, first->skyColor) << name;
    EXPECT_EQ(light.groundColor, first->groundColor) << name;
    EXPECT_EQ(light.shadowStrength, first->shadowStrength) << name;
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    ASSERT_NE(camera, nullptr) << name;
    EXPECT_EQ(camera->BackgroundColor(), (engine::Color{0x0D / 255.0f, 0x10 / 255.0f, 0x16 / 255.0f, 1.0f})) << name;
  }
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
// has to make out), each as it shows on a face turned up under the levels' own sun: in every
// palette, the five colours of cover and keys and the far edge of a vision cone in each of its
// moods, drawn over the floor at the cone material's edge opacity; and the hiding spots, the
// exit and its arrow, coins, the discs that mark where a weapon or a key lies, the characters,
// the prisoners' cages and the keys' pale blades.
TEST_F(ShippedLevels, WhatMattersStandsOutFromTheFloorByThreeToOne) {
  Boot();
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

  for (const char* material :
       {"HidingSpot", "ExitPad", "Coin", "Beacon", "Hero", "Guard", "Prisoner", "CageBar", "KeyMetal", "ExitArrow"})
    EXPECT_GE(Contrast(onTop(base(material)), floor), 3.0) << material;

  const engine::Material& cone = *assets.Get<engine::Material>("VisionCone");
  ASSERT_EQ(cone.GetShader(), engine::Material::Shader::Cone);
  const float edge = cone.GetFloat(engine::Material::kEdgeOpacity);
  game::ColorPalette& palette = *GetEngine().GetSystem<game::ColorPalette>();
  ASSERT_GE(palette.Count(), 1);
  for (int p = 0; p < palette.Count(); ++p) {
    palette.Choose(p);
    for (const auto& [name, color] : game::EnumNames(game::KeysColors{}))
      EXPECT_GE(Contrast(onTop(palette.ColorOf(color)), floor), 3.0) << palette.NameOf(p) << ": " << name;
    const std::pair<const char*, game::ConeState> moods[] = {{"patrolling", game::ConeState::Patrolling},
                                                             {"detection", game::ConeState::Detection},
                                                             {"chasing", game::ConeState::Chasing}};
    for (const auto& [mood, state] : moods)
      EXPECT_GE(Contrast(Over(floor, palette.ConeColor(state), edge), floor), 3.0) << palette.NameOf(p) << ": " << mood;
  }
}

}  // namespace
