/*
 * Reads the palettes from a JSON asset, restores the stored choice and answers colour and pattern
 * queries for the current palette. Loading happens once, through Load or through the first query,
 * which goes by way of EnsureLoaded. Without palettes the colour queries give white, the pattern
 * queries None, and the paint methods leave materials untouched. A new choice is stored by name
 * and then announced, so that listeners paint again.
 */
#include "game/services/ColorPalette.h"

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/services/PublisherSystem.h"

namespace game {

namespace {

constexpr std::size_t kConeStateCount = 3;
// NameOf and LabelOf return references, so their answer for an index out of range needs an object
// that outlives the call.
const std::string kNoName;

// A list of exactly count items, each read by read.
template <class T, class Read>
std::vector<T> ReadList(const engine::JsonCursor& in, std::size_t count, std::string_view what, Read read) {
  const std::vector<engine::JsonCursor> items = in.Items();
  // The exact length is what lets the queries index these lists after checking only against the
  // same count.
  if (items.size() != count) in.FailExpected(std::to_string(count) + " " + std::string(what));
  std::vector<T> out;
  for (const engine::JsonCursor& item : items) out.push_back(read(item));
  return out;
}

}  // namespace

ColorPalette::ColorPalette(engine::Engine& engine) : engine_(engine) {}

void ColorPalette::Load() {
  if (loaded_) return;
  // Set before reading, because ReadChoice calls Find, which calls EnsureLoaded: with the flag
  // still false that would start the load again from inside itself. It also means that a failed
  // load is not tried twice.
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
    // With the list empty HasPalettes answers false, which keeps every query and paint method away
    // from the data.
    palettes_.clear();
    engine_.GetLog().Error(std::string(e.what()) + "; the game keeps the colours of its materials");
  }
}

void ColorPalette::ReadData() {
  const std::string relative = "data/" + std::string(kDataAsset) + ".json";
  engine::Assets& assets = engine_.GetAssets();
  // A missing asset is no fault: the list stays empty and nothing is logged.
  if (!assets.Exists(relative)) return;
  const auto doc = assets.ReadJson(relative);
  const engine::JsonCursor in = doc->Root();
  if (!in.IsObject()) in.FailExpected("the palettes, {\"Palettes\", \"Patterns\", \"ConePatterns\"}");
  in.KnownKeys({"Palettes", "Patterns", "ConePatterns"});
  const auto pattern = [](const engine::JsonCursor& item) { return item.Choice(engine::EnumNames(Pattern{})); };
  const auto color = [](const engine::JsonCursor& item) { return engine::ReadColor(item); };
  // Gathered in a local and moved into palettes_ as the last step, so a fault in the patterns
  // further down cannot leave palettes without their patterns.
  std::vector<Palette> palettes;
  for (const engine::JsonCursor& p : in.Member("Palettes").Items()) {
    p.KnownKeys({"Name", "Label", "Colors", "Cones"});
    const engine::JsonCursor name = p.Member("Name");
    if (name.String().empty()) name.FailExpected("the palette's name");
    // Names must differ because the stored choice is a name and Find returns the first match.
    for (const Palette& earlier : palettes)
      if (earlier.name == name.String()) name.Fail("a second palette of this name");
    palettes.push_back({name.String(), p.String("Label", name.String()),
                        ReadList<engine::Color>(p.Member("Colors"), kKeysColorsCount,
                                                "colours, for Blue, Green, Pink, Red and Yellow", color),
                        ReadList<engine::Color>(p.Member("Cones"), kConeStateCount,
                                                "colours, for patrolling, detection and chasing", color)});
  }
  if (palettes.empty()) in.Member("Palettes").FailExpected("at least one palette");
  patterns_ = ReadList<Pattern>(in.Member("Patterns"), kKeysColorsCount,
                                "patterns, for Blue, Green, Pink, Red and Yellow", pattern);
  conePatterns_ = ReadList<Pattern>(in.Member("ConePatterns"), kConeStateCount,
                                    "patterns, for patrolling, detection and chasing", pattern);
  palettes_ = std::move(palettes);
}

void ColorPalette::ReadChoice() {
  const engine::SaveStore& store = engine_.Prefs();
  if (palettes_.empty() || !store.HasKey(kSettingKey)) return;
  const std::string stored = store.GetString(kSettingKey);
  const int found = Find(stored);
  // When nothing matches, current_ stays 0, the first palette, which is the one the warning names.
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
  // A single palette leaves nothing to choose, so the menu gets no entry for it.
  if (!publisher || palettes_.size() < 2) return;
  std::vector<std::string> labels;
  for (const Palette& palette : palettes_) labels.push_back(palette.label);
  // The labels go in palette order, so the menu's index is the palette's index. Both callbacks
  // hold this, so the object must live as long as they can be called.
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
  // Count also loads the palettes, so a choice made before any other use is checked against the
  // real list.
  if (palette < 0 || palette >= Count()) return;
  current_ = palette;
  engine::SaveStore& store = engine_.Prefs();
  // Stored by name rather than index, so the choice survives a reordering of the palettes in the
  // asset.
  store.SetString(kSettingKey, NameOf(palette));
  // A failed save does not undo the choice: the palette still applies for this run, and the error
  // goes into the trace if that is on.
  const bool ok = store.Save();
  engine::Trace& trace = engine_.GetTrace();
  if (trace.On()) {
    nlohmann::ordered_json fields{{"palette", NameOf(palette)}, {"ok", ok}};
    if (!ok) fields["error"] = store.LastError();
    trace.Write("palette", fields);
  }
  // Raised after current_ has changed, since listeners that repaint inside the event read the new
  // colours through it.
  OnPaletteChanged.Raise();
}

engine::Color ColorPalette::ColorOf(KeysColors color) {
  const std::size_t i = IndexOf(color);
  // HasPalettes comes first because it triggers the load; with an empty list the lookup by
  // current_ below would be out of range.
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
  // The material ends up null without a renderer, without palettes or without a first material, so
  // one test below covers all three.
  engine::Material* material = renderer && HasPalettes() ? renderer->GetMaterial(0) : nullptr;
  // Checked here as well as in ColorOf, whose white fallback would otherwise be painted over the
  // material's own colour.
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
