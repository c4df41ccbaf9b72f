#pragma once

#include "game/services/pooling/PooledComponent.h"

namespace game {

// A money pickup dropped by a killed guard. Pooled: switched off once collected, it goes back
// to the level's pool for the next drop.
class Money : public pooling::PooledComponent<Money> {};

}  // namespace game
