/*
 * Ties the surface's fields to their serialized names, reports values out of range, and packs the
 * agent and cell fields into the struct that the bake takes. The layers and the agent limit stay
 * out of that struct; Navigation reads them through their own getters when it gathers colliders
 * and sizes the crowd.
 */
#include "engine/nav/NavMeshSurface.h"

#include <string>

namespace engine {

void NavMeshSurface::Describe(Fields<NavMeshSurface>& f) {
  f.Field("_agentRadius", &NavMeshSurface::_agentRadius)
      .Field("_agentHeight", &NavMeshSurface::_agentHeight)
      .Field("_maxClimb", &NavMeshSurface::_maxClimb)
      .Field("_maxSlope", &NavMeshSurface::_maxSlope)
      .Field("_cellSize", &NavMeshSurface::_cellSize)
      .Field("_floorLayers", &NavMeshSurface::_floorLayers)
      .Field("_obstacleLayers", &NavMeshSurface::_obstacleLayers)
      .Field("_maxAgents", &NavMeshSurface::_maxAgents);
}

void NavMeshSurface::CheckFields(FieldCheck& check) {
  // Negated comparisons catch NaN as well: it fails every comparison, so a plain _agentRadius <= 0
  // test would let it through.
  if (!(_agentRadius > 0.0f)) check.Fail("_agentRadius", "must be above 0");
  if (!(_agentHeight > 0.0f)) check.Fail("_agentHeight", "must be above 0");
  if (!(_maxClimb >= 0.0f)) check.Fail("_maxClimb", "must be 0 or more");
  if (!(_maxSlope >= 0.0f && _maxSlope <= 90.0f)) check.Fail("_maxSlope", "must be between 0 and 90");
  if (!(_cellSize >= 0.0f)) check.Fail("_cellSize", "must be 0 or more");
  if (_floorLayers.bits == 0) check.Fail("_floorLayers", "names no layer, so nothing could be walked on");
  if (_maxAgents < 1 || _maxAgents > kMostAgents)
    check.Fail("_maxAgents", "must be between 1 and " + std::to_string(kMostAgents));
}

NavMeshSettings NavMeshSurface::Settings() const {
  NavMeshSettings s;
  s.agentRadius = _agentRadius;
  s.agentHeight = _agentHeight;
  s.maxClimb = _maxClimb;
  s.maxSlope = _maxSlope;
  s.cellSize = _cellSize;
  return s;
}

}  // namespace engine
