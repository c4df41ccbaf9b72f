/*
 * Runs the drawing side of a frame: it ages particles, walks the lists of signed-in components,
 * hands them to the renderer, presents the picture and then reads the window's events. Components
 * sign in and out through Add and Remove, which store plain pointers, so each must sign out before
 * it is destroyed. Draw is shared by Render and Capture, so a screenshot takes the same path as a
 * frame. The renderer exists only with a window, and a window may be there without a renderer, so
 * the two are checked separately.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// Appends in the order of enabling, on which the choice of main camera and light rests. The search
// makes a second sign-in harmless and costs little on short lists.
template <class T>
void AddOrdered(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Erasing shifts the later entries down and so keeps their order, which a swap with the last would
// not.
template <class T>
void RemoveOrdered(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}

// Shown when no camera is there to look through.
constexpr Color kNoCamera{0.12f, 0.12f, 0.14f, 1.0f};

}  // namespace

// Lists where each member knows its place, so signing out is a swap with the last.
template <class T>
void RenderSystem::AddTo(std::vector<T*>& list, T& item) {
  // A slot of -1 means signed out, so an item already in a list is not added twice.
  if (item.slot_ >= 0) return;
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.slot_ < 0) return;
  const auto at = static_cast<std::size_t>(item.slot_);
  // Removing A from [A, B, C] moves C to place 0 and gives [C, B]. When the item is itself the
  // last, these lines write it onto itself, which is why its own slot is reset at the very end.
  list[at] = list.back();
  list[at]->slot_ = item.slot_;
  list.pop_back();
  item.slot_ = -1;
}

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Window> window)
    : RenderSystem(engine, window.get()) {
  // Ownership moves only after the other constructor has run, which works on the raw pointer; that
  // pointer stays valid across the move.
  ownWindow_ = std::move(window);
}

RenderSystem::RenderSystem(Engine& engine, Window* window) : engine_(engine), window_(window) {
  if (window_ == nullptr) return;
  engine_.GetInput().SetWindowSize(ScreenSize());  // right from the first frame, before any event
  std::string error;
  renderer_ = Renderer::Create(error);
  if (!renderer_) engine_.GetLog().Error("the renderer cannot start, nothing will be drawn: " + error);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::BeginFrame() {
  const Input& input = engine_.GetInput();
  if (input.GetKeyDown(Key::F1)) overlay_ = !overlay_;
  if (input.GetKeyDown(Key::F11)) SetFullscreen(!IsFullscreen());
}

void RenderSystem::Render() {
  const auto start = std::chrono::steady_clock::now();
  const float dt = engine_.GetTime().FrameDeltaTime();
  for (ParticleSystem* p : particles_) p->Simulate(dt);
  if (renderer_) {
    Draw();
    // Polling comes after the swap, so the events read here reach the game in the next frame.
    window_->SwapBuffers();
  }
  if (window_ != nullptr) {
    const Window::Happenings happened = window_->PollEvents(engine_.GetInput());
    if (happened.quit) quit_ = true;
    engine_.SetPaused(PauseReason::Window, !window_->InForeground());
    if (happened.quit || happened.leftBehind) RememberPlacement();
  }
  // The time includes waiting in SwapBuffers, so it can be longer than the drawing work itself.
  renderMilliseconds_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool RenderSystem::IsFullscreen() const { return window_ != nullptr && window_->IsFullscreen(); }

void RenderSystem::SetFullscreen(bool fullscreen) {
  if (window_ == nullptr || window_->IsOffscreen() || fullscreen == window_->IsFullscreen()) return;
  window_->SetFullscreen(fullscreen);
  RememberPlacement();
}

// Off-screen windows (screenshots, tests) leave the player's placement alone.
void RenderSystem::RememberPlacement() {
  if (window_ == nullptr || window_->IsOffscreen()) return;
  WindowPlacement::Write(engine_.Prefs(), window_->CurrentPlacement());
}

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->GetObject().Tag() == Camera::kMainCameraTag) return c;
  return nullptr;
}

Vec2 RenderSystem::ScreenSize() const {
  if (window_ == nullptr) return kDefaultScreenSize;
  return {static_cast<float>(window_->WindowWidth()), static_cast<float>(window_->WindowHeight())};
}

bool RenderSystem::Capture(Image& image) {
  if (!renderer_) return false;
  // Drawn afresh because the back buffer's contents are undefined after a swap.
  Draw();
  renderer_->ReadPixels(image);
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
  Image image;
  if (!Capture(image)) {
    error = "cannot take a screenshot for " + path + ": nothing is drawn without a window and a renderer";
    return false;
  }
  return WritePng(image, path, error);
}

void RenderSystem::AddOverlay(std::unique_ptr<ScreenOverlay> overlay) {
  if (overlay) overlays_.push_back(std::move(overlay));
}

const Renderer::Stats& RenderSystem::LastFrame() const { return renderer_ ? renderer_->LastFrame() : noFrame_; }

void RenderSystem::Draw() {
  const int width = window_->DrawableWidth();
  const int height = window_->DrawableHeight();
  const Camera* camera = MainCamera();
  if (camera == nullptr) {
    // An empty frame still clears the picture, so the overlays do not pile up on old pixels.
    renderer_->BeginFrame(CameraView{}, kNoCamera, width, height);
    renderer_->EndFrame();
    for (auto& overlay : overlays_) overlay->Draw(width, height);
    return;
  }
  // Must come before BeginFrame, which fits the shadow view to this light. Only the light enabled
  // first counts.
  renderer_->SetLighting(lights_.empty() ? Lighting{} : lights_.front()->GetLighting());
  renderer_->BeginFrame(camera->View(), camera->BackgroundColor(), width, height);
  for (MeshRenderer* r : renderers_) {
    const Mesh* mesh = r->GetMesh();
    if (mesh == nullptr) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    // A mesh with 3 submeshes and 2 materials draws its first 2 submeshes; spare materials are
    // ignored.
    const int count = std::min(r->MaterialCount(), mesh->SubmeshCount());
    for (int i = 0; i < count; ++i) renderer_->DrawMesh(*mesh, i, *r->MaterialForDrawing(i), model);
  }
  for (const BlobShadow* s : shadows_) {
    renderer_->DrawBlobShadow(s->GetTransform().Position(), s->Radius(), s->Opacity());
  }
  for (const ParticleSystem* p : particles_) renderer_->DrawParticles(p->Emitter());
  // Raised before EndFrame, since the renderer drops lines sent outside a frame.
  if (overlay_) DebugDraw.Raise(*renderer_);
  renderer_->EndFrame();
  for (auto& overlay : overlays_) overlay->Draw(width, height);
}

void RenderSystem::Add(MeshRenderer& renderer) { AddTo(renderers_, renderer); }
void RenderSystem::Remove(MeshRenderer& renderer) { RemoveFrom(renderers_, renderer); }
void RenderSystem::Add(ParticleSystem& system) { AddTo(particles_, system); }
void RenderSystem::Remove(ParticleSystem& system) { RemoveFrom(particles_, system); }
void RenderSystem::Add(BlobShadow& shadow) { AddTo(shadows_, shadow); }
void RenderSystem::Remove(BlobShadow& shadow) { RemoveFrom(shadows_, shadow); }
void RenderSystem::Add(Camera& camera) { AddOrdered(cameras_, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveOrdered(cameras_, camera); }
void RenderSystem::Add(Light& light) { AddOrdered(lights_, light); }
void RenderSystem::Remove(Light& light) { RemoveOrdered(lights_, light); }

}  // namespace engine
