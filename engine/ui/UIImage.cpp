/*
 * Draws a sprite, or a plain colour without one, as a whole quad, a nine-part sliced frame, or a
 * part of the picture for gauges and timers. Populate works out the colour, the texture
 * coordinates and the drawn rectangle once, puts them in a Geometry, and passes that to the one
 * Add method the type calls for. Shapes are worked out in the element's units and reach the screen
 * only as Geometry adds each vertex. Texture coordinates follow from a point's place in the whole
 * rectangle, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/DumpWriter.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Degrees anticlockwise from the +x axis, the same measure atan2 gives in AddRadial.
float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Bottom: return -90.0f;
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Top: return 90.0f;
    case FillOrigin::Left: return 180.0f;
  }
  return 0.0f;
}

// Where a ray from the rectangle's centre at an angle (degrees) leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const Vec2 d(std::cos(a), std::sin(a));
  const Vec2 half = r.Size() * 0.5f;
  const float inf = std::numeric_limits<float>::infinity();
  // tx and ty are the distances along the ray to a vertical and a horizontal side, and the nearer
  // one is where it leaves. In a 200 by 100 rectangle at 45 degrees they are about 141 and 71, so
  // the point lies 50 right of and 50 above the centre. A ray parallel to a side never meets it,
  // hence infinity.
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : inf;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : inf;
  return r.Center() + d * std::min(tx, ty);
}

}  // namespace

// What every part of one image shares while it is added to the list.
struct UIImage::Geometry {
  UIDrawList& list;
  const UIPlacement& placement;
  Rect rect;  // the whole drawn rectangle, which texture coordinates span
  Vec2 uvMin;
  Vec2 uvMax;
  std::uint32_t color;

  Vec2 UvAt(Vec2 p) const {
    // The floor keeps a rectangle with no width or height from dividing by zero.
    const Vec2 size = glm::max(rect.Size(), Vec2(1e-6f));
    const Vec2 f = (p - rect.min) / size;
    // Texture rows run top down while the rectangle's y runs up.
    return {uvMin.x + (uvMax.x - uvMin.x) * f.x, uvMax.y + (uvMin.y - uvMax.y) * f.y};
  }
  std::uint32_t Vertex(Vec2 p) const { return list.AddVertex(ToScreenPoint(p), UvAt(p), color); }
  // For sliced parts, whose texture coordinates do not run evenly across the rectangle.
  std::uint32_t Vertex(Vec2 p, Vec2 uv) const { return list.AddVertex(ToScreenPoint(p), uv, color); }
  Vec2 ToScreenPoint(Vec2 p) const { return ToScreen(placement, p); }
};

void UIImage::Describe(Fields<UIImage>& f) {
  DescribeGraphic(f);
  f.Field("_sprite", &UIImage::sprite_);
  f.Field("_type", &UIImage::type_);
  f.Field("_fillMethod", &UIImage::fillMethod_);
  f.Field("_fillOrigin", &UIImage::fillOrigin_);
  f.Field("_fillAmount", &UIImage::fillAmount_);
  f.Field("_fillClockwise", &UIImage::fillClockwise_);
  f.Field("_preserveAspect", &UIImage::preserveAspect_);
}

void UIImage::SetFillAmount(float amount) {
  // clamp would let NaN through, so anything not finite counts as empty, infinity included.
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void UIImage::DumpState(DumpWriter& out) const {
  if (sprite_) {
    out.String("sprite", sprite_->name);
  } else {
    out.Null("sprite");
  }
  Graphic::DumpState(out);
  out.Float("fill", fillAmount_);
}

void UIImage::CheckFields(FieldCheck& check) {
  if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) check.Fail("_fillAmount", "must be between 0 and 1");
  // Only the straight fills limit the origin; a radial one may start from any of the four sides.
  if (fillMethod_ == FillMethod::Horizontal && fillOrigin_ != FillOrigin::Left && fillOrigin_ != FillOrigin::Right)
    check.Fail("_fillOrigin", "a horizontal fill starts Left or Right");
  if (fillMethod_ == FillMethod::Vertical && fillOrigin_ != FillOrigin::Bottom && fillOrigin_ != FillOrigin::Top)
    check.Fail("_fillOrigin", "a vertical fill starts Bottom or Top");
}

void UIImage::Populate(UIDrawList& list, const UIPlacement& placement) {
  const Color c = TintedColor();
  const Color t = placement.tint;
  const std::uint32_t color = UIDrawList::Pack({c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
  list.SetTexture(sprite_ ? sprite_->texture : nullptr);
  const Vec2 uvMin = sprite_ ? sprite_->uvMin : Vec2(0.0f);
  const Vec2 uvMax = sprite_ ? sprite_->uvMax : Vec2(1.0f);
  const Geometry g{list, placement, DrawnRect(placement.rect), uvMin, uvMax, color};

  // A sliced image without a sprite or borders has nothing to keep unstretched and falls through
  // to the plain quad.
  if (type_ == ImageType::Sliced && sprite_ && sprite_->border != Vec4(0.0f)) return AddSliced(g);
  // A full fill is the whole quad whatever the method, which also spares the radial fan a sweep of
  // 360 degrees, where start and end meet.
  if (type_ != ImageType::Filled || fillAmount_ >= 1.0f) return AddQuad(g, g.rect);
  if (fillAmount_ <= 0.0f) return;

  Rect part = g.rect;
  const Vec2 size = g.rect.Size();
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      if (fillOrigin_ == FillOrigin::Right) {
        // The edge at the origin stays put and the opposite one moves. On a rectangle from 0 to
        // 200, a quarter fill from the Right covers 150 to 200 and shows the last quarter of the
        // picture.
        part.min.x = part.max.x - size.x * fillAmount_;
      } else {
        part.max.x = part.min.x + size.x * fillAmount_;
      }
      return AddQuad(g, part);
    case FillMethod::Vertical:
      if (fillOrigin_ == FillOrigin::Top) {
        part.min.y = part.max.y - size.y * fillAmount_;
      } else {
        part.max.y = part.min.y + size.y * fillAmount_;
      }
      return AddQuad(g, part);
    case FillMethod::Radial360:
      return AddRadial(g);
  }
}

Rect UIImage::DrawnRect(const Rect& rect) const {
  // A sprite without a size has no aspect to keep, so the rectangle is used as it is.
  if (!preserveAspect_ || !sprite_ || sprite_->size.x <= 0.0f || sprite_->size.y <= 0.0f) return rect;
  const Vec2 size = rect.Size();
  const float aspect = sprite_->size.x / sprite_->size.y;
  Vec2 fitted = size;
  // A rectangle wider than the sprite's shape keeps its height and loses width, else the other way
  // round. A square sprite in 200 by 100 has aspect 1 against 2, so it is drawn 100 by 100 in the
  // middle.
  if (size.x / std::max(size.y, 1e-6f) > aspect) {
    fitted.x = size.y * aspect;
  } else {
    fitted.y = size.x / aspect;
  }
  const Vec2 c = rect.Center();
  return {c - fitted * 0.5f, c + fitted * 0.5f};
}

void UIImage::AddQuad(const Geometry& g, const Rect& part) const {
  // Flat placements need just two triangles; others are split into cells.
  if (!g.placement.flat) return AddGrid(g, part);
  const std::uint32_t a = g.Vertex(part.min);
  const std::uint32_t b = g.Vertex({part.min.x, part.max.y});
  const std::uint32_t c = g.Vertex(part.max);
  const std::uint32_t d = g.Vertex({part.max.x, part.min.y});
  g.list.AddTriangle(a, b, c);
  g.list.AddTriangle(a, c, d);
}

// Two triangles seen in perspective bend the picture along their shared diagonal, since the
// screen interpolates texture coordinates straight; cells small enough keep a circle on the
// floor round.
void UIImage::AddGrid(const Geometry& g, const Rect& part) const {
  constexpr int kCells = 8;
  const Vec2 step = part.Size() / static_cast<float>(kCells);
  std::uint32_t first = 0;
  for (int row = 0; row <= kCells; ++row) {
    for (int col = 0; col <= kCells; ++col) {
      const std::uint32_t v = g.Vertex(part.min + step * Vec2(static_cast<float>(col), static_cast<float>(row)));
      if (row == 0 && col == 0) first = v;
    }
  }
  // Vertices were added row by row without a gap, nine to a row, so column 2 of row 1 is first +
  // 11. Adding any other vertex inside the loops above would break this.
  const auto at = [first](int col, int row) { return first + static_cast<std::uint32_t>(row * (kCells + 1) + col); };
  for (int row = 0; row < kCells; ++row) {
    for (int col = 0; col < kCells; ++col) {
      g.list.AddTriangle(at(col, row), at(col, row + 1), at(col + 1, row + 1));
      g.list.AddTriangle(at(col, row), at(col + 1, row + 1), at(col + 1, row));
    }
  }
}

void UIImage::AddSliced(const Geometry& g) const {
  // Sprite pixels are canvas units; borders that do not fit shrink in proportion.
  const Vec4 border = sprite_->border;  // left, bottom, right, top
  const Vec2 size = g.rect.Size();
  // Left and right borders of 30 each in a width of 40 are scaled by 40 / 60 to 20 each. They then
  // meet, and the middle column has no width.
  const float fitX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
  const float fitY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
  const float xs[4] = {g.rect.min.x, g.rect.min.x + border.x * fitX, g.rect.max.x - border.z * fitX, g.rect.max.x};
  const float ys[4] = {g.rect.min.y, g.rect.min.y + border.y * fitY, g.rect.max.y - border.w * fitY, g.rect.max.y};
  // Borders are given in sprite pixels, so this turns them into texture coordinates; the floor of
  // 1 avoids dividing by zero.
  const Vec2 uvPerPixel = (g.uvMax - g.uvMin) / glm::max(sprite_->size, Vec2(1.0f));
  // The unshrunk borders are used here, so an edge squeezed on screen still shows its whole strip
  // of the sprite.
  const float us[4] = {g.uvMin.x, g.uvMin.x + border.x * uvPerPixel.x, g.uvMax.x - border.z * uvPerPixel.x, g.uvMax.x};
  // Runs from uvMax.y to uvMin.y because ys climbs from the bottom while texture rows run down.
  const float vs[4] = {g.uvMax.y, g.uvMax.y - border.y * uvPerPixel.y, g.uvMin.y + border.w * uvPerPixel.y, g.uvMin.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Skips parts with no area, such as the column of a zero border or a middle squeezed out by
      // its borders.
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      const std::uint32_t a = g.Vertex({xs[col], ys[row]}, {us[col], vs[row]});
      const std::uint32_t b = g.Vertex({xs[col], ys[row + 1]}, {us[col], vs[row + 1]});
      const std::uint32_t c = g.Vertex({xs[col + 1], ys[row + 1]}, {us[col + 1], vs[row + 1]});
      const std::uint32_t d = g.Vertex({xs[col + 1], ys[row]}, {us[col + 1], vs[row]});
      g.list.AddTriangle(a, b, c);
      g.list.AddTriangle(a, c, d);
    }
  }
}

void UIImage::AddRadial(const Geometry& g) const {
  // A fan about the centre: from the start side's middle, through every corner the sweep
  // passes, to where the sweep ends.
  const Rect& r = g.rect;
  const float start = StartAngle(fillOrigin_);
  const float turn = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = fillAmount_ * 360.0f;
  const Vec2 c = r.Center();
  const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  std::array<std::pair<float, Vec2>, 4> passed{};
  std::size_t count = 0;
  for (const Vec2& corner : corners) {
    const float angle = std::atan2(corner.y - c.y, corner.x - c.x) * 180.0f / kPi;
    // How far the sweep turns before it meets this corner, from 0 up to 360. Clockwise from Top,
    // the top-right corner of a square gives (45 - 90) * -1 = 45. Adding 720 keeps the value
    // positive, since fmod keeps the sign of its input.
    const float along = std::fmod((angle - start) * turn + 720.0f, 360.0f);
    // A corner exactly at the start or the end is left out, as EdgePoint supplies that point and
    // the triangle between would be empty.
    if (along > 0.0f && along < sweep) passed[count++] = {along, corner};
  }
  // Insertion sort by distance along the sweep, for at most four corners; out of order, the fan's
  // triangles would overlap.
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = i; j > 0 && passed[j].first < passed[j - 1].first; --j) std::swap(passed[j], passed[j - 1]);

  const std::uint32_t centre = g.Vertex(c);
  std::uint32_t previous = g.Vertex(EdgePoint(r, start));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t next = g.Vertex(passed[i].second);
    g.list.AddTriangle(centre, previous, next);
    previous = next;
  }
  // Closes the fan at the sweep's end. A quarter fill clockwise from Top on a square passes one
  // corner, so it takes two triangles: top middle to corner, then corner to right middle.
  g.list.AddTriangle(centre, previous, g.Vertex(EdgePoint(r, start + turn * sweep)));
}

}  // namespace engine
