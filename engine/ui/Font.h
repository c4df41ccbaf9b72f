#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UITexture.h"

namespace engine {

// A TrueType font (stb_truetype): metrics for laying text out at any size, and a glyph atlas
// for each pixel size drawn, baked once when first asked for. Sizes are em sizes. The font
// draws the printable characters of Latin-1; any other character shows as '?'.
class Font {
 public:
  // A glyph in an atlas, in atlas pixels with y up: the bitmap's bottom-left corner lies at
  // offset from the pen on the baseline.
  struct Glyph {
    Vec2 offset{0.0f};
    Vec2 size{0.0f};
    Vec2 uvMin{0.0f};  // top-left
    Vec2 uvMax{0.0f};  // bottom-right
  };
  struct Atlas {
    int pixelSize = 0;
    UITexture texture;
    std::array<Glyph, 256> glyphs{};
  };

  // Throws LoadError naming the file when it is missing or not a font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }

  // The character drawn for c: c itself when the font covers it, else '?'.
  static char32_t Drawn(char32_t c);
  // Horizontal advance of a character at a size, in the size's units.
  float Advance(char32_t c, float size) const { return advance_[Drawn(c)] * size; }
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }  // below the baseline: negative
  // Baseline to baseline.
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }

  // The atlas for a pixel size (pulled into 4..200), baked on first use.
  const Atlas& AtlasFor(int pixelSize);

 private:
  struct Info;
  Font() = default;

  std::string name_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float emScale_ = 0.0f;  // em per font unit
  std::array<float, 256> advance_{};
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
