#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// The light of a scene: one sun and a soft sky. Lit surfaces get the sky's colour from above,
// the ground's from below and a mix in between, plus the sun on faces turned towards it.
struct Lighting {
  Vec3 sunDirection{0.35f, -1.0f, 0.5f};          // the way the sunlight travels; normalised when used
  Color sunColor{0.42f, 0.40f, 0.37f, 1.0f};     // added at full strength on faces facing the sun
  Color skyColor{0.72f, 0.74f, 0.80f, 1.0f};     // ambient on faces turned up
  Color groundColor{0.46f, 0.44f, 0.46f, 1.0f};  // ambient on faces turned down
};

}  // namespace engine
