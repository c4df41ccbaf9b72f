#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// Which frame-loop calls a component type overrides, so that the loop visits only those.
enum UpdateKind : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

template <class T>
constexpr std::uint8_t UpdatesOf() {
  std::uint8_t u = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) u |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) u |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) u |= kLateUpdate;
  return u;
}

}  // namespace engine
