/*
 * Decides what happens when a guard's attack lands. OnCreated stores handles to the guard above
 * this object and the animator beside it; Capture, called by the clip event, then asks
 * CaptureCounts whether the blow holds, tells a hero from a prisoner by component, and passes the
 * result to the game state or to the guard's states. CheckFields tests the clip timing that this
 * relies on, working from the controller's data.
 */
#include "game/enemies/EnemyAnimations.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelOutcome.h"
#include "game/level/Prisoner.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

// The moment of the first Capture event of any clip, seconds from the clip's start; negative
// when no clip calls Capture.
float CaptureTime(const engine::AnimatorController& controller) {
  // Clip events hold their operation as an index into this list, so the name is turned into an
  // index once and then compared as a number.
  const auto& operations = controller.Operations();
  const auto capture = std::find(operations.begin(), operations.end(), "Capture");
  if (capture == operations.end()) return -1.0f;
  const int index = static_cast<int>(capture - operations.begin());
  // First means clip order, not the earliest moment: with Capture at 0.8 s in the first clip and
  // 0.3 s in the second, the result is 0.8.
  for (const auto& clip : controller.Clips())
    for (const auto& event : clip.events)
      if (event.operation == index) return event.time;
  return -1.0f;
}

std::string Seconds(float seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}

}  // namespace

void EnemyAnimations::OnCreated() {
  _enemy = engine::HandleTo(GetComponentInParent<Enemy>(true));
  _animator = engine::HandleTo(GetComponent<engine::Animator>());
}

// An attack lasts as long as the state the guard attacked from, the run of its chase: the blow
// must come before that ends, or the guard turns away with its kick half done.
void EnemyAnimations::CheckFields(engine::FieldCheck& check) {
  // A template checked alone has no guard above it yet, so a missing Enemy counts only once the
  // model is placed.
  if (!check.TemplateAlone() && !GetComponentInParent<Enemy>(true))
    check.Fail("_enemy", "must sit on a guard's model, under its Enemy");
  const engine::Animator* animator = GetComponent<engine::Animator>();
  const engine::AnimatorController* controller = animator ? animator->Controller() : nullptr;
  if (!controller) {
    check.Fail("_animator", "needs an Animator with a controller on its own object");
    return;
  }
  const float capture = CaptureTime(*controller);
  const float run = controller->ClipLength("Run");
  if (capture < 0.0f) {
    // Equal lengths fail too: a Run of 0.5 s with Capture at 0.5 s is reported, one of 0.8 s
    // passes.
    check.Fail("_animator", "the controller \"" + controller->Name() + "\" has no clip that calls Capture");
  } else if (!(run > capture)) {
    check.Fail("_animator", "the controller \"" + controller->Name() + "\": its Run clip (" + Seconds(run) +
                                ") must last longer than the moment of its Capture event (" + Seconds(capture) +
                                "), or the attack ends before the blow lands");
  }
}

void EnemyAnimations::Capture() {
  Enemy* enemy = _enemy.Get();
  engine::Object* target = enemy ? enemy->GetTargetToAttack() : nullptr;
  if (enemy && target && CaptureCounts(*enemy)) {
    // PlayerDisguise is what marks the target as the hero; a target with neither component is left
    // alone.
    if (target->GetComponent<PlayerDisguise>()) {
      TraceCapture(*enemy, *target);
      GameManager::ChangeGameState(GameState::GameOver);
      if (_soundManager) _soundManager->PlaySound(_kickSound);
    } else if (Prisoner* prisoner = target->GetComponent<Prisoner>()) {
      TraceCapture(*enemy, *target);
      prisoner->LockPrisoner();
      // Leaving the attack state here also makes CaptureCounts refuse a further Capture event from
      // the same attack.
      enemy->ChangeState(enemy->PatrollingState());
      if (_soundManager) _soundManager->PlaySound(_kickSound);
    }
  }
  // Reached on refused blows as well. EnemyAttackState sets this flag and its exit leaves it set,
  // so the swing is ended here.
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(Animations::Attack, false);
}

void EnemyAnimations::TraceCapture(const Enemy& enemy, const engine::Object& target) const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("capture", {{"object", enemy.GetObject().Name()}, {"target", target.Name()}});
}

bool EnemyAnimations::CaptureCounts(const Enemy& enemy) const {
  // The null test matters: with no current state and no attack state made, the two pointers would
  // compare equal.
  return !enemy.IsDead() && enemy.CurrentState() && enemy.CurrentState() == enemy.AttackState() &&
         LevelOutcome::IsPlaying();
}

}  // namespace game
