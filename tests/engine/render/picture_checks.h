#pragma once
// Worked colours for pictures the renderer draws off screen, and the check that a pixel shows
// one: lit surfaces, see-through ones over what lies below, within the rounding of lighting and
// blending.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Color.h"

namespace engine::testing {

using Rgba = std::array<std::uint8_t, 4>;

// Lighting and blending round; channels may be this far from the worked value.
constexpr int kTolerance = 12;

// A surface of a colour under a grey light of this strength.
inline Rgba Shade(Color albedo, float light) {
  auto channel = [light](float v) { return static_cast<std::uint8_t>(std::min(v * light, 1.0f) * 255.0f + 0.5f); };
  return {channel(albedo.r), channel(albedo.g), channel(albedo.b), 255};
}

// A see-through colour over a pixel, by its alpha.
inline Rgba Over(Rgba below, Color top) {
  auto channel = [&](int c, float v) {
    return static_cast<std::uint8_t>(below[static_cast<std::size_t>(c)] * (1.0f - top.a) + v * 255.0f * top.a + 0.5f);
  };
  return {channel(0, top.r), channel(1, top.g), channel(2, top.b), 255};
}

inline void ExpectNear(Rgba actual, Rgba expected, const char* what, int tolerance = kTolerance) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", channel " << c;
  EXPECT_EQ(actual[3], 255) << what << ": the picture must be opaque";
}

}  // namespace engine::testing
