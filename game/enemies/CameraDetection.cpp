/*
 * Turns the hero's entry into a trigger volume into an alarm on the CameraObject found on or above
 * this object, unless the hero is hiding at that moment.
 */
#include "game/enemies/CameraDetection.h"

#include "engine/physics/Collider.h"
#include "engine/scene/FieldCheck.h"
#include "game/enemies/CameraObject.h"
#include "game/player/PlayerDisguise.h"

namespace game {

void CameraDetection::CheckFields(engine::FieldCheck& check) {
  const engine::Collider* zone = GetComponent<engine::Collider>();
  if (!zone || !zone->IsTrigger())
    check.Fail("_zone", "the watched zone needs a trigger collider on the detection's own object");
  // A template on its own has no parents to search.
  if (!check.TemplateAlone() && !GetComponentInParent<CameraObject>(true))
    check.Fail("_cameraObject", "the watched zone must stand on or under a CameraObject");
}

void CameraDetection::OnCreated() { _cameraObject = engine::HandleTo(GetComponentInParent<CameraObject>(true)); }

void CameraDetection::OnTriggerEnter(engine::Collider& other) {
  // Only the entering collider's own object is searched; whatever carries no PlayerDisguise there
  // is ignored.
  const PlayerDisguise* disguise = other.GetObject().GetComponent<PlayerDisguise>();
  if (!disguise || disguise->IsHiding()) return;
  if (CameraObject* camera = _cameraObject.Get()) camera->TriggerAlarm();
}

}  // namespace game
