#pragma once
// The built-in shapes, centred on their local origin, in the sizes designers expect: a unit
// box, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across standing on +Y,
// a 10 x 10 floor plane facing up and a unit quad facing -Z.

#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

Mesh MakeBox();
Mesh MakeSphere(int segments = 24, int rings = 12);
Mesh MakeCapsule(int segments = 24, int capRings = 6);
Mesh MakeCylinder(int segments = 24);
Mesh MakePlane();
Mesh MakeQuad();

// The built-in shape of that name ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"),
// or nothing for any other name.
std::optional<Mesh> MakePrimitive(std::string_view name);

}  // namespace engine
