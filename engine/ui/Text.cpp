/*
 * Lays out a string in the element's rectangle and turns it into textured quads. Setters that
 * change something mark the layout dirty, and Relayout rebuilds it only when it is next needed, by
 * drawing or by CurrentLayout. Layout works in the element's units, while the glyph pictures come
 * from an atlas chosen for the size on screen, so Populate converts between the two.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Text::Describe(Fields<Text>& f) {
  DescribeGraphic(f);
  f.Field("_text", &Text::text_);
  f.Field("_font", &Text::font_);
  f.Field("_fontSize", &Text::fontSize_);
  f.Field("_alignment", &Text::alignment_);
  f.Field("_wrap", &Text::wrap_);
  f.Field("_lineSpacing", &Text::lineSpacing_);
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  dirty_ = true;
}

void Text::TakeScratch() {
  if (scratch_ == text_) return;
  // Swapping keeps both buffers' storage, so the next format writes into the old text's buffer.
  text_.swap(scratch_);
  dirty_ = true;
}

void Text::SetFontSize(float size) {
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(size > 0.0f) || size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  dirty_ = true;
}

void Text::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  dirty_ = true;
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (!font || font == font_) return;
  font_ = std::move(font);
  dirty_ = true;
}

const TextLayout& Text::CurrentLayout() {
  Relayout(CurrentBox());
  return layout_;
}

// Measured afresh on each call and without wrapping, so it leaves the current layout alone.
float Text::PreferredWidth() { return font_ ? TextLayout::MeasureWidth(*font_, text_, fontSize_) : 0.0f; }

void Text::OnCreated() {
  if (font_) return;
  try {
    font_ = GetEngine().GetAssets().Get<Font>(kDefaultFont);
  } catch (const LoadError& e) {
    // A missing default font is logged rather than thrown on; the label then draws nothing until
    // SetFont gives it one.
    GetEngine().GetLog().Error(GetObject().Path() + ": Text: " + e.what());
  }
}

void Text::CheckFields(FieldCheck& check) {
  if (!(fontSize_ > 0.0f && fontSize_ <= 1000.0f)) check.Fail("_fontSize", "must be above 0 and at most 1000");
  if (!(lineSpacing_ > 0.0f && lineSpacing_ <= 10.0f)) check.Fail("_lineSpacing", "must be above 0 and at most 10");
}

void Text::DumpState(DumpWriter& out) const {
  out.String("text", text_);
  Graphic::DumpState(out);
}

void Text::Populate(UIDrawList& list, const UIPlacement& placement) {
  if (!font_ || text_.empty()) return;
  Relayout(placement.rect);
  if (layout_.Glyphs().empty()) return;

  // Glyphs are picked for their size in screen pixels so they stay sharp: 36 units at 1.5 pixels
  // per unit ask for a 54 pixel atlas.
  const Font::Atlas& atlas = font_->AtlasFor(static_cast<int>(std::lround(fontSize_ * placement.pixelsPerUnit)));
  // Brings atlas pixels back to element units; with that 54 pixel atlas, one pixel is 36 / 54, or
  // about 0.67 units.
  const float unitsPerPixel = fontSize_ / static_cast<float>(atlas.pixelSize);
  const Color c = TintedColor();
  const Color t = placement.tint;
  const std::uint32_t color = UIDrawList::Pack({c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
  list.SetTexture(&atlas.texture);
  for (const TextLayout::Glyph& glyph : layout_.Glyphs()) {
    const Font::Glyph& g = atlas.glyphs[glyph.character];
    // A glyph without a picture needs no quad; its advance is already in the pen positions.
    if (g.size.x <= 0.0f) continue;
    const Vec2 p0 = glyph.pen + g.offset * unitsPerPixel;
    const Vec2 p1 = p0 + g.size * unitsPerPixel;
    // p0 is the bottom-left corner, but texture rows run top down, so the bottom vertices take
    // uvMax.y and the top ones uvMin.y.
    const std::uint32_t a = list.AddVertex(ToScreen(placement, p0), {g.uvMin.x, g.uvMax.y}, color);
    const std::uint32_t b = list.AddVertex(ToScreen(placement, {p0.x, p1.y}), g.uvMin, color);
    const std::uint32_t d = list.AddVertex(ToScreen(placement, p1), {g.uvMax.x, g.uvMin.y}, color);
    const std::uint32_t e = list.AddVertex(ToScreen(placement, {p1.x, p0.y}), g.uvMax, color);
    list.AddTriangle(a, b, d);
    list.AddTriangle(a, d, e);
  }
}

void Text::Relayout(const Rect& box) {
  // The box is compared as well as the flag, because the rectangle can change without any setter
  // of this class being called.
  if (!dirty_ && box == laidOutIn_) return;
  if (!font_) return;
  layout_.Build(*font_, text_, box, {fontSize_, alignment_, wrap_, lineSpacing_});
  laidOutIn_ = box;
  dirty_ = false;
}

Rect Text::CurrentBox() const {
  const UIRect* rect = GetComponent<UIRect>();
  // Without a UIRect the box is empty, and a width of zero turns wrapping off in BreakLines.
  return rect ? rect->LocalRect() : Rect{};
}

}  // namespace engine
