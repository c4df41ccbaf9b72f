#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Hash.h"

namespace engine {

// How a surface looks: a shader and named colour and float properties. Every mesh renderer
// holds its own copies, so recolouring one renderer changes no other.
//
// The shaders and the properties they read:
//   Lit         _BaseColor; lit by the sun and the sky
//   Unlit       _BaseColor; flat, for the vision cones
//   Stripes     _BaseColor, _ColorB, _Blend, _StripeWidth: lit; _BaseColor with faint diagonal
//               stripes _StripeWidth metres wide (along a world axis) at _Blend 0, moving to a
//               plain _ColorB as _Blend rises to 1. The hiding spots wear it.
//   Cone        _BaseColor, _EdgeOpacity, _EdgeWidth: flat, for a fan whose vertex 0 is its
//               apex (the vision cones): filled at the alpha of _BaseColor, its far edge a line
//               _EdgeWidth screen points wide at _EdgeOpacity, so the cone's reach reads
//               however faint its fill.
// Lit surfaces also read _GridColor and _GridSize: on faces turned up, thin lines of that
// colour, as strong as its alpha, every _GridSize metres along the world's X and Z (2 when not
// set): the floor's tiles, which show scale and depth on a plain floor.
// Lit and Stripes surfaces also read _TopColor (faces turned up show it instead of their own
// colour: the caps of walls) and _RimColor (light along the outline as the camera sees it,
// as strong as its alpha: characters read over any floor). Every shader reads _FlashColor, a
// colour the surface turns toward by its alpha (a hit, a warning).
// A transparent surface takes its opacity from the alpha of _BaseColor (and of _ColorB as it
// blends in) and is drawn after the opaque ones, farthest first. Opaque surfaces throw
// shadows and receive them; flat ones (Unlit, Cone) receive none.
//
// Any shader also draws a pattern when _Pattern names one (a Pattern as a number; 0 none): marks
// of a repeat _PatternScale metres long (0.5 when not set) laid on the surface along the world
// axes across its facing, shifting the colour by _PatternStrength (0 to 1, 0.3 when not set)
// toward black on light colours and toward white on dark ones; on a transparent surface the
// marks thin the colour out instead. Patterns tell surfaces apart without their hue.
class Material {
 public:
  enum class Shader : std::uint8_t { Lit, Unlit, Stripes, Cone };
  enum class Surface : std::uint8_t { Opaque, Transparent };

  static constexpr std::int32_t kBaseColor = HashName("_BaseColor");
  static constexpr std::int32_t kColorB = HashName("_ColorB");
  static constexpr std::int32_t kBlend = HashName("_Blend");
  static constexpr std::int32_t kStripeWidth = HashName("_StripeWidth");
  static constexpr float kDefaultStripeWidth = 1.0f / 3.0f;  // metres
  static constexpr std::int32_t kTopColor = HashName("_TopColor");
  static constexpr std::int32_t kRimColor = HashName("_RimColor");
  static constexpr std::int32_t kFlashColor = HashName("_FlashColor");
  static constexpr std::int32_t kEdgeOpacity = HashName("_EdgeOpacity");
  static constexpr std::int32_t kEdgeWidth = HashName("_EdgeWidth");
  static constexpr float kDefaultEdgeOpacity = 0.9f;
  static constexpr float kDefaultEdgeWidth = 2.0f;  // screen points
  static constexpr std::int32_t kGridColor = HashName("_GridColor");
  static constexpr std::int32_t kGridSize = HashName("_GridSize");
  static constexpr float kDefaultGridSize = 2.0f;  // metres

  // Starts white; Stripes also starts with a white _ColorB at _Blend 0 and stripes of the
  // default width.
  explicit Material(std::string name = {}, Shader shader = Shader::Lit, Surface surface = Surface::Opaque);

  const std::string& Name() const { return name_; }
  Shader GetShader() const { return shader_; }
  Surface GetSurface() const { return surface_; }
  void SetShader(Shader shader) { shader_ = shader; }
  void SetSurface(Surface surface) { surface_ = surface; }

  // Setting a property the material does not have yet adds it. Reading a missing colour gives
  // transparent black, a missing float 0. Ids are HashName of the property name.
  void SetColor(std::int32_t id, Color color);
  void SetColor(std::string_view name, Color color) { SetColor(HashName(name), color); }
  Color GetColor(std::int32_t id) const;
  Color GetColor(std::string_view name) const { return GetColor(HashName(name)); }
  void SetFloat(std::int32_t id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(HashName(name), value); }
  float GetFloat(std::int32_t id) const;
  float GetFloat(std::string_view name) const { return GetFloat(HashName(name)); }
  bool HasColor(std::int32_t id) const;
  bool HasFloat(std::int32_t id) const;

  // The main colour, _BaseColor.
  Color GetColor() const { return GetColor(kBaseColor); }
  void SetColor(Color color) { SetColor(kBaseColor, color); }

  enum class Pattern : std::uint8_t { None, Dots, Checks, Grid, Bars, Zigzag, Diagonal, Crosses };
  static constexpr std::int32_t kPattern = HashName("_Pattern");
  static constexpr std::int32_t kPatternScale = HashName("_PatternScale");
  static constexpr std::int32_t kPatternStrength = HashName("_PatternStrength");
  static constexpr float kDefaultPatternScale = 0.5f;
  static constexpr float kDefaultPatternStrength = 0.3f;
  // _Pattern as the pattern it names; a number that names none reads as None.
  Pattern GetPattern() const;
  void SetPattern(Pattern pattern) { SetFloat(kPattern, static_cast<float>(pattern)); }

 private:
  struct ColorProperty {
    std::int32_t id;
    Color value;
  };
  struct FloatProperty {
    std::int32_t id;
    float value;
  };

  std::string name_;
  Shader shader_;
  Surface surface_;
  std::vector<ColorProperty> colors_;
  std::vector<FloatProperty> floats_;
};

// The patterns' names, for data that chooses one ("Dots").
constexpr auto EnumNames(Material::Pattern) {
  using P = std::pair<const char*, Material::Pattern>;
  return std::array{P{"None", Material::Pattern::None},     P{"Dots", Material::Pattern::Dots},
                    P{"Checks", Material::Pattern::Checks}, P{"Grid", Material::Pattern::Grid},
                    P{"Bars", Material::Pattern::Bars},     P{"Zigzag", Material::Pattern::Zigzag},
                    P{"Diagonal", Material::Pattern::Diagonal}, P{"Crosses", Material::Pattern::Crosses}};
}

}  // namespace engine
