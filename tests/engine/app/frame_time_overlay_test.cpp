#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/EngineSetup.h"
#include "engine/app/FrameTimeOverlay.h"
#include "engine/app/Harness.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kScene = R"({"objects": [{"name": "Floor"}]})";

// The whole engine as a run without a window installs it, the UI included.
class FrameTimeOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    options.contentDir = SNEAK_TEST_FIXTURES "/content";
    harness_ = std::make_unique<engine::Harness>(options, [](engine::Engine& e) { engine::InstallEngine(e, {}); });
    harness_->LoadSceneText(kScene);
    render_ = harness_->GetEngine().GetSystem<engine::RenderSystem>();
    overlay_ = harness_->GetEngine().GetSystem<engine::FrameTimeOverlay>();
    ASSERT_NE(overlay_, nullptr);
  }

  void PressF1() {
    harness_->GetInput().SetKey(engine::Key::F1, true);
    harness_->Step(1, kDt);
    harness_->GetInput().SetKey(engine::Key::F1, false);
  }
  bool Showing() const {
    const engine::Text* label = overlay_->Label();
    return label && label->GetObject().ActiveInHierarchy();
  }
  std::string Line() const { return overlay_->Label()->GetText(); }

  static constexpr float kDt = 0.02f;
  std::unique_ptr<engine::Harness> harness_;
  engine::RenderSystem* render_ = nullptr;
  engine::FrameTimeOverlay* overlay_ = nullptr;
};

TEST_F(FrameTimeOverlayTest, F1ShowsTheFrameTimeAndHidesItAgain) {
  harness_->Step(3, kDt);
  EXPECT_FALSE(Showing());

  PressF1();
  ASSERT_TRUE(render_->DebugOverlay());
  ASSERT_TRUE(Showing());
  // Nothing is drawn without a window, so the render step takes no time and makes no draw calls.
  EXPECT_EQ(Line(), "20.0 ms  (render 0.0 ms)  0 draws");

  // A new level does not take the line with the old one.
  harness_->LoadSceneText(kScene, "next");
  harness_->Step(1, kDt);
  EXPECT_TRUE(Showing());

  PressF1();
  EXPECT_FALSE(Showing());
}

TEST_F(FrameTimeOverlayTest, TheLineFollowsSlowerFramesOnlyAtItsOwnPace) {
  render_->SetDebugOverlay(true);
  harness_->Step(1, kDt);
  ASSERT_EQ(Line(), "20.0 ms  (render 0.0 ms)  0 draws");

  // Frames of 50 ms: the line waits out its quarter second, then shows a figure on its way up.
  harness_->Step(3, 0.05f);
  EXPECT_EQ(Line(), "20.0 ms  (render 0.0 ms)  0 draws");
  harness_->Step(3, 0.05f);
  const float shown = std::stof(Line());
  EXPECT_GT(shown, 20.0f);
  EXPECT_LT(shown, 50.0f);

  harness_->RunFor(10.0f, 0.05f);
  EXPECT_EQ(Line(), "50.0 ms  (render 0.0 ms)  0 draws");
}

TEST_F(FrameTimeOverlayTest, ADestroyedLabelIsMadeAgain) {
  render_->SetDebugOverlay(true);
  harness_->Step(1, kDt);
  ASSERT_TRUE(Showing());
  overlay_->Label()->GetObject().Destroy();
  harness_->Step(2, kDt);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Line(), "20.0 ms  (render 0.0 ms)  0 draws");
}

}  // namespace
