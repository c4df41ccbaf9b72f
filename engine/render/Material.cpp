/*
 * Stores a material's properties as two lists of id and value, one for colours and one for floats,
 * searched from the front. Setters overwrite an id in place or append it, so an id appears at most
 * once per list; getters fall back to a default.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

Material::Material(std::string name, Shader shader, Surface surface)
    : name_(std::move(name)), shader_(shader), surface_(surface) {
  SetColor(kBaseColor, Color::White());
  // Done only here: SetShader adds no properties, so a material switched to Stripes later has a
  // stripe width of 0 from GetFloat until one is set.
  if (shader == Shader::Stripes) {
    SetColor(kColorB, Color::White());
    SetFloat(kBlend, 0.0f);
    SetFloat(kStripeWidth, kDefaultStripeWidth);
  }
}

void Material::SetColor(std::int32_t id, Color color) {
  auto it = std::find_if(colors_.begin(), colors_.end(), [id](const ColorProperty& p) { return p.id == id; });
  if (it != colors_.end()) {
    it->value = color;
  } else {
    colors_.push_back({id, color});
  }
}

Color Material::GetColor(std::int32_t id) const {
  auto it = std::find_if(colors_.begin(), colors_.end(), [id](const ColorProperty& p) { return p.id == id; });
  return it != colors_.end() ? it->value : Color::Clear();
}

void Material::SetFloat(std::int32_t id, float value) {
  auto it = std::find_if(floats_.begin(), floats_.end(), [id](const FloatProperty& p) { return p.id == id; });
  if (it != floats_.end()) {
    it->value = value;
  } else {
    floats_.push_back({id, value});
  }
}

float Material::GetFloat(std::int32_t id) const {
  auto it = std::find_if(floats_.begin(), floats_.end(), [id](const FloatProperty& p) { return p.id == id; });
  return it != floats_.end() ? it->value : 0.0f;
}

Material::Pattern Material::GetPattern() const {
  const float value = GetFloat(kPattern);
  // The match is exact: 2 gives Checks, 2.5 falls through to None, and an unset property reads 0,
  // which is None.
  for (const auto& [name, pattern] : EnumNames(Pattern{}))
    if (value == static_cast<float>(pattern)) return pattern;
  return Pattern::None;
}

// Tells an unset colour from one set to clear, which GetColor cannot.
bool Material::HasColor(std::int32_t id) const {
  return std::any_of(colors_.begin(), colors_.end(), [id](const ColorProperty& p) { return p.id == id; });
}

bool Material::HasFloat(std::int32_t id) const {
  return std::any_of(floats_.begin(), floats_.end(), [id](const FloatProperty& p) { return p.id == id; });
}

}  // namespace engine
