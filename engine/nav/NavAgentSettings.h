#pragma once

namespace engine {

// One agent's movement. Lengths in metres, times in seconds.
struct NavAgentSettings {
  float radius = 0.5f;            // > 0: how far other agents keep away
  float height = 2.0f;            // > 0
  float speed = 3.5f;             // >= 0: top speed, metres per second
  float acceleration = 8.0f;      // >= 0: metres per second squared
  float angularSpeed = 120.0f;    // >= 0: degrees per second the agent turns its object
  float stoppingDistance = 0.0f;  // >= 0: arrived when this close to the destination
};

}  // namespace engine
