#include "engine/anim/Animator.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"

namespace engine {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  _controller = std::move(controller);
  applied_ = playback_.SetController(_controller);
  bound_ = false;
}

void Animator::CheckFields(FieldCheck&) {
  // Applied as soon as the file's value is in, so that components which set parameters
  // while the scene comes alive find the controller's parameters already there.
  SetController(_controller);
}

void Animator::DumpState(DumpWriter& out) const {
  const AnimatorController* controller = Controller();
  if (!controller) {
    out.Null("state");
    return;
  }
  out.String("state", CurrentStateName());
  out.Group("bools", [&](DumpWriter& bools) {
    for (const AnimatorController::Parameter& p : controller->Parameters())
      if (p.kind == AnimatorController::ParameterKind::Bool) bools.Bool(p.name, GetBool(p.id));
  });
}

void Animator::OnCreated() {
  if (!applied_) SetController(_controller);
}

void Animator::OnEnabled() {
  playback_.SetEnabled(true);
  system_ = GetEngine().GetSystem<AnimationSystem>();
  if (system_) system_->Add(*this);
}

void Animator::OnDisabled() {
  playback_.SetEnabled(false);
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

void Animator::Step(float dt) {
  // Bound on the first step rather than on creation: by then every component that the
  // object's file lists exists, whatever order they were created in.
  if (!bound_) BindOperations();
  playback_.Update(dt);
}

void Animator::BindOperations() {
  bound_ = true;
  playback_.BindOperations([this](std::string_view name) -> AnimatorPlayback::Operation {
    struct Target {
      Handle<Component> component;
      const OperationInfo* operation;
    };
    std::vector<Target> targets;
    for (const auto& component : GetObject().Components()) {
      const ComponentType* type = component->Type();
      const OperationInfo* operation = type ? type->FindOperation(name) : nullptr;
      if (operation) targets.push_back({HandleTo(component.get()), operation});
    }
    if (targets.empty()) {
      GetEngine().GetLog().Warning(GetObject().Path() + ": Animator: no component here has the operation \"" +
                                   std::string(name) + "\" that clips of the controller \"" + Controller()->Name() +
                                   "\" call");
      return {};
    }
    return [targets = std::move(targets)] {
      for (const Target& t : targets) {
        if (Component* c = t.component.Get()) t.operation->call(*c);
      }
    };
  });
}

}  // namespace engine
