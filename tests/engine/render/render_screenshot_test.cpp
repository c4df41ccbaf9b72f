// Renders the fixture room off screen and checks the picture's colours where the floor, a
// wall, a hiding spot, a vision cone and a blob shadow must show.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/EngineSetup.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "offscreen_window.h"
#include "picture_checks.h"
#include "render_fixture.h"

// The sanitizer's count of live heap bytes, where it runs: its quarantine of freed blocks hides
// what is live from malloc's own figures.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace engine {
namespace {

std::int64_t LiveHeapBytes() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
  }
  return static_cast<std::int64_t>(mallinfo2().uordblks);
}

using testing::ExpectNear;
using testing::Over;
using testing::Rgba;
using testing::Shade;
using testing::BuildCone;
using testing::kTolerance;

// The fixture's colours and light; the sun shines straight down.
constexpr Color kFloor{0.80f, 0.82f, 0.86f, 1.0f};
constexpr Color kWall{242 / 255.0f, 90 / 255.0f, 76 / 255.0f, 1.0f};
constexpr Color kSpotOwn{0.2f, 0.7f, 0.3f, 1.0f};
constexpr Color kSpotB{0.2f, 0.3f, 0.9f, 1.0f};
constexpr Color kSky{0.55f, 0.75f, 0.95f, 1.0f};
const float kFacingUp = Lighting{}.skyColor.r + Lighting{}.sunColor.r;  // grey light: r = g = b

class RoomPicture : public testing::ScenePicture {
 protected:
  void SetUp() override { Open(270, 480, "scenes/Room.json", 3.0f); }

  void Shoot() {
    harness_->Step();
    ASSERT_TRUE(system_->Capture(image_));
    if (const char* dir = std::getenv("SNEAK_SCREENSHOT_DIR")) {
      std::string error;
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      EXPECT_TRUE(WritePng(image_, std::string(dir) + "/" + name + ".png", error)) << error;
    }
  }

  Rgba At(Vec3 world) const {
    const Vec3 p = Camera::Main(harness_->GetEngine())->WorldToScreenPoint(world);
    return image_.Pixel(static_cast<int>(p.x), image_.height - 1 - static_cast<int>(p.y));
  }
};

TEST_F(RoomPicture, FloorWallSpotConeAndShadowShowTheirColours) {
  Shoot();
  const Rgba floor = At({1.0f, 0.0f, -3.0f});
  ExpectNear(floor, Shade(kFloor, kFacingUp), "bare floor");
  ExpectNear(At({2.5f, 2.0f, 0.0f}), Shade(kWall, kFacingUp), "top of the wall");
  ExpectNear(At({-2.5f, 1.0f, 3.0f}), Shade(kSpotOwn, kFacingUp), "top of the hiding spot, own look");
  ExpectNear(At({-2.5f, 0.0f, 1.0f}), Over(floor, {1, 1, 0, 0.4f}), "cone over the floor");
  ExpectNear(At({0.0f, 0.0f, 0.0f}), floor, "where the switched-off renderer stands");
  EXPECT_LT(At({0.0f, 0.0f, 3.0f})[0] + 40, floor[0]) << "the blob shadow darkens the floor";
  ExpectNear(image_.Pixel(4, 4), Shade(kSky, 1.0f), "sky beyond the floor");
}

TEST_F(RoomPicture, HidingSpotBlendsToColorB) {
  Material* spot = harness_->Get<MeshRenderer>("Spot")->GetMaterial();
  spot->SetFloat("_Blend", 1.0f);
  Shoot();
  ExpectNear(At({-2.5f, 1.0f, 3.0f}), Shade(kSpotB, kFacingUp), "hiding spot at _Blend 1");
  spot->SetFloat("_Blend", 0.5f);
  Shoot();
  // Half way; the own look's stripes may darken its half by a few steps more.
  const Rgba half = At({-2.5f, 1.0f, 3.0f});
  const Rgba own = Shade(kSpotOwn, kFacingUp), b = Shade(kSpotB, kFacingUp);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(half[c], (own[c] + b[c]) / 2, kTolerance + 6) << "channel " << c;
}

