/*
 * Reads a font file into memory, takes its metrics from stb_truetype, and bakes glyph atlases from
 * the same data on request. Load stores metrics per em, so laying out text at some size is one
 * multiplication and needs no atlas. AtlasFor works in two passes: it first measures and places
 * each glyph, which settles the texture's height, and then draws the glyphs into it. Finished
 * atlases are kept by pixel size for the font's lifetime.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/scene/LoadError.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

struct Font::Info {
  stbtt_fontinfo font{};
};

namespace {

// The gap from 127 to 159 holds control codes, which have no glyph. Everything accepted is below
// 256, so it can index the 256-entry tables directly.
bool Covered(char32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string() + ": cannot open the font file");
  std::shared_ptr<Font> font(new Font());
  // stb keeps a pointer into these bytes rather than a copy, so data_ must stay unchanged for as
  // long as info_ is used.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<Info>();
  stbtt_fontinfo& info = font->info_->font;
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (font->data_.empty() || offset < 0 || !stbtt_InitFont(&info, font->data_.data(), offset))
    throw LoadError(file.string() + ": not a TrueType font");
  font->name_ = file.stem().string();
  // In a font with 2048 units to the em the scale is 1/2048: an advance of 1024 is stored as 0.5
  // and comes to 20 at size 40.
  font->emScale_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->emScale_;
  font->descent_ = static_cast<float>(descent) * font->emScale_;
  font->lineGap_ = static_cast<float>(gap) * font->emScale_;
  for (char32_t c = 0; c < 256; ++c) {
    if (!Covered(c)) continue;
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
    font->advance_[c] = static_cast<float>(advance) * font->emScale_;
  }
  return font;
}

// Defined here because destroying info_ needs the complete Info type.
Font::~Font() = default;

char32_t Font::Drawn(char32_t c) { return Covered(c) ? c : U'?'; }

const Font::Atlas& Font::AtlasFor(int pixelSize) {
  // Clamped before the lookup, so sizes 250 and 300 share the atlas for 200.
  pixelSize = std::clamp(pixelSize, 4, 200);
  auto& slot = atlases_[pixelSize];
  if (slot) return *slot;
  slot = std::make_unique<Atlas>();
  Atlas& atlas = *slot;
  atlas.pixelSize = pixelSize;
  const stbtt_fontinfo& info = info_->font;
  const float scale = emScale_ * static_cast<float>(pixelSize);

  // Shelf packing: glyphs left to right in rows as tall as their tallest glyph.
  struct Box {
    char32_t c;
    int x0, y0, x1, y1;
    int px, py;
  };
  std::vector<Box> boxes;
  const int width = pixelSize > 64 ? 1024 : 512;
  // One empty pixel is kept around the glyphs so that smooth sampling at an edge doesn't pick up a
  // neighbour.
  int x = 1;
  int y = 1;
  int rowHeight = 0;
  for (char32_t c = 0; c < 256; ++c) {
    if (!Covered(c)) continue;
    Box b{c, 0, 0, 0, 0, 0, 0};
    stbtt_GetCodepointBitmapBox(&info, static_cast<int>(c), scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
    const int w = b.x1 - b.x0;
    const int h = b.y1 - b.y0;
    // Blank characters such as the space get no box; their glyph keeps size zero, and their width
    // comes from advance_.
    if (w <= 0 || h <= 0) continue;
    // At width 512 and x = 500, a glyph 11 wide still fits (512), while one 12 wide starts a new
    // row.
    if (x + w + 1 > width) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    b.px = x;
    b.py = y;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    boxes.push_back(b);
  }
  // The height is the first power of two that holds the last row and its margin: y = 97 with a row
  // of 30 needs 128 and gets 128.
  int height = 1;
  while (height < y + rowHeight + 1) height *= 2;

  std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (const Box& b : boxes) {
    const int w = b.x1 - b.x0;
    const int h = b.y1 - b.y0;
    stbtt_MakeCodepointBitmap(&info, alpha.data() + b.py * width + b.px, w, h, width, scale, scale,
                              static_cast<int>(b.c));
    // A box from y0 = -10 to y1 = 3 reaches 3 pixels below the baseline, so its offset is -3 and
    // its height 13.
    Glyph& g = atlas.glyphs[b.c];
    // stb measures y downwards from the baseline.
    g.offset = {static_cast<float>(b.x0), static_cast<float>(-b.y1)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = {static_cast<float>(b.px) / static_cast<float>(width), static_cast<float>(b.py) / static_cast<float>(height)};
    g.uvMax = {static_cast<float>(b.px + w) / static_cast<float>(width),
               static_cast<float>(b.py + h) / static_cast<float>(height)};
  }
  atlas.texture.width = width;
  atlas.texture.height = height;
  atlas.texture.rgba.resize(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    // The colour is white throughout, so a tint multiplies in unchanged and alpha alone carries
    // the shape.
    atlas.texture.rgba[i * 4 + 0] = 255;
    atlas.texture.rgba[i * 4 + 1] = 255;
    atlas.texture.rgba[i * 4 + 2] = 255;
    atlas.texture.rgba[i * 4 + 3] = alpha[i];
  }
  atlas.texture.version = 1;
  return atlas;
}

}  // namespace engine
