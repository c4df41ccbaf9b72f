// A test HUD drawn off screen through the engine's setup, as --screenshot takes it: a plain
// panel, a radial fill, a button, a label and the joystick, checked at a few pixels.

#include <gtest/gtest.h>

#include <array>

#include "../render/offscreen_window.h"
#include "UiTest.h"
#include "engine/app/EngineSetup.h"
#include "engine/render/RenderSystem.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Canvas units are half a window pixel; the window is 540 x 960 and no camera draws the
// plain background behind the UI.
constexpr const char* kHud = R"({"objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "UIRect", "_anchoredPosition": [-300, 600], "_sizeDelta": [300, 300]},
      {"type": "Image", "_color": [0.9, 0.1, 0.1, 1]}]},
    {"name": "Timer", "components": [
      {"type": "UIRect", "_anchoredPosition": [300, 600], "_sizeDelta": [300, 300]},
      {"type": "Image", "_color": [0.1, 0.9, 0.2, 1], "_type": "Filled", "_fillMethod": "Radial360",
       "_fillOrigin": "Top", "_fillAmount": 0.25}]},
    {"name": "Restart", "components": [
      {"type": "UIRect", "_anchoredPosition": [0, 0], "_sizeDelta": [400, 160]},
      {"type": "Image", "_sprite": "RoundedPanel", "_type": "Sliced", "_color": [0.2, 0.4, 0.95, 1]},
      {"type": "Button"}]},
    {"name": "Label", "components": [
      {"type": "UIRect", "_anchoredPosition": [0, -300], "_sizeDelta": [600, 160]},
      {"type": "Text", "_text": "8888", "_fontSize": 150, "_alignment": "MiddleCenter", "_font": "DejaVuSans-Bold"}]},
    {"name": "Stick", "components": [
      {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 0.3], "_sizeDelta": [0, 0]},
      {"type": "Image", "_color": [0, 0, 0, 0]},
      {"type": "FloatingJoystick", "_background": "Canvas/Stick/Base", "_handle": "Canvas/Stick/Base/Knob"}],
     "children": [
      {"name": "Base", "components": [{"type": "UIRect", "_sizeDelta": [300, 300]}, {"type": "Image", "_sprite": "JoystickBase"}],
       "children": [{"name": "Knob", "components": [
         {"type": "UIRect", "_sizeDelta": [120, 120]}, {"type": "Image", "_sprite": "JoystickKnob"}]}]}]}
  ]}
]})";

class HudPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<engine::Harness>(uitest::Options(), [](engine::Engine& e) {
      engine::InstallEngine(e, {.window = true, .offscreen = true});
    });
    render_ = harness_->GetEngine().GetSystem<engine::RenderSystem>();
    if (!render_->CanDraw()) GTEST_SKIP() << "no GL context off screen here";
    engine::testing::KeepGlDriverResident();
    harness_->LoadSceneText(kHud);
    harness_->GetInput().SetStickOverride(engine::Vec2(1.0f, 0.0f));
    harness_->Step(2);
    ASSERT_TRUE(render_->Capture(image_));
  }

  // At a point in window pixels from the bottom-left corner.
  Rgba At(float x, float y) const {
    const float sx = static_cast<float>(image_.width) / 540.0f;
    const float sy = static_cast<float>(image_.height) / 960.0f;
    return image_.Pixel(static_cast<int>(x * sx), image_.height - 1 - static_cast<int>(y * sy));
  }

  std::unique_ptr<engine::Harness> harness_;
  engine::RenderSystem* render_ = nullptr;
  engine::Image image_;
};

void ExpectColour(Rgba got, Rgba want, const char* what) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 10) << what << ", channel " << c;
}

TEST_F(HudPicture, ShowsItsPanelsFillButtonLabelAndJoystick) {
  const Rgba background = At(5, 5);
  ExpectColour(At(120, 780), {230, 26, 26, 255}, "the red panel");
  // The timer's quarter fill from the top, clockwise: its upper-right quarter only.
  ExpectColour(At(450, 810), {26, 230, 51, 255}, "the filled quarter");
  ExpectColour(At(390, 810), background, "the upper-left quarter, not yet filled");
  ExpectColour(At(450, 750), background, "the lower-right quarter, not yet filled");
  ExpectColour(At(270, 480), {51, 102, 242, 255}, "the button");
  int lit = 0;
  for (int x = 150; x < 390; x += 2) lit += At(static_cast<float>(x), 330)[0] > 200 ? 1 : 0;
  EXPECT_GT(lit, 20) << "the label's digits cross its middle line";
  // The stick pushed right: the knob sits the base's radius (150 canvas units, 75 pixels) right
  // of the base's centre, which rests in the middle of the stick's area.
  const Rgba knob = At(270 + 75, 144);
  EXPECT_GT(knob[0], 220);
  EXPECT_GT(knob[1], 220);
  EXPECT_GT(knob[2], 220);
}

}  // namespace
