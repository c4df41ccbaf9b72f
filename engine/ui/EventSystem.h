#pragma once

#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Button;
class UISystem;

// Routes pointer input to the UI. The UI system drives the first enabled event system at the
// start of each frame (others wait their turn): each touch that begins goes to the target under
// it (see PointerTarget) and stays with it until it ends; a touch that ends over the target it
// began on completes a tap. Clicks queued by an input script ("click NAME") press the button
// on the showing object of that name, as a tap would; so does a pad button that goes down,
// for the button its PadShortcut names.
class EventSystem : public Component {
 public:
  void Process(Input& input, UISystem& ui);

  // Whether a graphic that catches touches lies under the screen point.
  bool IsPointerOverUI(Vec2 screen) const;
  // Screen position of the latest touch seen, if any.
  std::optional<Vec2> PointerPosition() const { return pointer_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Press {
    int touchId = 0;
    Handle<Component> owner;
    PointerTarget* target = nullptr;
  };
  struct Target {
    Handle<Component> owner;
    PointerTarget* target = nullptr;
  };

  static Target FindTarget(UISystem& ui, Vec2 screen);
  void Began(UISystem& ui, const PointerEvent& event);
  void Ended(UISystem& ui, const PointerEvent& event);
  void Release(std::size_t pressIndex, const PointerEvent& event, bool overTarget);
  void RunScriptedClicks(Input& input, UISystem& ui);
  void RunPadShortcuts(const Input& input, UISystem& ui);
  // The pad button's shortcut that a tap on its button's middle would reach, the latest first.
  static Button* ReachableShortcut(UISystem& ui, PadButton button);

  std::vector<Press> presses_;
  std::optional<Vec2> pointer_;
};

}  // namespace engine
