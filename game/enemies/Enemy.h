#pragma once

#include "engine/scene/Component.h"

namespace game {

// A guard. The hero's weapons aim at its position.
class Enemy : public engine::Component {};

}  // namespace game
