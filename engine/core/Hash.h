#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// 32-bit FNV-1a of a name's bytes, as a signed int. Animator parameters and other named
// ids are addressed by this hash; it is stable across runs and platforms.
constexpr std::int32_t HashName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

}  // namespace engine
