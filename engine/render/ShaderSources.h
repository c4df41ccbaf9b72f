#pragma once
// The renderer's GLSL ES 3.00 programs. All draw instanced: each instance brings its model
// matrix, its colours and its parameters.

namespace engine::shaders {

// Meshes. Parameters: x blend from colour A to colour B, y stripe strength of colour A's look,
// z 1 for a flat colour (0 lit, in the sun's shadows), w stripe width in metres along a world
// axis (on a lit surface, the floor grid's tile size). Then the top colour (alpha 1 when there
// is one), the rim light (alpha its strength), the flash (alpha how far the surface turns to
// it), a fan's far edge (x its opacity, y its width in screen points, z 1 to draw it), the
// floor grid's colour (alpha its strength) and the pattern (x its kind, Material::Pattern; y
// its repeat in metres; z its strength; w 1 when the marks thin a transparent surface out
// rather than shift its colour).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;

// The shadow pass: depth only, seen from the sun.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

// Soft round sprites on a unit quad: particles facing the camera and blob shadows lying on the
// floor. Parameters: x 1 to face the camera, 0 to lie flat.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// Debug lines with a colour per vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::shaders
