#pragma once

#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace engine {

class Button;

// Presses a UI button when a game pad's button goes down, as a tap on the button's middle
// would: only while it shows, is usable and nothing is drawn over it (a menu over a panel takes
// the pad as it takes taps). Designer fields:
//   _padButton   the pad's button by SDL's name: "a", "b", "x", "y", "start", ...
//   _button      the button pressed; by default the one on its own object
//   _prompt      an object that names the pad's button (a small label); shown only while a pad
//                is plugged in
// When two shortcuts of one pad button could both press, the one enabled last does.
class PadShortcut : public Component {
 public:
  static void Describe(Fields<PadShortcut>& f);

  // For shortcuts made in code: the pad's button and the prompt, before it is enabled.
  void Configure(PadButton padButton, Object& prompt);

  PadButton GetPadButton() const { return padButton_; }
  Button* Target() const { return button_.Get(); }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void ShowPrompt();

  PadButton padButton_ = PadButton::A;
  Handle<Button> button_;
  Handle<Object> prompt_;
};

}  // namespace engine
