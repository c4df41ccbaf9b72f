#pragma once
// The renderer's GLSL ES 3.00 programs. All draw instanced: each instance brings its model
// matrix, two colours and four parameters.

namespace engine::shaders {

// Meshes. Parameters: x blend from colour A to colour B, y stripe strength of colour A's look,
// z how unlit (0 lit, 1 flat colour), w stripe width in metres along a world axis. Pattern: x
// kind (Material::Pattern), y repeat in metres, z strength, w 1 when the marks thin a
// transparent surface out rather than shift its colour.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;

// Soft round sprites on a unit quad: particles facing the camera and blob shadows lying on the
// floor. Parameters: x 1 to face the camera, 0 to lie flat.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// Debug lines with a colour per vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::shaders
