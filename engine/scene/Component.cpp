/*
 * Passes a component's requests on to its engine, which flips the enabled state and calls the
 * hooks, so component code never changes enabledNow_ itself.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled == enabledSelf_) return;
  GetEngine().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->ActiveInHierarchy() || destroyed_) return {};
  return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (!handle) return;
  GetEngine().Routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

void Component::WhileEnabled(Subscription subscription) {
  // EnableNow sets enabledNow_ before it calls OnEnabled, so subscriptions made inside that hook
  // are kept.
  if (!enabledNow_) {
    subscription.Dispose();
    return;
  }
  whileEnabled_.Add(std::move(subscription));
}

void Component::Destroy() { GetEngine().QueueDestroy(*this); }

}  // namespace engine
