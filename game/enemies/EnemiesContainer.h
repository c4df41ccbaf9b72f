#pragma once

#include "engine/scene/Component.h"

namespace game {

class EnemiesContainer : public engine::Component {};

}  // namespace game
