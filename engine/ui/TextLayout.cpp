/*
 * Turns UTF-8 text into pen positions in three passes: Decode makes characters, BreakLines cuts
 * them into index ranges, and Build aligns each range in the box. The passes share chars_ and
 * lines_, so each relies on the one before it. MeasureWidth runs the first two on a layout of its
 * own.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

void TextLayout::Build(const Font& font, std::string_view utf8, const Rect& box, const TextSettings& settings) {
  Decode(utf8);
  BreakLines(font, settings.size, box.Size().x, settings.wrap);
  glyphs_.clear();
  width_ = 0.0f;
  height_ = 0.0f;
  if (lines_.empty()) return;

  const float ascent = font.Ascent(settings.size);
  const float lineHeight = font.LineHeight(settings.size) * settings.lineSpacing;
  height_ = ascent - font.Descent(settings.size) + lineHeight * static_cast<float>(lines_.size() - 1);
  // The enum lists three columns for each of three rows, so its order matters here: MiddleRight is
  // 5, which gives column 2 and row 1.
  const int column = static_cast<int>(settings.alignment) % 3;
  const int row = static_cast<int>(settings.alignment) / 3;
  float top = box.max.y;
  if (row == 1) top = box.Center().y + height_ * 0.5f;
  if (row == 2) top = box.min.y + height_;

  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    width_ = std::max(width_, line.width);
    float x = box.min.x;
    if (column == 1) x = box.Center().x - line.width * 0.5f;
    if (column == 2) x = box.max.x - line.width;
    const float baseline = top - ascent - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.first; i < line.end; ++i) {
      const char32_t c = chars_[i];
      // A space moves the pen but leaves no glyph to draw.
      if (c != U' ') glyphs_.push_back({c, {x, baseline}});
      x += font.Advance(c, settings.size);
    }
  }
}

float TextLayout::MeasureWidth(const Font& font, std::string_view utf8, float size) {
  TextLayout layout;
  layout.Decode(utf8);
  layout.BreakLines(font, size, 0.0f, false);
  float width = 0.0f;
  for (const Line& l : layout.lines_) width = std::max(width, l.width);
  return width;
}

void TextLayout::Decode(std::string_view utf8) {
  chars_.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t c = b;
    if (b >= 0xF0 && b < 0xF8) {
      extra = 3;
      c = b & 0x07u;
    } else if (b >= 0xE0) {
      extra = 2;
      c = b & 0x0Fu;
    } else if (b >= 0xC0) {
      extra = 1;
      c = b & 0x1Fu;
    } else if (b >= 0x80) {
      extra = -1;  // a stray continuation byte
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      // A sequence cut short becomes one question mark. The byte that broke it is not consumed, so
      // it is decoded next as a character of its own.
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0u) != 0x80u) {
        extra = -1;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    }
    if (c == U'\r') continue;
    chars_.push_back(extra < 0 ? U'?' : (c == U'\n' ? c : Font::Drawn(c)));
  }
}

void TextLayout::BreakLines(const Font& font, float size, float maxWidth, bool wrap) {
  lines_.clear();
  if (chars_.empty()) return;
  std::size_t first = 0;
  std::size_t lastSpace = std::string_view::npos;
  float width = 0.0f;
  for (std::size_t i = 0; i < chars_.size(); ++i) {
    const char32_t c = chars_[i];
    if (c == U'\n') {
      AddLine(font, size, first, i);
      first = i + 1;
      lastSpace = std::string_view::npos;
      width = 0.0f;
      continue;
    }
    const float advance = font.Advance(c, size);
    // Spaces never force a break, so they may hang past the edge, and i > first leaves at least
    // one character on each wrapped line.
    if (wrap && maxWidth > 0.0f && c != U' ' && i > first && width + advance > maxWidth) {
      if (lastSpace != std::string_view::npos) {
        // The space broken at belongs to neither line. With advances of 10 and a width of 50, "abc
        // def" breaks when e would reach 60, leaving "abc" and a new line from d.
        AddLine(font, size, first, lastSpace);
        first = lastSpace + 1;
      } else {
        // With no space to break at, the word itself is cut before the character that does not
        // fit.
        AddLine(font, size, first, i);
        first = i;
      }
      lastSpace = std::string_view::npos;
      width = 0.0f;
      // Characters already passed since the break now open the new line, so their width is counted
      // again.
      for (std::size_t k = first; k < i; ++k) width += font.Advance(chars_[k], size);
    }
    if (c == U' ') lastSpace = i;
    width += advance;
  }
  // Text ending in a newline gets an empty last line here, which counts towards the height.
  AddLine(font, size, first, chars_.size());
}

void TextLayout::AddLine(const Font& font, float size, std::size_t first, std::size_t end) {
  // Trailing spaces stay in the line's range but not in its width, so they do not push centred or
  // right-aligned text aside.
  std::size_t visibleEnd = end;
  while (visibleEnd > first && chars_[visibleEnd - 1] == U' ') --visibleEnd;
  float width = 0.0f;
  for (std::size_t i = first; i < visibleEnd; ++i) width += font.Advance(chars_[i], size);
  lines_.push_back({first, end, width});
}

}  // namespace engine
