/*
 * Drives the one image that shows a guard's mark. What it shows is not stored but read back from
 * the image's enabled flag and sprite, and both the dump and the trace rely on that reading. The
 * late update turns the mark with the camera and then traces a change of look, whichever call or
 * countdown caused it.
 */
#include "game/enemies/EnemyImpressions.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/ui/Helper.h"

namespace game {

namespace {

const char* NameOf(EnemyImpressions::Mark mark) {
  switch (mark) {
    case EnemyImpressions::Mark::Question: return "question";
    case EnemyImpressions::Mark::Exclamation: return "exclamation";
    case EnemyImpressions::Mark::Hidden: break;
  }
  // Hidden ends here, and so would a value outside the enum.
  return "hidden";
}

}  // namespace

void EnemyImpressions::EnableImage() {
  if (engine::UIImage* image = _image.Get()) image->SetEnabled(true);
}

void EnemyImpressions::DisableImage() {
  if (engine::UIImage* image = _image.Get()) image->SetEnabled(false);
}

void EnemyImpressions::SetQuestionMark() {
  engine::UIImage* image = _image.Get();
  if (!image) return;
  // Both marks share the image, so white has to be set again to undo the red of an earlier
  // exclamation mark.
  image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
  image->SetSprite(_questionMark);
}

void EnemyImpressions::SetExclamationMark() {
  engine::UIImage* image = _image.Get();
  if (!image) return;
  image->SetColor(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
  image->SetSprite(_exclamationMark);
  StartRoutine(DisableExclamationMark());
}

EnemyImpressions::Mark EnemyImpressions::Shown() const {
  const engine::UIImage* image = _image.Get();
  if (!image || !image->EnabledSelf()) return Mark::Hidden;
  // An enabled image with any sprite other than _questionMark reads as an exclamation mark.
  return image->GetSprite() == _questionMark ? Mark::Question : Mark::Exclamation;
}

engine::Routine EnemyImpressions::DisableExclamationMark() {
  co_await Helper::GetWait(_timeToDisableExclamationMark);
  DisableImage();
}

void EnemyImpressions::CheckFields(engine::FieldCheck& check) {
  if (!_image) check.Fail("_image", "names no image for the mark");
  if (!_questionMark) check.Fail("_questionMark", "names no picture");
  if (!_exclamationMark) check.Fail("_exclamationMark", "names no picture");
  // Written as a negated test so that NaN fails too.
  if (!(_timeToDisableExclamationMark >= 0.0f)) check.Fail("_timeToDisableExclamationMark", "must be 0 or more");
}

void EnemyImpressions::OnCreated() { _mainCam = engine::HandleTo(Helper::Camera(GetEngine())); }

void EnemyImpressions::OnLateUpdate() {
  // A lookup that found no camera at creation is tried again each frame until one turns up.
  if (!_mainCam) _mainCam = engine::HandleTo(Helper::Camera(GetEngine()));
  if (const engine::Camera* camera = _mainCam.Get()) {
    // Uses the camera's forward, not the direction to the camera, so the mark stays parallel to
    // the screen wherever the guard is in view.
    const engine::Quat facing = engine::LookRotation(camera->GetTransform().Forward());
    engine::Transform& t = GetTransform();
    if (!engine::SameRotation(facing, t.Rotation())) t.SetRotation(facing);
  }
  TraceMark();
}

void EnemyImpressions::DumpState(engine::DumpWriter& out) const { out.String("mark", NameOf(Shown())); }

void EnemyImpressions::TraceMark() {
  const Mark shown = Shown();
  if (shown == traced_) return;
  // Kept up to date even with the trace off, so a trace turned on later reports the next change
  // and not the present look.
  traced_ = shown;
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.On()) return;
  const Enemy* guard = GetComponentInParent<Enemy>(true);
  trace.Write("mark", {{"object", (guard ? guard->GetObject() : GetObject()).Name()}, {"mark", NameOf(shown)}});
}

}  // namespace game
