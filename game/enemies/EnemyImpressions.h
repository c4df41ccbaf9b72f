#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace game {

// The mark over a guard's head, always turned to the screen: a white question mark while the
// guard looks around after a noise, a red exclamation mark when it starts a chase, which hides
// itself after a while.
class EnemyImpressions : public engine::Component {
 public:
  static void Describe(engine::Fields<EnemyImpressions>& f) {
    f.Field("_image", &EnemyImpressions::_image)
        .Field("_questionMark", &EnemyImpressions::_questionMark)
        .Field("_exclamationMark", &EnemyImpressions::_exclamationMark)
        .Field("_timeToDisableExclamationMark", &EnemyImpressions::_timeToDisableExclamationMark);
  }

  enum class Mark { Hidden, Question, Exclamation };

  void EnableImage();
  void DisableImage();
  // The picture and colour only: callers show the image first.
  void SetQuestionMark();
  // The picture and colour, and the countdown that hides the mark again. Countdowns are not
  // cancelled: an earlier one still running hides whatever the mark shows when it ends.
  void SetExclamationMark();
  // What the mark shows now.
  Mark Shown() const;

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;
  // "mark": hidden, question or exclamation.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  engine::Routine DisableExclamationMark();
  void TraceMark();

  engine::Handle<engine::Camera> _mainCam;
  engine::Handle<engine::UIImage> _image;
  std::shared_ptr<engine::Sprite> _questionMark;
  std::shared_ptr<engine::Sprite> _exclamationMark;
  float _timeToDisableExclamationMark = 1.0f;
  // The look the trace told of last.
  Mark traced_ = Mark::Hidden;
};

}  // namespace game
