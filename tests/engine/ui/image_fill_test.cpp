// What a filled image covers: the triangles it adds to the draw list, measured by area and by
// which points they contain.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UIImage.h"

namespace {

using engine::Vec2;

// A 100 x 100 image at the origin of the screen, drawn straight into a list.
class FillTest : public ::testing::Test {
 protected:
  void Draw(engine::FillMethod method, engine::FillOrigin origin, bool clockwise, float amount) {
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(origin);
    image.SetFillClockwise(clockwise);
    image.SetFillAmount(amount);
    list.Clear();
    image.Populate(list, {&identity, {{0, 0}, {100, 100}}, engine::Color::White(), 1.0f});
  }

  float Area() const {
    float area = 0.0f;
    const auto& v = list.Vertices();
    const auto& i = list.Indices();
    for (std::size_t k = 0; k < i.size(); k += 3) {
      const Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area / (100.0f * 100.0f);
  }

  bool Covers(Vec2 p) const {
    const auto& v = list.Vertices();
    const auto& i = list.Indices();
    auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    for (std::size_t k = 0; k < i.size(); k += 3) {
      const Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
      const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
  }

  engine::UIImage image;
  engine::UIDrawList list;
  engine::Mat4 identity{1.0f};
};

TEST_F(FillTest, ARadialFillCoversTheSweptShareOfASquare) {
  using engine::FillOrigin;
  struct Case {
    FillOrigin origin;
    bool clockwise;
    float amount;
    float area;
    Vec2 inside;
    Vec2 outside;
  };
  // On a square, eighths of a turn sweep eighths of the area exactly.
  const Case cases[] = {
      {FillOrigin::Top, true, 0.25f, 0.25f, {75, 75}, {25, 75}},
      {FillOrigin::Top, false, 0.25f, 0.25f, {25, 75}, {75, 75}},
      {FillOrigin::Bottom, true, 0.5f, 0.5f, {10, 50}, {90, 50}},
      {FillOrigin::Right, false, 0.125f, 0.125f, {90, 60}, {60, 90}},
      {FillOrigin::Left, true, 0.875f, 0.875f, {45, 10}, {10, 40}},
      {FillOrigin::Bottom, true, 0.0f, 0.0f, {-1, -1}, {50, 25}},
      {FillOrigin::Bottom, true, 1.0f, 1.0f, {5, 5}, {-1, -1}},
  };
  for (const Case& c : cases) {
    Draw(engine::FillMethod::Radial360, c.origin, c.clockwise, c.amount);
    const auto what = ::testing::Message() << "origin " << static_cast<int>(c.origin) << " clockwise " << c.clockwise
                                           << " amount " << c.amount;
    EXPECT_NEAR(Area(), c.area, 1e-4f) << what;
    if (c.inside.x >= 0) {
      EXPECT_TRUE(Covers(c.inside)) << what;
    }
    if (c.outside.x >= 0) {
      EXPECT_FALSE(Covers(c.outside)) << what;
    }
  }
}

TEST_F(FillTest, AStraightFillCutsFromItsOrigin) {
  Draw(engine::FillMethod::Horizontal, engine::FillOrigin::Right, true, 0.3f);
  EXPECT_NEAR(Area(), 0.3f, 1e-5f);
  EXPECT_TRUE(Covers({90, 50}));
  EXPECT_FALSE(Covers({50, 50}));
  Draw(engine::FillMethod::Vertical, engine::FillOrigin::Bottom, true, 0.6f);
  EXPECT_NEAR(Area(), 0.6f, 1e-5f);
  EXPECT_TRUE(Covers({50, 55}));
  EXPECT_FALSE(Covers({50, 65}));
}

// Seen at a slant (here the far side, higher up, shrinks toward the origin), two triangles would
// put the picture's middle on the middle of their shared diagonal; the image is drawn as a grid,
// so the middle of its picture is where the middle of its rectangle is seen.
TEST_F(FillTest, AnImageSeenInPerspectiveKeepsItsPictureInPlace) {
  engine::Mat4 slant{1.0f};
  slant[1][3] = 0.01f;  // w = 1 + y / 100
  engine::UIImage plain;
  plain.Populate(list, {&slant, {{0, 0}, {100, 100}}, engine::Color::White(), 1.0f});
  bool middle = false;
  for (const engine::UIVertex& v : list.Vertices())
    if (std::abs(v.uv.x - 0.5f) < 1e-5f && std::abs(v.uv.y - 0.5f) < 1e-5f) {
      middle = true;
      EXPECT_NEAR(v.position.x, 50.0f / 1.5f, 1e-3f);
      EXPECT_NEAR(v.position.y, 50.0f / 1.5f, 1e-3f);
    }
  EXPECT_TRUE(middle);
  EXPECT_NEAR(Area(), 0.375f, 1e-4f) << "the whole of the seen corners (0, 0), (100, 0), (50, 50), (0, 50)";
}

}  // namespace
