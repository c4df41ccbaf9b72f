/*
 * Takes over the lists handed to the constructor and answers lookups in them with linear scans, by
 * id for parameters and by name for clips.
 */
#include "engine/anim/AnimatorController.h"

#include <utility>

namespace engine {

AnimatorController::AnimatorController(std::string name, std::vector<Parameter> parameters,
                                       std::vector<Clip> clips, std::vector<Layer> layers,
                                       std::vector<std::string> operations)
    : name_(std::move(name)),
      parameters_(std::move(parameters)),
      clips_(std::move(clips)),
      layers_(std::move(layers)),
      operations_(std::move(operations)) {}

int AnimatorController::FindParameter(std::int32_t id) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The result points into clips_, so it is valid only while this controller lives.
const AnimatorController::Clip* AnimatorController::FindClip(std::string_view name) const {
  for (const Clip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

// Clip lengths are above 0, so a result of 0 can only mean that no clip has the name.
float AnimatorController::ClipLength(std::string_view name) const {
  const Clip* clip = FindClip(name);
  return clip ? clip->length : 0.0f;
}

}  // namespace engine
