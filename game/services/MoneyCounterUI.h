#pragma once

#include "game/services/pooling/PooledComponent.h"

namespace game {

// The label that pops up with the amount of money collected. Pooled: switched off at the end
// of its animation, it goes back to the level's pool.
class MoneyCounterUI : public pooling::PooledComponent<MoneyCounterUI> {};

}  // namespace game
