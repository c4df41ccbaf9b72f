#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Hash.h"

namespace engine {

// One animator's run through a controller: its parameter values and, per layer, the state
// it plays, how far into it, and the crossfade from the state before.
//
// Each Update, layer by layer, advances the current state, calls the operations of the clip
// events it passed, and then takes at most one transition (any-state transitions before the
// current state's own, each list in file order); a state entered starts at its beginning on
// the next Update. An event fires once per pass of its clip:
// again on each loop, each mark once and in time order when one step passes several. Only
// the current state fires events; the state a crossfade leaves is shown but silent.
class AnimatorPlayback {
 public:
  using Operation = std::function<void()>;
  // Turns an operation name into what its clip events call; an empty result leaves those
  // events silent.
  using OperationResolver = std::function<Operation(std::string_view name)>;

  AnimatorPlayback() = default;
  explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

  // Starts over with another controller (or none) and forgets the bound operations. Refused,
  // returning false, while an event is being delivered.
  bool SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // Resolves each operation of the controller's clip events once, so that playing never
  // looks a name up. Refused, returning false, while an event is being delivered.
  bool BindOperations(const OperationResolver& resolve);

  // Parameters by id, HashName of the name. An id the controller lacks, or a parameter of
  // another kind, is left alone and reads as false or 0. GetBool also tells a pending trigger.
  void SetBool(std::int32_t id, bool value);
  void SetFloat(std::int32_t id, float value);
  void SetInteger(std::int32_t id, std::int32_t value);
  void SetTrigger(std::int32_t id);
  void ResetTrigger(std::int32_t id);
  bool GetBool(std::int32_t id) const;
  float GetFloat(std::int32_t id) const;
  std::int32_t GetInteger(std::int32_t id) const;
  bool HasParameter(std::int32_t id) const;

  // The same by name, for tools and tests; game code keeps the ids.
  void SetBool(std::string_view name, bool value) { SetBool(HashName(name), value); }
  void SetFloat(std::string_view name, float value) { SetFloat(HashName(name), value); }
  void SetInteger(std::string_view name, std::int32_t value) { SetInteger(HashName(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(HashName(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(HashName(name)); }
  bool GetBool(std::string_view name) const { return GetBool(HashName(name)); }
  float GetFloat(std::string_view name) const { return GetFloat(HashName(name)); }
  std::int32_t GetInteger(std::string_view name) const { return GetInteger(HashName(name)); }

  // A disabled animator holds its pose, parameters and state; Update does nothing.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Every layer back to its default state, every parameter to its default.
  void Restart();

  // Advances by dt seconds; negative or non-finite steps count as 0.
  void Update(float dt);

  // Layer queries; 0 is the base layer. A layer the controller lacks reads as empty.
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // Seconds one pass of the current state takes at its present speed: its clip's length, or
  // the blend of its clips' lengths, divided by the magnitude of its speed. A state standing
  // at speed 0 reports its clips' length.
  float CurrentStateLength(int layer = 0) const;
  // Passes through the current state so far: 0.5 halfway through the first, 2.25 a quarter
  // into the third loop. A clip that plays once stops at its end but keeps counting.
  float NormalizedTime(int layer = 0) const;
  std::string_view CurrentStateName(int layer = 0) const;
  bool IsInState(std::int32_t stateId, int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  AnimatorPose Pose(int layer = 0) const;

  // The controller's clips in file order, and the length of the first of a name (0 if none).
  std::span<const AnimatorController::Clip> Clips() const;
  float ClipLength(std::string_view name) const;

 private:
  using State = AnimatorController::State;
  using Layer = AnimatorController::Layer;
  using Transition = AnimatorController::Transition;
  using Condition = AnimatorController::Condition;


  struct Value {
    bool b = false;  // bools and triggers
    float f = 0.0f;
    std::int32_t i = 0;
  };

  struct Playing {
    int state = -1;
    double time = 0.0;      // normalised
    double lastTime = 0.0;  // before the last advance
    bool started = false;   // advanced at least once
  };

  struct LayerPlayback {
    Playing current;
    Playing previous;  // state -1 when no crossfade is running
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
  };

  // The at most two motions of a state that a 1D blend mixes.
  struct Blend {
    int first = 0;
    int second = -1;
    float secondWeight = 0.0f;
  };

  Value* Find(std::int32_t id, AnimatorController::ParameterKind kind);
  const Value* Find(std::int32_t id, AnimatorController::ParameterKind kind) const;

  const Transition* ChooseTransition(const Layer& layer, const Playing& playing) const;
  bool Holds(const Transition& transition, const State& from, const Playing& playing) const;
  bool Holds(const Condition& condition) const;
  void Take(const Transition& transition, LayerPlayback& layer);
  bool Advance(const State& state, Playing& playing, float dt, bool fireEvents);
  bool FireEvents(const State& state, const Blend& blend, double from, double to);

  Blend BlendOf(const State& state) const;
  float MotionLength(const State& state, const Blend& blend) const;
  float Speed(const State& state) const;
  void AddSamples(const State& state, const Playing& playing, float weight, AnimatorPose& pose) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerPlayback> layers_;
  std::vector<Operation> operations_;
  bool enabled_ = true;
  bool delivering_ = false;      // inside an event's operation
  std::uint32_t generation_ = 0;  // bumped by Restart, which ends the Update under way
};

}  // namespace engine
