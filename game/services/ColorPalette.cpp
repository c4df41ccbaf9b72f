#include "game/services/ColorPalette.h"

#include <cstdlib>

#include "engine/render/MeshRenderer.h"
#include "engine/save/Record.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"

namespace game {

namespace {

constexpr std::size_t kConeStateCount = 3;
const std::string kNoName;

// One palette as the data asset writes it; colours as "#RRGGBB" or "#RRGGBBAA".
struct PaletteRecord {
  std::string Name;
  std::string Label;
  std::vector<std::string> Colors;  // Blue, Green, Pink, Red, Yellow
  std::vector<std::string> Cones;   // patrolling, detection, chasing

  template <class V>
  static void Members(V& v) {
    v("Name", &PaletteRecord::Name);
    v("Label", &PaletteRecord::Label);
    v("Colors", &PaletteRecord::Colors);
    v("Cones", &PaletteRecord::Cones);
  }
};

struct PalettesRecord {
  std::vector<PaletteRecord> Palettes;
  std::vector<engine::Material::Pattern> Patterns;      // by key colour
  std::vector<engine::Material::Pattern> ConePatterns;  // by cone state

  template <class V>
  static void Members(V& v) {
    v("Palettes", &PalettesRecord::Palettes);
    v("Patterns", &PalettesRecord::Patterns);
    v("ConePatterns", &PalettesRecord::ConePatterns);
  }
};

bool ParseHex(std::string_view text, engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos)
    return false;
  auto channel = [&](std::size_t at) {
    return static_cast<float>(std::strtol(std::string(text.substr(at, 2)).c_str(), nullptr, 16)) / 255.0f;
  };
  out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
  return true;
}

}  // namespace

ColorPalette::ColorPalette(engine::Engine& engine) : engine_(engine) {}

void ColorPalette::Load() {
  if (loaded_) return;
  loaded_ = true;
  ReadData();
  ReadChoice();
  BindToSettingsMenu();
}

void ColorPalette::EnsureLoaded() {
  if (loaded_) return;
  try {
    Load();
  } catch (const engine::LoadError& e) {
    palettes_.clear();
    engine_.GetLog().Error(std::string(e.what()) + "; the game keeps the colours of its materials");
  }
}

void ColorPalette::ReadData() {
  const std::string relative = "data/" + std::string(kDataAsset) + ".json";
  engine::Assets& assets = engine_.GetAssets();
  if (!assets.Exists(relative)) return;
  const PalettesRecord data = assets.LoadData<PalettesRecord>(kDataAsset);
  const std::string file = assets.PathOf(relative).string();
  auto fail = [&](const std::string& member, const std::string& why) {
    throw engine::LoadError(file + ": member '" + member + "': " + why);
  };
  if (data.Palettes.empty()) fail("Palettes", "needs at least one palette");
  if (data.Patterns.size() != kKeysColorsCount)
    fail("Patterns", "needs one pattern per key colour (Blue, Green, Pink, Red, Yellow)");
  if (data.ConePatterns.size() != kConeStateCount)
    fail("ConePatterns", "needs one pattern per cone state (patrolling, detection, chasing)");
  std::vector<Palette> palettes;
  for (std::size_t p = 0; p < data.Palettes.size(); ++p) {
    const PaletteRecord& record = data.Palettes[p];
    const std::string at = "Palettes[" + std::to_string(p) + "]";
    if (record.Name.empty()) fail(at + ".Name", "a palette needs a name");
    for (const Palette& earlier : palettes)
      if (earlier.name == record.Name) fail(at + ".Name", "a second palette named \"" + record.Name + "\"");
    if (record.Colors.size() != kKeysColorsCount)
      fail(at + ".Colors", "needs one colour per key colour (Blue, Green, Pink, Red, Yellow)");
    if (record.Cones.size() != kConeStateCount)
      fail(at + ".Cones", "needs one colour per cone state (patrolling, detection, chasing)");
    Palette palette{record.Name, record.Label.empty() ? record.Name : record.Label, {}, {}};
    auto read = [&](const std::vector<std::string>& texts, const char* member, std::vector<engine::Color>& out) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Color color;
        if (!ParseHex(texts[i], color))
          fail(at + "." + member + "[" + std::to_string(i) + "]",
               "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + texts[i] + "\"");
        out.push_back(color);
      }
    };
    read(record.Colors, "Colors", palette.colors);
    read(record.Cones, "Cones", palette.coneColors);
    palettes.push_back(std::move(palette));
  }
  palettes_ = std::move(palettes);
  patterns_ = data.Patterns;
  conePatterns_ = data.ConePatterns;
}

