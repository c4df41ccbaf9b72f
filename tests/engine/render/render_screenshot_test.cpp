// Renders a small scene off screen and checks the picture's colours where the floor, a wall,
// a vision cone and a blob shadow must show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "offscreen_window.h"

namespace engine {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

class OffscreenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = testing::OpenOffscreenWindow(270, 480, error);
    if (!window_) GTEST_SKIP() << "no GL context off screen: " << error;
    renderer_ = Renderer::Create(error);
    ASSERT_TRUE(renderer_) << error;
    // Looking down at the floor from above and behind, as the game's camera does.
    camera_.SetViewport(window_->DrawableWidth(), window_->DrawableHeight());
    camera_.SetPose({0.0f, 10.0f, -6.0f}, LookRotation(Vec3{0.0f, -10.0f, 6.0f}));
  }

  Rgba At(Vec3 world) {
    const Vec3 p = camera_.WorldToScreenPoint(world);
    return image_.Pixel(static_cast<int>(p.x), image_.height - 1 - static_cast<int>(p.y));
  }

  void Render(const std::function<void()>& draw) {
    renderer_->BeginFrame(camera_, kSky, window_->DrawableWidth(), window_->DrawableHeight());
    draw();
    renderer_->EndFrame();
    renderer_->ReadPixels(image_);
  }

  static constexpr Color kSky{0.55f, 0.75f, 0.95f, 1.0f};
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  CameraView camera_;
  Image image_;
};

// Channels may differ by this much from the expected value: lighting rounds and blends.
constexpr int kTolerance = 14;

void ExpectNear(Rgba actual, Rgba expected, const char* what) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)], kTolerance)
        << what << ", channel " << c;
  }
  EXPECT_EQ(actual[3], 255) << what << ": the picture must be opaque";
}

Rgba Shade(Color albedo, float light) {
  auto channel = [light](float v) { return static_cast<std::uint8_t>(std::min(v * light, 1.0f) * 255.0f + 0.5f); };
  return {channel(albedo.r), channel(albedo.g), channel(albedo.b), 255};
}

TEST_F(OffscreenScene, FloorWallConeAndShadowShowTheirColours) {
  const Mesh plane = MakePlane();
  const Mesh box = MakeBox();
  Mesh cone("View Mesh");
  cone.SetDynamic(true);
  const std::vector<Vec3> fan = {{0, 0, 0}, {-1.5f, 0, 3}, {0, 0, 3.4f}, {1.5f, 0, 3}};
  const std::vector<std::uint32_t> tris = {0, 1, 2, 0, 2, 3};
  cone.SetVertices(fan);
  cone.SetTriangles(tris);
  cone.RecalculateNormals();

  const Color floorColor{0.80f, 0.82f, 0.86f, 1.0f};
  const Color wallColor{0.95f, 0.35f, 0.30f, 1.0f};
  const Color coneColor{1.0f, 1.0f, 0.0f, 0.4f};
  Material floor("Floor");
  floor.SetColor(floorColor);
  Material wall("Wall");
  wall.SetColor(wallColor);
  Material coneMat("Cone", Material::Shader::Unlit, Material::Surface::Transparent);
  coneMat.SetColor(coneColor);

  // The sun straight down makes the expected shades simple: up faces get sky plus sun.
  Lighting light;
  light.sunDirection = {0.0f, -1.0f, 0.0f};
  renderer_->SetLighting(light);
  const float upLight = light.skyColor.r + light.sunColor.r;

  const Vec3 wallPos{2.5f, 1.0f, 0.0f};
  const Vec3 coneOrigin{-2.5f, 0.0f, -1.0f};
  const Vec3 shadowPos{0.0f, 0.0f, 3.0f};
  Render([&] {
    renderer_->DrawMesh(plane, 0, floor, Mat4{1.0f});
    renderer_->DrawMesh(box, 0, wall, glm::scale(glm::translate(Mat4{1.0f}, wallPos), Vec3{1.0f, 2.0f, 4.0f}));
    renderer_->DrawMesh(cone, 0, coneMat, glm::translate(Mat4{1.0f}, coneOrigin));
    renderer_->DrawBlobShadow(shadowPos, 0.6f, 0.5f);
  });

  const Rgba floorPx = At({-2.0f, 0.0f, 3.5f});
  ExpectNear(floorPx, Shade(floorColor, upLight), "bare floor");
  ExpectNear(At(wallPos + Vec3{0.0f, 1.0f, 0.0f}), Shade(wallColor, upLight), "top of the wall");
  const Rgba conePx = At(coneOrigin + Vec3{0.0f, 0.0f, 2.0f});
  const Rgba expectedCone = {
      static_cast<std::uint8_t>(floorPx[0] * 0.6f + 255 * 0.4f + 0.5f),
      static_cast<std::uint8_t>(floorPx[1] * 0.6f + 255 * 0.4f + 0.5f),
      static_cast<std::uint8_t>(floorPx[2] * 0.6f + 0.5f), 255};
  ExpectNear(conePx, expectedCone, "cone over the floor");
  const Rgba shadowPx = At(shadowPos);
  EXPECT_LT(shadowPx[0] + 40, floorPx[0]) << "the blob shadow darkens the floor";
  ExpectNear(image_.Pixel(4, 4), Shade(kSky, 1.0f), "sky beyond the floor");

  if (const char* out = std::getenv("SNEAK_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(WritePng(image_, std::string(out) + "/render_fixture.png", error)) << error;
  }
}

}  // namespace
}  // namespace engine