// A pattern tells surfaces apart without their hue: its marks shift a light colour toward
// black, and thin a see-through one out.
TEST_F(RoomPicture, APatternMarksTheSurfaceInRepeatsAlongTheWorldAxes) {
  Material* wall = harness_->Get<MeshRenderer>("Wall")->GetMaterial();
  wall->SetPattern(Material::Pattern::Checks);
  wall->SetFloat(Material::kPatternScale, 1.0f);
  wall->SetFloat(Material::kPatternStrength, 0.5f);
  Material* cone = harness_->Get<MeshRenderer>("Cone")->GetMaterial();
  cone->SetPattern(Material::Pattern::Bars);
  cone->SetFloat(Material::kPatternScale, 1.0f);
  cone->SetFloat(Material::kPatternStrength, 0.5f);
  Shoot();
  // On the wall's top, squares of half a metre alternate; the colour's marked half goes half
  // way to black.
  const Color halfWall{kWall.r * 0.5f, kWall.g * 0.5f, kWall.b * 0.5f, 1.0f};
  ExpectNear(At({2.25f, 2.0f, 0.25f}), Shade(halfWall, kFacingUp), "a marked square");
  ExpectNear(At({2.75f, 2.0f, 0.25f}), Shade(kWall, kFacingUp), "the square beside it");
  ExpectNear(At({2.75f, 2.0f, -0.25f}), Shade(halfWall, kFacingUp), "and the one below that");
  // Across the cone, bars 0.4 m wide every metre along z, at half the cone's opacity.
  const Rgba floor = At({1.0f, 0.0f, -3.0f});
  ExpectNear(At({-2.5f, 0.0f, 1.0f}), Over(floor, {1, 1, 0, 0.4f}), "the cone between its bars");
  ExpectNear(At({-2.5f, 0.0f, 1.5f}), Over(floor, {1, 1, 0, 0.2f}), "a bar thins the cone out");
}

// Along the spot's top (y = 1, z = 3) the bands run across x + y + z: light where that sum,
// divided by twice the width, has a fraction below one half, dark (12% darker) above.
TEST_F(RoomPicture, HidingSpotStripesAreAsWideAsItsMaterialSays) {
  Material* spot = harness_->Get<MeshRenderer>("Spot")->GetMaterial();
  const Rgba light = Shade(kSpotOwn, kFacingUp);
  const Rgba dark = Shade({kSpotOwn.r * 0.88f, kSpotOwn.g * 0.88f, kSpotOwn.b * 0.88f, 1.0f}, kFacingUp);
  ASSERT_GT(light[1] - dark[1], kTolerance + 8) << "the bands must be told apart";
  struct Band {
    float width;
    float x;
    bool dark;
  };
  const Band bands[] = {
      {1.0f / 3.0f, -2.5f, false},                   // sum 1.5: fraction 0.25 of 2/3
      {1.0f, -2.5f, true},                           // sum 1.5: 0.75 of 2
      {0.25f, -2.875f, false}, {0.25f, -2.625f, true},  // sums 1.125 and 1.375: 0.25 and 0.75 of 0.5
      {0.25f, -2.375f, false}, {0.25f, -2.125f, true},
  };
  for (const Band& b : bands) {
    SCOPED_TRACE(::testing::Message() << "width " << b.width << " at x " << b.x);
    spot->SetFloat(Material::kStripeWidth, b.width);
    Shoot();
    ExpectNear(At({b.x, 1.0f, 3.0f}), b.dark ? dark : light, b.dark ? "dark band" : "light band");
  }
}

TEST_F(RoomPicture, RebuiltConeLeavesNoStaleTriangles) {
  BuildCone(*cone_, 60.0f, 4.0f);
  Shoot();
  const Vec3 edge = Vec3{-2.5f, 0.0f, -1.0f} + DirectionFromYaw(45.0f) * 3.5f;
  const Rgba floor = At({1.0f, 0.0f, -3.0f});
  ExpectNear(At(edge), Over(floor, {1, 1, 0, 0.4f}), "the wide cone reaches out");
  BuildCone(*cone_, 10.0f, 2.0f);
  Shoot();
  ExpectNear(At(edge), floor, "after the rebuild the wide cone is gone");
  ExpectNear(At({-2.5f, 0.0f, 0.5f}), Over(floor, {1, 1, 0, 0.4f}), "the narrow cone shows");
  // Rebuilt every frame, as cones are, the buffers are renewed rather than overwritten: each
  // frame still shows that frame's fan.
  for (float spread : {60.0f, 10.0f, 60.0f}) {
    BuildCone(*cone_, spread, 4.0f);
    Shoot();
    ExpectNear(At(edge), spread > 30.0f ? Over(floor, {1, 1, 0, 0.4f}) : floor, "the fan of this frame");
  }
}

