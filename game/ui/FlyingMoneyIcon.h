#pragma once

#include "game/services/pooling/PooledComponent.h"

namespace game {

// A money icon that flies to the HUD's counter when the win panel pays out. Pooled: switched
// off at the end of its flight, it goes back to the level's pool.
class FlyingMoneyIcon : public pooling::PooledComponent<FlyingMoneyIcon> {};

}  // namespace game
