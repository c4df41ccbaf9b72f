/*
 * Keeps lists of animators and camera shakers it does not own and drives them through the frame
 * hooks. Shake offsets come off in BeginFrame and go on in AfterLateUpdate, while AnimationStep
 * advances the animators. Removing an animator during that step only blanks its slot, and the list
 * is compacted once the loop is done.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/CameraShaker.h"
#include "engine/anim/ControllerReader.h"
#include "engine/anim/PoseLimb.h"
#include "engine/anim/PoseRig.h"
#include "engine/anim/Squash.h"
#include "engine/anim/StateTransform.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// "Hero" becomes animators/Hero.json, while "a/b" and ".." throw before any file is looked up.
std::shared_ptr<AnimatorController> LoadController(std::string_view name, Assets& assets) {
  // A name is a file of the animators folder, never a path out of it.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
    throw LoadError("animator controller \"" + std::string(name) +
                    "\": a controller is named by its file in animators/, without folders");
  }
  const std::string file = "animators/" + std::string(name) + ".json";
  if (!assets.Exists(file)) return nullptr;
  ControllerLoad load = ControllerReader::Read(assets.ReadText(file), assets.PathOf(file).string());
  if (!load) throw LoadError(load.error);
  return load.controller;
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) {
  engine.GetAssets().AddLoader<AnimatorController>("animator controller", &LoadController);
}

// While stepping, blanks the slot instead of erasing it: if A removes B from [A, B, C] during its
// step, C stays at index 2 and still gets its turn. Erasing would shift C to index 1 and let the
// loop, whose count is still 3, read past the end. An item not in the list is ignored.
template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T& item, bool stepping, bool& holes) {
  const auto it = std::find(list.begin(), list.end(), &item);
  if (it == list.end()) return;
  if (stepping) {
    *it = nullptr;
    holes = true;
  } else {
    list.erase(it);
  }
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list, bool& holes) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  holes = false;
}

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) { Erase(animators_, animator, stepping_, holes_); }

void AnimationSystem::Add(CameraShaker& shaker) {
  if (std::find(shakers_.begin(), shakers_.end(), &shaker) == shakers_.end()) shakers_.push_back(&shaker);
}

void AnimationSystem::Remove(CameraShaker& shaker) {
  // Shakers are never signed off from inside a step of their own, only by their components.
  shakers_.erase(std::remove(shakers_.begin(), shakers_.end(), &shaker), shakers_.end());
}

int AnimationSystem::AnimatorCount() const {
  // Slots blanked during a step are null and do not count.
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a; }));
}

void AnimationSystem::BeginFrame() {
  for (CameraShaker* shaker : shakers_) shaker->RemoveOffset();
}

void AnimationSystem::AnimationStep(float dt) {
  stepping_ = true;
  // The count is fixed up front, so an animator added during the step waits for the next one.
  // Indexing also survives the reallocation push_back may cause, which iterators would not.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Animator* animator = animators_[i]) animator->Step(dt);
  }
  stepping_ = false;
  if (holes_) Compact(animators_, holes_);
}

void AnimationSystem::AfterLateUpdate() {
  for (CameraShaker* shaker : shakers_) shaker->ApplyOffset();
}

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Add<Animator>("Animator");
  registry.Add<CameraShaker>("CameraShaker");
  registry.Add<StateTransform>("StateTransform");
  registry.Add<Squash>("Squash");
  registry.Add<PoseRig>("PoseRig");
  registry.Add<PoseLimb>("PoseLimb");
}

}  // namespace engine