TEST_F(RoomPicture, RecolouringOneRendererRecoloursOnlyIt) {
  // Wall and Hidden share the Wall material; the hidden one is switched on and recoloured.
  MeshRenderer* hidden = harness_->Get<MeshRenderer>("Hidden");
  hidden->SetEnabled(true);
  hidden->GetMaterial()->SetColor(Color{0.1f, 0.2f, 0.9f, 1.0f});
  Shoot();
  ExpectNear(At({0.0f, 1.0f, 0.0f}), Shade({0.1f, 0.2f, 0.9f, 1.0f}, kFacingUp), "the recoloured box");
  ExpectNear(At({2.5f, 2.0f, 0.0f}), Shade(kWall, kFacingUp), "the wall keeps its colour");
}

TEST_F(RoomPicture, MirroredObjectsKeepTheirFaces) {
  harness_->Find("Wall")->GetTransform().SetLocalScale({-1.0f, 2.0f, 4.0f});
  Shoot();
  ExpectNear(At({2.5f, 2.0f, 0.0f}), Shade(kWall, kFacingUp), "top of the mirrored wall");
}

TEST_F(RoomPicture, F1ShowsTheDebugOverlayOverEverything) {
  const Color magenta{1, 0, 1, 1};
  const auto drawing = system_->DebugDraw.Subscribe([&](Renderer& r) {
    r.DrawWireBox(harness_->Find("Wall")->GetTransform().LocalToWorld(), Vec3{1.0f}, magenta);
  });
  // The wall's near top edge, seen from the camera.
  auto overlayAt = [&](Vec3 world) {
    const Vec3 p = Camera::Main(harness_->GetEngine())->WorldToScreenPoint(world);
    int found = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Rgba px = image_.Pixel(static_cast<int>(p.x) + dx, image_.height - 1 - static_cast<int>(p.y) + dy);
        found += px[0] > 230 && px[1] < 40 && px[2] > 230;
      }
    return found > 0;
  };
  const Vec3 edge{2.5f, 2.0f, -2.0f};
  Shoot();
  EXPECT_FALSE(system_->DebugOverlay());
  EXPECT_FALSE(overlayAt(edge));
  harness_->GetInput().SetKey(Key::F1, true);
  Shoot();
  EXPECT_TRUE(system_->DebugOverlay());
  EXPECT_TRUE(overlayAt(edge));
  harness_->GetInput().SetKey(Key::F1, false);
  Shoot();
  EXPECT_TRUE(system_->DebugOverlay()) << "releasing the key keeps it on";
}

TEST_F(RoomPicture, ScreenshotIsWrittenAsPng) {
  harness_->Step();
  const std::string path = ::testing::TempDir() + "sneak_room.png";
  std::string error;
  ASSERT_TRUE(system_->SaveScreenshot(path, error)) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[8] = {};
  EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(magic) + 1, 3), "PNG");
  EXPECT_FALSE(system_->SaveScreenshot("/nonexistent-dir/x.png", error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

// What the program does for --screenshot: install the engine with an off-screen window.
class InstalledEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    h_ = std::make_unique<Harness>(testing::RenderFixtureOptions(),
                                   [](Engine& e) { InstallEngine(e, {.window = true, .offscreen = true}); });
    system_ = h_->GetEngine().GetSystem<RenderSystem>();
    ASSERT_NE(system_, nullptr);
    if (!system_->CanDraw()) GTEST_SKIP() << "no GL context off screen";
    testing::KeepGlDriverResident();
    h_->LoadSceneFile("scenes/Room.json");
  }

  std::unique_ptr<Harness> h_;
  RenderSystem* system_ = nullptr;
};

TEST_F(InstalledEngine, DrawsOffScreenAndTakesScreenshots) {
  h_->Step(3);
  Image image;
  ASSERT_TRUE(system_->Capture(image));
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
  const Vec3 wallTop = Camera::Main(h_->GetEngine())->WorldToScreenPoint({2.5f, 2.0f, 0.0f});
  ExpectNear(image.Pixel(static_cast<int>(wallTop.x), 959 - static_cast<int>(wallTop.y)), Shade(kWall, kFacingUp),
             "top of the wall");
  EXPECT_GT(system_->LastFrame().drawCalls, 0);
  EXPECT_FALSE(system_->QuitRequested());
}

// An offscreen swap presents nothing, so it neither flushes nor waits; frames must not pile up
// in the driver (Mesa's software rasteriser would keep dozens of them, a few megabytes each).
TEST_F(InstalledEngine, OffScreenFramesDoNotPileUpInTheDriver) {
  h_->Step(30);
  const std::int64_t settled = LiveHeapBytes();
  h_->Step(300);
  constexpr std::int64_t kMegabyte = 1 << 20;
  EXPECT_LT(LiveHeapBytes() - settled, 8 * kMegabyte) << "the heap grew while the same room was drawn";
}

}  // namespace
}  // namespace engine
