#pragma once
// Pictures the renderer draws off screen: a fixture scene in an off-screen window with a vision
// cone's fan on its "Cone" object, worked colours, and the check that a pixel shows one (lit
// surfaces, see-through ones over what lies below), within the rounding of lighting and blending.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/MeshFilter.h"
#include "offscreen_window.h"
#include "render_fixture.h"

namespace engine::testing {

using Rgba = std::array<std::uint8_t, 4>;

// Lighting and blending round; channels may be this far from the worked value.
constexpr int kTolerance = 12;

// A surface of a colour under a grey light of this strength.
inline Rgba Shade(Color albedo, float light) {
  auto channel = [light](float v) { return static_cast<std::uint8_t>(std::min(v * light, 1.0f) * 255.0f + 0.5f); };
  return {channel(albedo.r), channel(albedo.g), channel(albedo.b), 255};
}

// A see-through colour over a pixel, by its alpha.
inline Rgba Over(Rgba below, Color top) {
  auto channel = [&](int c, float v) {
    return static_cast<std::uint8_t>(below[static_cast<std::size_t>(c)] * (1.0f - top.a) + v * 255.0f * top.a + 0.5f);
  };
  return {channel(0, top.r), channel(1, top.g), channel(2, top.b), 255};
}

inline void ExpectNear(Rgba actual, Rgba expected, const char* what, int tolerance = kTolerance) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", channel " << c;
  EXPECT_EQ(actual[3], 255) << what << ": the picture must be opaque";
}

// A fixture scene drawn off screen. SetUp calls Open and returns when the test was skipped (no
// GL context here) or failed.
class ScenePicture : public ::testing::Test {
 protected:
  void Open(int width, int height, const char* scene, float coneRadius) {
    std::string error;
    window_ = OpenOffscreenWindow(width, height, error);
    if (!window_) GTEST_SKIP() << "no GL context off screen: " << error;
    harness_ = std::make_unique<Harness>(RenderFixtureOptions(), WithRendering(window_.get()));
    harness_->LoadSceneFile(scene);
    system_ = harness_->GetEngine().GetSystem<RenderSystem>();
    ASSERT_TRUE(system_->CanDraw());
    cone_ = std::make_shared<Mesh>("View Mesh");
    cone_->SetDynamic(true);
    BuildCone(*cone_, 30.0f, coneRadius);
    harness_->Get<MeshFilter>("Cone")->SetMesh(cone_);
  }
  bool Opened() const { return !IsSkipped() && !HasFatalFailure(); }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Harness> harness_;
  RenderSystem* system_ = nullptr;
  std::shared_ptr<Mesh> cone_;
  Image image_;
};

}  // namespace engine::testing
