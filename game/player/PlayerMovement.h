#pragma once

#include "engine/scene/Component.h"

namespace game {

class PlayerMovement : public engine::Component {};

}  // namespace game
