#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Container;
}

namespace game {

class Pool : public engine::Component {
 public:
  void Construct(engine::Container& container) { _container = &container; }

 private:
  engine::Container* _container = nullptr;
};

}  // namespace game
