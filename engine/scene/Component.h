#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/scene/FieldCheck.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class DumpWriter;
class Engine;
struct ComponentType;

// Behaviour attached to a scene object. The engine calls the hooks below at the moments the
// lifecycle defines (docs/engine.md): created once, enabled and disabled as the component and
// its object switch on and off, started once before the first update, then updated.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const { return object_->GetTransform(); }
  Engine& GetEngine() const { return object_->GetEngine(); }

  // The component's own switch.
  bool EnabledSelf() const { return enabledSelf_; }
  void SetEnabled(bool enabled);
  // On when the own switch is on and the object is active in the hierarchy.
  bool IsEnabled() const { return enabledNow_; }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return object_->GetComponentInParent<T>(includeInactive);
  }

  // Starts a timed routine on this component; it runs at once up to its first wait. A routine
  // cannot start on an inactive object: the routine is dropped and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Keeps a subscription for as long as the component stays enabled: the engine disposes all
  // of them as the component stops being enabled (disabled, its object deactivated, or
  // destroyed), right before OnDisabled. Subscribe in OnEnabled and never unsubscribe by hand:
  //   WhileEnabled(door.OnOpened.Subscribe(this, &Alarm::Ring));
  // One made while the component is not enabled ends at once.
  void WhileEnabled(Subscription subscription);

  // Queues this component alone for destruction at the end of the frame.
  void Destroy();

  // The registered type of this component, or nullptr for unregistered helpers.
  const ComponentType* Type() const { return type_; }

  // Lifecycle hooks.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  // Called after the designer fields are applied, before anything runs: report faults in the
  // values (an out-of-range colour, an empty list that must not be) through the check.
  virtual void CheckFields(FieldCheck&) {}

  // Writes what the component holds now (a label's text, a body's velocity) for the --dump of
  // the scene. Types with no state worth reading write nothing.
  virtual void DumpState(DumpWriter&) const {}

 private:
  friend class Object;
  friend class Engine;
  friend class SceneBuilder;

  Object* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabledSelf_ = true;
  bool enabledNow_ = false;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  // What the frame loop calls on this component, and where it sits in those lists.
  std::uint8_t updates_ = 0;
  int updateSlot_[3] = {-1, -1, -1};
  SubscriptionSet whileEnabled_;
};

// A checked handle to a component or object.
template <class T>
  requires std::is_base_of_v<Component, T>
Handle<T> HandleTo(T* component) {
  if (!component) return {};
  return Handle<T>(component->shared_from_this(), component);
}

template <class T>
  requires std::is_base_of_v<Object, T>
Handle<T> HandleTo(T* object) {
  if (!object) return {};
  return Handle<T>(object->shared_from_this(), object);
}

}  // namespace engine
