#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

// Plays an animator controller on its object. The animation system advances every enabled
// animator once a frame; clip events call the operation of that name on every component of
// this object that declares one. Switching the component off holds the animation where it is;
// Restart plays it from the start.
class Animator : public Component {
 public:
  static void Describe(Fields<Animator>& f) { f.Field("_controller", &Animator::_controller); }

  // Starts over with another controller (or none).
  void SetController(std::shared_ptr<AnimatorController> controller);
  const AnimatorController* Controller() const { return playback_.Controller(); }

  // Parameters by id, HashName of the name (see AnimatorPlayback).
  void SetBool(std::int32_t id, bool value) { playback_.SetBool(id, value); }
  void SetFloat(std::int32_t id, float value) { playback_.SetFloat(id, value); }
  void SetInteger(std::int32_t id, std::int32_t value) { playback_.SetInteger(id, value); }
  void SetTrigger(std::int32_t id) { playback_.SetTrigger(id); }
  void ResetTrigger(std::int32_t id) { playback_.ResetTrigger(id); }
  bool GetBool(std::int32_t id) const { return playback_.GetBool(id); }
  float GetFloat(std::int32_t id) const { return playback_.GetFloat(id); }
  std::int32_t GetInteger(std::int32_t id) const { return playback_.GetInteger(id); }

  void SetBool(std::string_view name, bool value) { playback_.SetBool(name, value); }
  void SetFloat(std::string_view name, float value) { playback_.SetFloat(name, value); }
  void SetInteger(std::string_view name, std::int32_t value) { playback_.SetInteger(name, value); }
  void SetTrigger(std::string_view name) { playback_.SetTrigger(name); }
  void ResetTrigger(std::string_view name) { playback_.ResetTrigger(name); }
  bool GetBool(std::string_view name) const { return playback_.GetBool(name); }
  float GetFloat(std::string_view name) const { return playback_.GetFloat(name); }

  float CurrentStateLength(int layer = 0) const { return playback_.CurrentStateLength(layer); }
  float NormalizedTime(int layer = 0) const { return playback_.NormalizedTime(layer); }
  std::string_view CurrentStateName(int layer = 0) const { return playback_.CurrentStateName(layer); }
  bool IsInState(std::int32_t stateId, int layer = 0) const { return playback_.IsInState(stateId, layer); }
  bool IsInTransition(int layer = 0) const { return playback_.IsInTransition(layer); }
  AnimatorPose Pose(int layer = 0) const { return playback_.Pose(layer); }
  std::span<const AnimatorController::Clip> Clips() const { return playback_.Clips(); }
  float ClipLength(std::string_view name) const { return playback_.ClipLength(name); }

  // Plays again from the start, as when it came alive: every layer in its default state at its
  // beginning, every parameter at its default. A pooled object shown anew starts its animation
  // over this way.
  void Restart() { playback_.Restart(); }

  // Called by the animation system once a frame while the animator is enabled.
  void Step(float dt);

  void CheckFields(FieldCheck& check) override;
  // "state", the base layer's current state (null without a controller), and "bools", every
  // bool parameter by name in the controller's order.
  void DumpState(DumpWriter& out) const override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void BindOperations();

  std::shared_ptr<AnimatorController> _controller;
  AnimatorPlayback playback_;
  bool applied_ = false;  // _controller is in the playback
  bool bound_ = false;    // the controller's operations are resolved on this object
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
