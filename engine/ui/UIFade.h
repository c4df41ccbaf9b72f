#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

class CanvasGroup;

// Eases the CanvasGroup on its object from one alpha to another, and the object's scale from a
// part of its own up to it, each time the object is enabled: panels that fade and swell in as
// they open, and a screen that clears from black as a level starts. Quick at first and
// settling at the end (an ease-out), over _duration seconds of frame time. A fade towards a
// visible alpha never starts hidden, so a panel takes taps from the moment it opens; the
// group's own flags still decide whether touches reach what lies under it.
class UIFade : public Component {
 public:
  static void Describe(Fields<UIFade>& f) {
    f.Field("_fromAlpha", &UIFade::_fromAlpha)
        .Field("_toAlpha", &UIFade::_toAlpha)
        .Field("_fromScale", &UIFade::_fromScale)
        .Field("_duration", &UIFade::_duration);
  }

  // Whether the fade is still under way.
  bool IsRunning() const { return running_; }
  float Duration() const { return _duration; }
  // Stands at the fade's end at once, as if its time were over.
  void Finish();

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Routine Run();
  // Puts the group and the scale where the fade stands: 0 at its start, 1 at its end.
  void Show(float progress);

  float _fromAlpha = 0.0f;
  float _toAlpha = 1.0f;
  float _fromScale = 1.0f;  // 1: the scale stays the object's own
  float _duration = 0.25f;  // seconds

  Handle<CanvasGroup> group_;
  Vec3 scale_{1.0f};  // the object's own scale as it was enabled, where the fade ends
  bool running_ = false;
};

}  // namespace engine
