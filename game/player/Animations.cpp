/*
 * Answers questions about clip length by passing them to the animator.
 */
#include "game/player/Animations.h"

#include "engine/anim/Animator.h"

namespace game {

float Animations::GetAnimationTime(const engine::Animator& animator, std::string_view animationName) {
  return animator.ClipLength(animationName);
}

}  // namespace game
