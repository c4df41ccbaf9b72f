#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

class Object;

// A squash and stretch of its object's scale, played on demand: flattened and wide at once,
// then tall and thin, a smaller squash, and back to the scale it had, over _duration seconds
// of game time. Things the hero picks up pop this way as they reach it (a key on its back, a
// weapon in its hand), and so does a UI piece the money arrives at: the UI takes its
// Transform's scale as its own. The squash runs along the object's own up axis (its local y);
// _amount is how far it flattens at first (0.35: to 65 % of its height, a sixth wider).
//
// Code squashes any object with Squash::On(object).Play(), which adds a Squash with these
// defaults to an object that has none; a template may carry one with values of its own.
class Squash : public Component {
 public:
  static void Describe(Fields<Squash>& f) {
    f.Field("_amount", &Squash::_amount).Field("_duration", &Squash::_duration);
  }

  // The object's Squash, added when it has none.
  static Squash& On(Object& object);

  // Starts the squash from the beginning; played again half way, it starts over from the scale
  // it rests at, not from the squashed one.
  void Play();
  bool IsPlaying() const { return playing_; }

  void CheckFields(FieldCheck& check) override;
  // Switched off half way, the object rests at its own scale.
  void OnDisabled() override;

 private:
  Routine Run();
  // Puts the scale where the squash stands at `progress` (0 to 1).
  void Show(float progress);

  float _amount = 0.35f;
  float _duration = 0.3f;  // seconds

  Vec3 rest_{1.0f};
  bool playing_ = false;
};

}  // namespace engine
