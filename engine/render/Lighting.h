#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// The light of a scene: one sun and a soft sky. Lit surfaces get the sky's colour from above,
// the ground's from below and a mix in between, plus the sun on faces turned towards it where
// nothing stands between them and the sun: the sun throws real shadows.
struct Lighting {
  Vec3 sunDirection{0.35f, -1.0f, 0.5f};          // the way the sunlight travels; normalised when used
  // Tuned so that a floor or a box top under a high sun shows close to its own colour, while
  // the sides of walls fall about a third darker: shapes read at a glance from above.
  Color sunColor{0.36f, 0.35f, 0.33f, 1.0f};     // added at full strength on faces facing the sun
  Color skyColor{0.66f, 0.67f, 0.71f, 1.0f};     // ambient on faces turned up
  Color groundColor{0.40f, 0.39f, 0.42f, 1.0f};  // ambient on faces turned down
  // How much of the sun a shadow takes away, 0 to 1; at 0 no shadow map is drawn at all.
  float shadowStrength = 1.0f;
  // Shadows fall within this many metres of the camera, along its view.
  float shadowDistance = 60.0f;
};

}  // namespace engine
