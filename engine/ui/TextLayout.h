#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

constexpr auto EnumNames(TextAnchor) {
  return std::array{std::pair{"UpperLeft", TextAnchor::UpperLeft},     std::pair{"UpperCenter", TextAnchor::UpperCenter},
                    std::pair{"UpperRight", TextAnchor::UpperRight},   std::pair{"MiddleLeft", TextAnchor::MiddleLeft},
                    std::pair{"MiddleCenter", TextAnchor::MiddleCenter}, std::pair{"MiddleRight", TextAnchor::MiddleRight},
                    std::pair{"LowerLeft", TextAnchor::LowerLeft},     std::pair{"LowerCenter", TextAnchor::LowerCenter},
                    std::pair{"LowerRight", TextAnchor::LowerRight}};
}

struct TextSettings {
  float size = 36.0f;  // em size, in the box's units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at spaces to fit the box's width
  float lineSpacing = 1.0f;  // times the font's line height
};

// UTF-8 text laid out in a box: lines broken at "\n" and, when wrapping, at the last space
// that keeps a line inside the box (a word longer than the box stays whole and overflows),
// each line aligned in the box, with no kerning. Glyphs hold their pen positions on the
// baseline in the box's units.
class TextLayout {
 public:
  struct Glyph {
    char32_t character = 0;  // as drawn (see Font::Drawn)
    Vec2 pen{0.0f};
  };

  void Build(const Font& font, std::string_view utf8, const Rect& box, const TextSettings& settings);

  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // The widest line, trailing spaces left out.
  float Width() const { return width_; }
  // From the top of the first line to the bottom of the last.
  float Height() const { return height_; }

  // Widest line of the text without wrapping.
  static float MeasureWidth(const Font& font, std::string_view utf8, float size);

 private:
  struct Line {
    std::size_t first = 0;
    std::size_t end = 0;
    float width = 0.0f;
  };

  void Decode(std::string_view utf8);
  void BreakLines(const Font& font, float size, float maxWidth, bool wrap);
  void AddLine(const Font& font, float size, std::size_t first, std::size_t end);

  std::vector<char32_t> chars_;
  std::vector<Line> lines_;
  std::vector<Glyph> glyphs_;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace engine
