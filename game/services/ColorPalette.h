#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/scene/System.h"
#include "game/level/KeysColors.h"

namespace engine {
class Engine;
class MeshRenderer;
}  // namespace engine

namespace game {

// The guards' vision cones, by the guard's state: the cone's colour and pattern say which.
enum class ConeState : std::uint8_t { Patrolling, Detection, Chasing };

// The game's colours: the five key and camouflage colours (keys, locks, colour walls and zones)
// and the colours of the guards' vision cones by state, in each palette the player can choose
// in the settings menu ("Standard", and one safe for red-green colour blindness). Each of the
// five colours and each cone state also has a pattern of its own, the same in every palette, so
// that nothing rests on hue alone.
//
// The palettes are the data asset "Palettes" (data/Palettes.json); content without one has no
// palettes, and everything keeps the colours its materials give. The player's choice is kept
// in the save store under its own key, "palette" (the palette's name), never in the progress
// record, and comes back on the next run.
//
// Painting: PaintKeyColor gives a renderer's own material the colour and pattern of a key
// colour, PaintCone those of a cone state (the material's _PatternScale and _PatternStrength
// stay its own). Whoever paints listens to OnPaletteChanged to paint again.
//
// One per run, a system of the engine: GetEngine().GetSystem<ColorPalette>().
class ColorPalette : public engine::System {
 public:
  static constexpr std::string_view kSettingKey = "palette";
  static constexpr std::string_view kDataAsset = "Palettes";

  explicit ColorPalette(engine::Engine& engine);
  ColorPalette(const ColorPalette&) = delete;
  ColorPalette& operator=(const ColorPalette&) = delete;

  // Reads the palettes and the player's choice, once, and offers the choice in the settings
  // menu. Throws LoadError, in the one form of content faults, for a data asset with a fault.
  // Painting loads on first use too; a fault found then is logged and leaves no palettes.
  void Load();

  bool HasPalettes();
  int Count();
  int Current();
  const std::string& NameOf(int palette);
  const std::string& LabelOf(int palette);
  // The palette of that name, -1 when there is none.
  int Find(std::string_view name);
  // Switches to another palette (indices out of range do nothing), keeps the choice in the
  // save store and raises OnPaletteChanged. Traced as "palette".
  void Choose(int palette);

  engine::Color ColorOf(KeysColors color);
  engine::Material::Pattern PatternOf(KeysColors color);
  engine::Color ConeColor(ConeState state);
  engine::Material::Pattern ConePattern(ConeState state);

  // Paint the renderer's first own material; nothing without palettes or a renderer.
  void PaintKeyColor(engine::MeshRenderer* renderer, KeysColors color);
  void PaintCone(engine::MeshRenderer* renderer, ConeState state);

  engine::Event<> OnPaletteChanged;

 private:
  using Pattern = engine::Material::Pattern;

  struct Palette {
    std::string name;
    std::string label;
    std::vector<engine::Color> colors;      // by KeysColors
    std::vector<engine::Color> coneColors;  // by ConeState
  };

  void EnsureLoaded();
  void ReadData();
  void ReadChoice();
  void BindToSettingsMenu();

  engine::Engine& engine_;
  bool loaded_ = false;
  std::vector<Palette> palettes_;
  std::vector<Pattern> patterns_;      // by KeysColors
  std::vector<Pattern> conePatterns_;  // by ConeState
  int current_ = 0;
};

}  // namespace game
