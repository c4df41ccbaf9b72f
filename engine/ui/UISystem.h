#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/System.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class EventSystem;
class Graphic;
class Object;
class PadShortcut;
class UIRect;

// Lays out every enabled canvas, answers hit tests, routes pointer input through the event
// system at the start of the frame and builds the frame's draw list at the render step. The
// screen is the window's logical size in pixels (Input::WindowSize), the same pixels touches
// arrive in; a renderer scales the list to its drawable size.
class UISystem : public System {
 public:
  explicit UISystem(Engine& engine);

  Vec2 ScreenSize() const;

  // The main camera, for world-space canvases; without one they are not shown. A camera source
  // is asked at every layout (the engine's setup gives one that reads the main camera).
  void SetCamera(const UICamera& camera) { camera_ = camera; }
  void SetCameraSource(std::function<std::optional<UICamera>()> source) { cameraSource_ = std::move(source); }
  const UICamera* Camera() const { return camera_ ? &*camera_ : nullptr; }

  // Brings every rectangle up to date; cheap when little has changed.
  void Layout();
  // The topmost graphic that catches touches at the screen point, as of the latest layout.
  Graphic* Raycast(Vec2 screen) const;
  // The topmost graphic drawn at the screen point, touches or not, as of the latest layout:
  // what a player sees there (a graphic wholly transparent, or in a hidden group, is not seen).
  Graphic* TopmostDrawnAt(Vec2 screen) const;
  // Whether anything that catches touches lies at the screen point, laid out afresh.
  bool IsPointerOverUI(Vec2 screen);
  // The enabled button on a showing object with this name (or path from its scene's root).
  Button* FindButton(std::string_view name);

  EventSystem* CurrentEventSystem() const;
  // What to draw, back to front, as last built.
  const UIDrawList& DrawList() const { return drawList_; }
  // The list of this frame, built when first asked for in the frame (at the render step).
  const UIDrawList& FrameDrawList();
  // Builds the draw list now.
  void BuildDrawList();

  void BeginFrame() override;
  void Render() override;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  // Enabled pad shortcuts, in the order they were enabled.
  void AddPadShortcut(PadShortcut& shortcut);
  void RemovePadShortcut(PadShortcut& shortcut);
  const std::vector<PadShortcut*>& PadShortcuts() const { return padShortcuts_; }

 private:
  struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
  };
  struct Element {
    UIRect* rect = nullptr;
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool catchesTouches = false;
  };

  void SortCanvases();
  void Walk(Object& object, Canvas& canvas, const UIRect* parent, GroupState state, bool root);

  Engine& engine_;
  std::optional<UICamera> camera_;
  std::function<std::optional<UICamera>()> cameraSource_;
  std::uint64_t builtFrame_ = ~std::uint64_t{0};
  std::vector<Handle<Canvas>> canvases_;
  std::vector<Canvas*> order_;
  // The canvases to draw with the place each came in, for their sort.
  struct RankedCanvas {
    Canvas* canvas;
    std::size_t arrival;
  };
  std::vector<RankedCanvas> ranked_;
  std::vector<Handle<EventSystem>> eventSystems_;
  std::vector<PadShortcut*> padShortcuts_;
  std::vector<Element> elements_;
  std::vector<Button*> buttons_;
  UIDrawList drawList_;
};

}  // namespace engine
