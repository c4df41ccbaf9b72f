#pragma once
// What the animation scene tests share: the fixture content and the animation module installed.

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"

namespace animtest {

inline engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.contentDir = SNEAK_TEST_FIXTURES "/content";
  return o;
}

inline void InstallAnimation(engine::Engine& e) {
  engine::RegisterAnimComponents(e.Registry());
  e.AddSystem<engine::AnimationSystem>(e);
}

}  // namespace animtest
