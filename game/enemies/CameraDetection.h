#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace game {

class CameraObject;

// The zone a security camera watches: the trigger volume on this object. A hero who enters it
// without hiding sets off the camera above it; only the moment of entry counts, so a hero who
// comes in hidden and stops hiding inside raises nothing until entering again.
class CameraDetection : public engine::Component, public engine::ContactListener {
 public:
  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Handle<CameraObject> _cameraObject;
};

}  // namespace game
