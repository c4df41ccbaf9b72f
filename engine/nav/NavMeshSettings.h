#pragma once

namespace engine {

// How a level's navmesh is baked. Lengths in metres, angles in degrees.
struct NavMeshSettings {
  float agentRadius = 0.5f;   // > 0: the mesh keeps this far from walls
  float agentHeight = 2.0f;   // > 0: lower overhangs block
  float maxClimb = 0.4f;      // >= 0: steps up to this are walkable
  float maxSlope = 45.0f;     // 0..90: steeper floor is not walkable
  float cellSize = 0.0f;      // > 0, or 0 for a third of the agent radius
  float cellHeight = 0.0f;    // > 0, or 0 for half the cell size
};

}  // namespace engine