void ColorPalette::ReadChoice() {
  const engine::SaveStore& store = engine_.Prefs();
  if (palettes_.empty() || !store.HasKey(kSettingKey)) return;
  const std::string stored = store.GetString(kSettingKey);
  const int found = Find(stored);
  if (found >= 0) {
    current_ = found;
    return;
  }
  // A name from another version of the game stays stored until the player chooses again.
  engine_.GetLog().Warning("the stored colour palette \"" + stored + "\" is not one of the game's; \"" +
                           palettes_.front().name + "\" is shown");
}

void ColorPalette::BindToSettingsMenu() {
  auto* publisher = engine_.GetSystem<engine::PublisherSystem>();
  if (!publisher || palettes_.size() < 2) return;
  std::vector<std::string> labels;
  for (const Palette& palette : palettes_) labels.push_back(palette.label);
  publisher->Services().BindChoiceSetting(
      {"Palette", "Colours", std::move(labels), [this] { return Current(); }, [this](int p) { Choose(p); }});
}

bool ColorPalette::HasPalettes() {
  EnsureLoaded();
  return !palettes_.empty();
}

int ColorPalette::Count() {
  EnsureLoaded();
  return static_cast<int>(palettes_.size());
}

int ColorPalette::Current() {
  EnsureLoaded();
  return current_;
}

const std::string& ColorPalette::NameOf(int palette) {
  EnsureLoaded();
  return palette >= 0 && palette < Count() ? palettes_[static_cast<std::size_t>(palette)].name : kNoName;
}

const std::string& ColorPalette::LabelOf(int palette) {
  EnsureLoaded();
  return palette >= 0 && palette < Count() ? palettes_[static_cast<std::size_t>(palette)].label : kNoName;
}

int ColorPalette::Find(std::string_view name) {
  EnsureLoaded();
  for (std::size_t p = 0; p < palettes_.size(); ++p)
    if (palettes_[p].name == name) return static_cast<int>(p);
  return -1;
}

void ColorPalette::Choose(int palette) {
  if (palette < 0 || palette >= Count()) return;
  current_ = palette;
  engine::SaveStore& store = engine_.Prefs();
  store.SetString(kSettingKey, NameOf(palette));
  const bool ok = store.Save();
  engine::Trace& trace = engine_.GetTrace();
  if (trace.On()) {
    nlohmann::ordered_json fields{{"palette", NameOf(palette)}, {"ok", ok}};
    if (!ok) fields["error"] = store.LastError();
    trace.Write("palette", fields);
  }
  OnPaletteChanged.Raise();
}

engine::Color ColorPalette::ColorOf(KeysColors color) {
  const std::size_t i = IndexOf(color);
  if (!HasPalettes() || i >= kKeysColorsCount) return engine::Color::White();
  return palettes_[static_cast<std::size_t>(current_)].colors[i];
}

engine::Material::Pattern ColorPalette::PatternOf(KeysColors color) {
  const std::size_t i = IndexOf(color);
  if (!HasPalettes() || i >= kKeysColorsCount) return engine::Material::Pattern::None;
  return patterns_[i];
}

engine::Color ColorPalette::ConeColor(ConeState state) {
  const auto i = static_cast<std::size_t>(state);
  if (!HasPalettes() || i >= kConeStateCount) return engine::Color::White();
  return palettes_[static_cast<std::size_t>(current_)].coneColors[i];
}

engine::Material::Pattern ColorPalette::ConePattern(ConeState state) {
  const auto i = static_cast<std::size_t>(state);
  if (!HasPalettes() || i >= kConeStateCount) return engine::Material::Pattern::None;
  return conePatterns_[i];
}

void ColorPalette::PaintKeyColor(engine::MeshRenderer* renderer, KeysColors color) {
  engine::Material* material = renderer && HasPalettes() ? renderer->GetMaterial(0) : nullptr;
  if (!material || IndexOf(color) >= kKeysColorsCount) return;
  material->SetColor(engine::Material::kBaseColor, ColorOf(color));
  material->SetPattern(PatternOf(color));
}

void ColorPalette::PaintCone(engine::MeshRenderer* renderer, ConeState state) {
  engine::Material* material = renderer && HasPalettes() ? renderer->GetMaterial(0) : nullptr;
  if (!material || static_cast<std::size_t>(state) >= kConeStateCount) return;
  material->SetColor(engine::Material::kBaseColor, ConeColor(state));
  material->SetPattern(ConePattern(state));
}

}  // namespace game
