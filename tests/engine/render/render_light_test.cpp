// Renders the yard fixture off screen under a slanting sun and checks the picture where the
// sun's shadows fall, how soft their edges are, and the looks a material adds: a cap of its own
// colour, a rim of light, a flash, a floor grid and a vision cone's far edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "offscreen_window.h"
#include "picture_checks.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::Over;
using testing::Rgba;
using testing::Shade;

constexpr Color kFloor{0.80f, 0.82f, 0.86f, 1.0f};
constexpr Color kCapSide{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Color kCapTop{0.2f, 0.3f, 0.9f, 1.0f};
constexpr Color kConeColor{1.0f, 1.0f, 0.0f, 0.3f};
constexpr float kEdgeOpacity = 0.9f;
// The fixture's light: grey ambient of 0.5 from every side and a sun of 0.5 at 45 degrees, of
// which a shadow takes 80 %.
const float kLit = 0.5f + 0.5f * std::sqrt(0.5f);
const float kShadowed = 0.5f + 0.5f * std::sqrt(0.5f) * 0.2f;

class YardPicture : public testing::ScenePicture {
 protected:
  void SetUp() override {
    Open(540, 960, "scenes/Yard.json", 2.0f);
    if (!Opened()) return;
    harness_->Step();
    ASSERT_TRUE(system_->Capture(image_));
    if (const char* dir = std::getenv("SNEAK_SCREENSHOT_DIR")) {
      std::string failure;
      EXPECT_TRUE(WritePng(image_, std::string(dir) + "/Yard.png", failure)) << failure;
    }
  }

  Vec3 ScreenOf(Vec3 world) const { return Camera::Main(harness_->GetEngine())->WorldToScreenPoint(world); }

  Rgba At(Vec3 world) const {
    const Vec3 p = ScreenOf(world);
    return image_.Pixel(static_cast<int>(p.x), image_.height - 1 - static_cast<int>(p.y));
  }
};

TEST_F(YardPicture, TheSunThrowsShadowsEvenFromWhatTheCameraDoesNotSee) {
  // The pillar, 2 high, shadows the floor from its foot to 2 m towards the camera.
  ExpectNear(At({0.0f, 0.0f, -1.5f}), Shade(kFloor, kShadowed), "in the pillar's shadow");
  ExpectNear(At({2.0f, 0.0f, -1.5f}), Shade(kFloor, kLit), "beside it, in the sun");
  ExpectNear(At({0.0f, 0.0f, -3.0f}), Shade(kFloor, kLit), "beyond the end of the shadow");
  // The screen stands beyond the top of the picture, 20 high: its shadow reaches z = 9.5.
  EXPECT_GT(ScreenOf({0.0f, 0.0f, 29.5f}).y, static_cast<float>(image_.height)) << "the screen must be out of view";
  ExpectNear(At({0.0f, 0.0f, 11.0f}), Shade(kFloor, kShadowed), "in the unseen screen's shadow");
  ExpectNear(At({3.0f, 0.0f, 11.0f}), Shade(kFloor, kLit), "beside that shadow");
  const Renderer::Stats& stats = system_->LastFrame();
  EXPECT_GT(stats.shadowDrawCalls, 0);
  EXPECT_LT(stats.shadowDrawCalls, stats.drawCalls);
}

TEST_F(YardPicture, ShadowEdgesAreSoft) {
  // Across the side of the pillar's shadow the floor brightens over several pixels, never
  // darker again further out.
  const int shadowed = Shade(kFloor, kShadowed)[0], lit = Shade(kFloor, kLit)[0];
  const Vec3 from = ScreenOf({0.2f, 0.0f, -1.5f}), to = ScreenOf({0.8f, 0.0f, -1.5f});
  const int y = image_.height - 1 - static_cast<int>(from.y);
  int between = 0, previous = 0;
  for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x) {
    const int red = image_.Pixel(x, y)[0];
    between += red > shadowed + 8 && red < lit - 8;
    EXPECT_GE(red + 3, previous) << "at x " << x;
    previous = red;
  }
  EXPECT_GE(between, 3) << "the edge has a penumbra of a few pixels";
}

