/*
 * Advances the state machine of each controller layer, fires clip events and crossfades, and
 * reports the result as weighted pose samples. Update drives it: Advance moves a state's time and
 * hands the interval it covered to FireEvents, then ChooseTransition tests the transitions and
 * Take switches state. Times are counted in passes of the clip, not in seconds, so a state keeps
 * its phase while a blend changes its length. Event operations run in the middle of Update and may
 * call back in, so delivering_ and generation_ guard the data that Update still holds references
 * to.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Kind = AnimatorController::ParameterKind;
using Mode = AnimatorController::Condition::Mode;

// Where a state's first step starts from, just before its start, so that marks and exit
// times at 0 count as passed by that step.
constexpr double kBeforeStart = -1e-9;
// One step fires the events of at most this many passes of a looping clip; a longer step
// (a hitch, or an absurd speed) drops the older passes rather than calling one operation
// hundreds of times.
constexpr double kMaxEventPasses = 4.0;
// Times are folded back past this many passes, to keep the fraction of a pass precise.
constexpr double kFoldAt = 1e9;
// At or below this magnitude CurrentStateLength leaves the length undivided, which avoids dividing
// by 0 or reporting enormous lengths.
constexpr float kStandingSpeed = 1e-6f;

// Rounding down rather than towards zero keeps the result from going negative when a loop plays
// backwards: -0.25 gives 0.75.
double Fraction(double time) { return time - std::floor(time); }

}  // namespace

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

bool AnimatorPlayback::SetController(std::shared_ptr<const AnimatorController> controller) {
  // The operation being called is stored in operations_, and replacing that list now would destroy
  // it in the middle of its call.
  if (delivering_) return false;
  controller_ = std::move(controller);
  operations_.assign(controller_ ? controller_->Operations().size() : 0, Operation{});
  layers_.assign(controller_ ? controller_->Layers().size() : 0, LayerPlayback{});
  values_.assign(controller_ ? controller_->Parameters().size() : 0, Value{});
  // Restart indexes values_ and layers_ by the controller's own lists, so all of them must have
  // their new sizes first.
  Restart();
  return true;
}

bool AnimatorPlayback::BindOperations(const OperationResolver& resolve) {
  // Without a controller there is nothing to resolve, which counts as success unless an event is
  // being delivered.
  if (delivering_ || !controller_) return !delivering_;
  const auto& names = controller_->Operations();
  for (std::size_t i = 0; i < names.size(); ++i) operations_[i] = resolve ? resolve(names[i]) : Operation{};
  return true;
}

// May be called from an event's operation: the entries are overwritten in place, so references
// held by Update stay valid, and the new generation tells it to stop. Bound operations and the
// enabled flag are kept.
void AnimatorPlayback::Restart() {
  ++generation_;
  if (!controller_) return;
  const auto& parameters = controller_->Parameters();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    values_[i] = Value{parameters[i].defaultBool, parameters[i].defaultFloat, parameters[i].defaultInt};
  }
  const auto& layers = controller_->Layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    layers_[i] = LayerPlayback{};
    layers_[i].current.state = layers[i].defaultState;
    layers_[i].current.lastTime = kBeforeStart;
  }
}

AnimatorPlayback::Value* AnimatorPlayback::Find(std::int32_t id, Kind kind) {
  // Casting const away is legitimate because this overload runs on a non-const object; both share
  // one lookup.
  return const_cast<Value*>(std::as_const(*this).Find(id, kind));
}

const AnimatorPlayback::Value* AnimatorPlayback::Find(std::int32_t id, Kind kind) const {
  if (!controller_) return nullptr;
  const int index = controller_->FindParameter(id);
  if (index < 0 || controller_->Parameters()[static_cast<std::size_t>(index)].kind != kind) return nullptr;
  // values_ runs parallel to the controller's Parameters(), so one index serves both.
  return &values_[static_cast<std::size_t>(index)];
}

void AnimatorPlayback::SetBool(std::int32_t id, bool value) {
  if (Value* v = Find(id, Kind::Bool)) v->b = value;
}

void AnimatorPlayback::SetFloat(std::int32_t id, float value) {
  if (Value* v = Find(id, Kind::Float)) v->f = value;
}

void AnimatorPlayback::SetInteger(std::int32_t id, std::int32_t value) {
  if (Value* v = Find(id, Kind::Int)) v->i = value;
}

void AnimatorPlayback::SetTrigger(std::int32_t id) {
  if (Value* v = Find(id, Kind::Trigger)) v->b = true;
}

void AnimatorPlayback::ResetTrigger(std::int32_t id) {
  if (Value* v = Find(id, Kind::Trigger)) v->b = false;
}

bool AnimatorPlayback::GetBool(std::int32_t id) const {
  const Value* v = Find(id, Kind::Bool);
  if (!v) v = Find(id, Kind::Trigger);
  return v && v->b;
}

float AnimatorPlayback::GetFloat(std::int32_t id) const {
  const Value* v = Find(id, Kind::Float);
  return v ? v->f : 0.0f;
}

std::int32_t AnimatorPlayback::GetInteger(std::int32_t id) const {
  const Value* v = Find(id, Kind::Int);
  return v ? v->i : 0;
}

bool AnimatorPlayback::HasParameter(std::int32_t id) const {
  return controller_ && controller_->FindParameter(id) >= 0;
}

void AnimatorPlayback::Update(float dt) {
  if (!enabled_ || !controller_) return;
  // Written as a negation so that NaN is caught too. A step of 0 still goes through the loop
  // below, so transitions are tested even when no time passes.
  if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  // Keeps the controller alive until the call returns, since the layer and state references below
  // point into it.
  const auto keepAlive = controller_;
  const std::uint32_t generation = generation_;
  const auto& layers = controller_->Layers();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const AnimatorController::Layer& layer = layers[i];
    LayerPlayback& playback = layers_[i];
    const auto& current = layer.states[static_cast<std::size_t>(playback.current.state)];
    // An operation that disabled or restarted the playback ends the whole step: this layer takes
    // no transition and later layers don't advance. Otherwise a freshly restarted state would be
    // moved on by the old step.
    if (!Advance(current, playback.current, dt, true) || generation != generation_) return;
    if (playback.previous.state >= 0) {
      Advance(layer.states[static_cast<std::size_t>(playback.previous.state)], playback.previous, dt, false);
      playback.fadeElapsed += dt;
      // Take runs after this point, so a fade starts counting on the following Update: with a
      // duration of 0.25 and steps of 0.125 it ends on the second one.
      if (playback.fadeElapsed >= playback.fadeDuration) playback.previous.state = -1;
    }
    if (const AnimatorController::Transition* transition = ChooseTransition(layer, playback.current)) {
      Take(*transition, playback);
    }
  }
}

// The first transition that holds wins, so the order within each list is its priority. Call it
// after Advance, because exit times are tested against the interval just covered.
const AnimatorController::Transition* AnimatorPlayback::ChooseTransition(const Layer& layer,
                                                                         const Playing& playing) const {
  const AnimatorController::State& from = layer.states[static_cast<std::size_t>(playing.state)];
  for (const Transition& t : layer.anyState) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target on every Update.
    if (t.target == playing.state && !t.toSelf) continue;
    if (Holds(t, from, playing)) return &t;
  }
  for (const Transition& t : from.transitions) {
    if (Holds(t, from, playing)) return &t;
  }
  return nullptr;
}

bool AnimatorPlayback::Holds(const Transition& transition, const State& from,
                             const Playing& playing) const {
  if (transition.hasExitTime) {
    const double exit = transition.exitTime;
    if (!from.loop || exit >= 1.0) {
      // Here the exit time is a threshold, not a moment: once reached, the transition may be taken
      // on any later Update when its conditions come true.
      if (playing.time < exit) return false;
    } else {
      // A looping state offers an exit time below 1 once per loop, as the time passes it.
      const double pass = std::floor(playing.time - exit);
      // With exit 0.75, a step from 1.6 to 1.8 gives pass 1 and the mark 1.75, which lies past
      // 1.6, so it holds. The next step, from 1.8 to 1.9, finds the same mark already behind it. A
      // negative pass means that the first mark is still ahead.
      if (pass < 0.0 || exit + pass <= playing.lastTime) return false;
    }
  }
  // An empty list counts as true, so a transition without conditions depends on its exit time
  // alone, or holds at once if it has none.
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const Condition& c) { return Holds(c); });
}

bool AnimatorPlayback::Holds(const Condition& condition) const {
  const Value& v = values_[static_cast<std::size_t>(condition.parameter)];
  // Greater and Less serve both number kinds, and the parameter's kind picks which value and
  // threshold are compared.
  const bool isInt = controller_->Parameters()[static_cast<std::size_t>(condition.parameter)].kind == Kind::Int;
  switch (condition.mode) {
    case Mode::IsTrue:
    case Mode::Triggered: return v.b;
    case Mode::IsFalse: return !v.b;
    case Mode::Greater: return isInt ? v.i > condition.intThreshold : v.f > condition.threshold;
    case Mode::Less: return isInt ? v.i < condition.intThreshold : v.f < condition.threshold;
    case Mode::Equals: return v.i == condition.intThreshold;
    case Mode::NotEquals: return v.i != condition.intThreshold;
  }
  return false;
}

void AnimatorPlayback::Take(const Transition& transition, LayerPlayback& layer) {
  // Only the triggers of the transition taken are used up; those tested by others stay pending.
  // Layers run in order, so a trigger used here is already down when later layers test theirs in
  // the same Update.
  for (const Condition& c : transition.conditions) {
    if (c.mode == Mode::Triggered) values_[static_cast<std::size_t>(c.parameter)].b = false;
  }
  // A duration of 0 leaves the previous state at -1, so no fade runs and Pose never divides by it.
  // A transition taken during a fade replaces the older outgoing state with the current one.
  layer.previous = transition.duration > 0.0f ? layer.current : Playing{};
  layer.fadeElapsed = 0.0f;
  layer.fadeDuration = transition.duration;
  layer.current = Playing{};
  layer.current.state = transition.target;
  layer.current.lastTime = kBeforeStart;
}

bool AnimatorPlayback::Advance(const State& state, Playing& playing, float dt, bool fireEvents) {
  const Blend blend = BlendOf(state);
  // The stored time starts at 0, but the first interval begins just below it, so an event at 0
  // fires even when that first step is 0 long.
  const double from = playing.started ? playing.time : kBeforeStart;
  // Converts seconds to passes: 0.5 s at speed 2 through a 4 s clip is 0.25 of a pass. A negative
  // speed gives a backward step.
  double step = static_cast<double>(dt) * Speed(state) / MotionLength(state, blend);
  step = std::clamp(step, -kFoldAt, kFoldAt);
  double to = playing.time + step;
  // The upper bound is not 1, so time goes on counting after the clip's end and exit times above 1
  // can still be reached. Backward play stops at 0.
  if (!state.loop) to = std::clamp(to, 0.0, kFoldAt);
  playing.lastTime = from;
  playing.time = to;
  playing.started = true;
  if (state.loop && std::fabs(to) > kFoldAt) {
    const double whole = std::floor(to);
    playing.time -= whole;
    // Both ends move by the same whole number, so the interval that exit times are tested against
    // keeps its length and phase. FireEvents still gets the unfolded values.
    playing.lastTime -= whole;
  }
  return !fireEvents || FireEvents(state, blend, from, to);
}

bool AnimatorPlayback::FireEvents(const State& state, const Blend& blend, double from, double to) {
  // Time that stands still or runs backwards passes no events.
  if (!(to > from)) return true;
  // Of a blend, the clip weighing most speaks, so that a walk-run mix steps once per stride.
  const bool second = blend.second >= 0 && blend.secondWeight > 0.5f;
  // At exactly equal weights the first motion speaks.
  const int motion = second ? blend.second : blend.first;
  const AnimatorController::Clip& clip =
      controller_->Clips()[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(motion)].clip)];
  if (clip.events.empty()) return true;

  double firstPass = 0.0;
  double lastPass = 0.0;
  if (state.loop) {
    lastPass = std::floor(to);
    // A step from 1.9 to 7.2 would touch passes 1 to 7; the limit leaves 4 to 7. The floor of 0
    // keeps backward-played time below the start silent. A clip that doesn't loop has only pass 0,
    // so its events aren't repeated.
    firstPass = std::max({0.0, std::floor(from), lastPass - kMaxEventPasses + 1.0});
  }
  const std::uint32_t generation = generation_;
  for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
    for (const AnimatorController::ClipEvent& event : clip.events) {
      // An event's place is a fraction of its own clip, whatever the blended length: 0.5 s into a
      // 2 s clip is 0.25, or 3.25 in pass 3.
      const double at = pass + static_cast<double>(event.time) / clip.length;
      // The interval excludes its start and includes its end, so a mark exactly where one step
      // ends fires in that step and not again in the next.
      if (at <= from || at > to) continue;
      const Operation& operation = operations_[static_cast<std::size_t>(event.operation)];
      if (!operation) continue;
      // While this is set, SetController and BindOperations refuse, as either would overwrite the
      // function being run.
      delivering_ = true;
      operation();
      delivering_ = false;
      // The operation may have disabled or restarted this playback, and the remaining marks belong
      // to the run it ended.
      if (!enabled_ || generation != generation_) return false;
    }
  }
  return true;
}

// Picks the two motions whose thresholds enclose the parameter. A plain clip, or a value at or
// below the first threshold, gives the first motion alone.
AnimatorPlayback::Blend AnimatorPlayback::BlendOf(const State& state) const {
  Blend blend;
  if (state.blendParameter < 0 || state.motions.size() < 2) return blend;
  const float x = values_[static_cast<std::size_t>(state.blendParameter)].f;
  const auto& motions = state.motions;
  // NaN compares false everywhere and lands on the first motion.
  if (!(x > motions.front().threshold)) return blend;
  // Returning here also guarantees that the search below stops before the end of the list.
  if (x >= motions.back().threshold) {
    blend.first = static_cast<int>(motions.size()) - 1;
    return blend;
  }
  std::size_t i = 0;
  while (x >= motions[i + 1].threshold) ++i;
  blend.first = static_cast<int>(i);
  blend.second = static_cast<int>(i + 1);
  // With thresholds 0, 2 and 6 and a value of 3, motions 1 and 2 mix with a second weight of 0.25.
  // The search stops only where the next threshold is above the value, so the divisor is positive
  // even if thresholds repeat.
  blend.secondWeight = (x - motions[i].threshold) / (motions[i + 1].threshold - motions[i].threshold);
  return blend;
}

float AnimatorPlayback::MotionLength(const State& state, const Blend& blend) const {
  const auto length = [&](int motion) {
    return controller_->Clips()[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(motion)].clip)].length;
  };
  if (blend.second < 0) return length(blend.first);
  return length(blend.first) * (1.0f - blend.secondWeight) + length(blend.second) * blend.secondWeight;
}

float AnimatorPlayback::Speed(const State& state) const {
  float speed = state.speed;
  if (state.speedParameter >= 0) speed *= values_[static_cast<std::size_t>(state.speedParameter)].f;
  // An infinite or NaN speed parameter makes the state stand still instead of spoiling its stored
  // time.
  return std::isfinite(speed) ? speed : 0.0f;
}

float AnimatorPlayback::CurrentStateLength(int layer) const {
  // Without a controller layers_ is empty, so this check also covers the controller_ access below;
  // the other layer queries rely on the same.
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  const auto& state = controller_->Layers()[static_cast<std::size_t>(layer)]
                          .states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].current.state)];
  const float length = MotionLength(state, BlendOf(state));
  const float speed = std::fabs(Speed(state));
  // A 2 s clip at speed -0.5 reports 4 s, since direction doesn't matter.
  return speed > kStandingSpeed ? length / speed : length;
}

float AnimatorPlayback::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  return static_cast<float>(layers_[static_cast<std::size_t>(layer)].current.time);
}

// The view points into the controller's state, so it must not outlive that controller.
std::string_view AnimatorPlayback::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  return controller_->Layers()[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].current.state)]
      .name;
}

bool AnimatorPlayback::IsInState(std::int32_t stateId, int layer) const {
  if (layer < 0 || layer >= LayerCount()) return false;
  return controller_->Layers()[static_cast<std::size_t>(layer)]
             .states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].current.state)]
             .id == stateId;
}

bool AnimatorPlayback::IsInTransition(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return false;
  // A transition of duration 0 never shows up here, because Take keeps no previous state for it.
  return layers_[static_cast<std::size_t>(layer)].previous.state >= 0;
}

AnimatorPose AnimatorPlayback::Pose(int layer) const {
  AnimatorPose pose;
  if (layer < 0 || layer >= LayerCount()) return pose;
  const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
  const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
  const auto& current = states[static_cast<std::size_t>(playback.current.state)];
  pose.state = current.name;
  pose.tag = current.tag;
  pose.normalizedTime = static_cast<float>(playback.current.time);
  if (playback.previous.state >= 0) {
    // At 0.1 s into a 0.4 s fade this is 0.25, so the old state weighs 0.75 and the new one 0.25.
    pose.transition = std::clamp(playback.fadeElapsed / playback.fadeDuration, 0.0f, 1.0f);
    AddSamples(states[static_cast<std::size_t>(playback.previous.state)], playback.previous,
               1.0f - pose.transition, pose);
  }
  AddSamples(current, playback.current, pose.transition, pose);
  return pose;
}

void AnimatorPlayback::AddSamples(const State& state, const Playing& playing, float weight,
                                  AnimatorPose& pose) const {
  const Blend blend = BlendOf(state);
  // A loop wraps around, while a clip that plays once holds its last moment although its time
  // counts on past 1.
  const auto phase = static_cast<float>(state.loop ? Fraction(playing.time) : std::clamp(playing.time, 0.0, 1.0));
  const auto add = [&](int motion, float w) {
    // Motions without weight take up no slot, and samples beyond the pose's fixed capacity are
    // dropped.
    if (w <= 0.0f || pose.sampleCount >= AnimatorPose::kMaxSamples) return;
    const auto& clip =
        controller_->Clips()[static_cast<std::size_t>(state.motions[static_cast<std::size_t>(motion)].clip)];
    pose.samples[static_cast<std::size_t>(pose.sampleCount++)] = {clip.pose, clip.poseId, phase, w};
  };
  if (blend.second < 0) {
    add(blend.first, weight);
    return;
  }
  // The two shares add up to the state's weight: 0.75 with a second weight of 0.25 splits into
  // 0.5625 and 0.1875.
  add(blend.first, weight * (1.0f - blend.secondWeight));
  add(blend.second, weight * blend.secondWeight);
}

// The span refers to the controller's own list and is valid only as long as that controller.
std::span<const AnimatorController::Clip> AnimatorPlayback::Clips() const {
  if (!controller_) return {};
  return controller_->Clips();
}

float AnimatorPlayback::ClipLength(std::string_view name) const {
  return controller_ ? controller_->ClipLength(name) : 0.0f;
}

}  // namespace engine
