#pragma once

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/Component.h"

namespace engine {

// The level's navigation settings; the level's navmesh is baked from its static solid
// colliders when the level loads: those on the floor layers are walked on where they face up,
// those on the obstacle layers only block. One per scene at most.
class NavMeshSurface final : public Component {
 public:
  static void Describe(Fields<NavMeshSurface>& f);
  void CheckFields(FieldCheck& check) override;

  NavMeshSettings Settings() const;
  LayerMask FloorLayers() const { return _floorLayers; }
  LayerMask ObstacleLayers() const { return _obstacleLayers; }
  // How many agents the level's crowd walks at once.
  int MaxAgents() const { return _maxAgents; }
  static constexpr int kMostAgents = 4096;

 private:
  float _agentRadius = 0.5f;  // metres
  float _agentHeight = 2.0f;  // metres
  float _maxClimb = 0.4f;     // metres
  float _maxSlope = 45.0f;    // degrees
  float _cellSize = 0.0f;     // metres; 0 for a third of the agent radius
  LayerMask _floorLayers{1u};
  LayerMask _obstacleLayers{};
  int _maxAgents = NavCrowd::kDefaultCapacity;  // 1..kMostAgents
};

}  // namespace engine
