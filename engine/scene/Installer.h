#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Container;

// A component of a scene's context object that binds services when the scene installs,
// before any component of the scene is injected.
class Installer : public Component {
 public:
  virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
