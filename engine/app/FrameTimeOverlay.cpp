#include "engine/app/FrameTimeOverlay.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Over every other canvas, the publisher's overlay included.
constexpr int kSortOrder = 2000;
// How much of each new frame time goes into the smoothed one: about half a second of memory at 60 frames.
constexpr float kSmoothing = 0.05f;

}  // namespace

FrameTimeOverlay::FrameTimeOverlay(Engine& engine, RenderSystem& render) : engine_(engine), render_(render) {}

void FrameTimeOverlay::AfterLateUpdate() {
  // The label went with something that destroyed it: made anew while the overlay is on.
  if (shown_ && !label_) shown_ = false;
  const bool on = render_.DebugOverlay();
  if (on != shown_) Show(on);
  if (!shown_) return;
  const float dt = engine_.GetTime().RealDeltaTime();
  smoothedSeconds_ += (dt - smoothedSeconds_) * kSmoothing;
  sinceWritten_ += dt;
  if (sinceWritten_ < kUpdateInterval) return;
  sinceWritten_ = 0.0f;
  Write();
}

bool FrameTimeOverlay::Build() {
  if (label_) return true;
  if (!engine_.GetSystem<UISystem>()) {
    if (!warnedNoUi_) engine_.GetLog().Warning("frame time: no UI is installed, so the debug overlay shows no frame time");
    warnedNoUi_ = true;
    return false;
  }
  // Something destroyed part of the tree: start again from nothing.
  if (Object* old = root_.Get()) old->Destroy();
  Scene& scene = engine_.PersistentScene();
  Object& root = scene.CreateObject("FrameTimeOverlay");
  root.SetActive(false);
  root.AddComponent<Canvas>().SetSortOrder(kSortOrder);

  Object& panel = scene.CreateObject("FrameTimePanel", &root.GetTransform());
  UIRect& rect = panel.AddComponent<UIRect>();
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  rect.SetAnchoredPosition({12.0f, -12.0f});
  rect.SetSizeDelta({720.0f, 48.0f});
  panel.AddComponent<UIImage>().SetColor({0.0f, 0.0f, 0.0f, 0.6f});

  Object& line = scene.CreateObject("FrameTimeLabel", &panel.GetTransform());
  UIRect& lineRect = line.AddComponent<UIRect>();
  lineRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  lineRect.SetSizeDelta({-16.0f, 0.0f});
  Text& label = line.AddComponent<Text>();
  label.SetFontSize(32.0f);
  label.SetWrap(false);
  label.SetAlignment(TextAnchor::MiddleLeft);
  label.SetColor({0.6f, 1.0f, 0.6f, 1.0f});

  root_ = HandleTo(&root);
  label_ = HandleTo(&label);
  return true;
}

void FrameTimeOverlay::Show(bool on) {
  shown_ = on;
  if (!on) {
    if (Object* root = root_.Get()) root->SetActive(false);
    return;
  }
  if (!Build()) {
    shown_ = false;
    return;
  }
  // A fresh start, so the first line is not an average over frames from before it was shown.
  smoothedSeconds_ = engine_.GetTime().RealDeltaTime();
  sinceWritten_ = 0.0f;
  Write();
  if (Object* root = root_.Get()) root->SetActive(true);
}

void FrameTimeOverlay::Write() {
  label_->SetFormat("{0:F1} ms  (render {1:F1} ms)  {2} draws", smoothedSeconds_ * 1000.0f,
                    render_.LastRenderMilliseconds(), render_.LastFrame().drawCalls);
}

}  // namespace engine
