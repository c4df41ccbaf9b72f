#pragma once

#include "engine/scene/Component.h"

namespace game {

class PrisonersContainer : public engine::Component {};

}  // namespace game