TEST_F(YardPicture, ACapShowsOnTopAndTheSidesKeepTheirOwnColour) {
  ExpectNear(At({-3.0f, 1.0f, 3.0f}), Shade(kCapTop, kLit), "the top face");
  // The face towards the camera turns away from the sun: the ambient light alone.
  ExpectNear(At({-3.0f, 0.5f, 2.5f}), Shade(kCapSide, 0.5f), "the side facing the camera");
}

TEST_F(YardPicture, ARimLightsTheOutlineAndLeavesTheMiddle) {
  // Along the row through the black ball's middle, from the middle to its outline.
  const Vec3 centre = ScreenOf({3.0f, 0.5f, 3.0f});
  const Vec3 right = Camera::Main(harness_->GetEngine())->GetTransform().Right();
  const float radius = ScreenOf(Vec3{3.0f, 0.5f, 3.0f} + right * 0.5f).x - centre.x;
  const int y = image_.height - 1 - static_cast<int>(centre.y);
  EXPECT_LT(image_.Pixel(static_cast<int>(centre.x), y)[0], 30) << "the middle faces the camera: no rim there";
  int brightest = 0;
  for (int x = static_cast<int>(centre.x); x < static_cast<int>(centre.x + radius * 0.95f); ++x)
    brightest = std::max(brightest, static_cast<int>(image_.Pixel(x, y)[0]));
  EXPECT_GT(brightest, 150) << "near the outline the rim shows";
}

TEST_F(YardPicture, AFlashTurnsTheSurfaceTowardItsColourByItsAlpha) {
  const Rgba lit = Shade(kCapTop, kLit);
  Rgba half{};
  for (std::size_t c = 0; c < 3; ++c) half[c] = static_cast<std::uint8_t>((lit[c] + 255) / 2);
  half[3] = 255;
  ExpectNear(At({-3.0f, 1.0f, -2.0f}), half, "the flashing box's top, half way to white");
}

TEST_F(YardPicture, AGridDrawsThinLinesOnTheTileBordersOnly) {
  // Along a row of the black patch: bright only near the border at x = -3, dark mid-tile.
  auto brightestNear = [this](Vec3 world) {
    const Vec3 p = ScreenOf(world);
    int brightest = 0;
    for (int dx = -2; dx <= 2; ++dx)
      brightest = std::max(brightest, static_cast<int>(image_.Pixel(static_cast<int>(p.x) + dx,
                                                                    image_.height - 1 - static_cast<int>(p.y))[0]));
    return brightest;
  };
  EXPECT_GT(brightestNear({-3.0f, 0.01f, -5.5f}), 150) << "on the border line";
  EXPECT_LT(brightestNear({-3.5f, 0.01f, -5.5f}), 30) << "in the middle of a tile";
  EXPECT_LT(brightestNear({-2.5f, 0.01f, -5.3f}), 30) << "in the middle of the next one";
}

TEST_F(YardPicture, AConeIsFilledAtItsAlphaAndEdgedAtItsEdgeOpacity) {
  const Vec3 apex{3.0f, 0.0f, -3.0f};
  const Rgba floor = At({1.6f, 0.0f, -2.0f});
  ExpectNear(At(apex + kForward * 1.0f), Over(floor, kConeColor), "inside the cone");
  // The middle ray ends 2 m out; a hair inside lies on the far edge's line.
  ExpectNear(At(apex + kForward * 1.98f), Over(floor, {kConeColor.r, kConeColor.g, kConeColor.b, kEdgeOpacity}),
             "on the far edge", testing::kTolerance + 6);
  ExpectNear(At(apex + kForward * 2.3f), floor, "beyond the cone");
}

}  // namespace
}  // namespace engine
