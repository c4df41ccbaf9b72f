#pragma once

#include "engine/scene/Component.h"

namespace game {

// Marks the panel of a level's result in the HUD (the win panel's card), for designers and for
// whoever looks for it in a scene; it has no behaviour of its own.
class ResultPanal : public engine::Component {};

}  // namespace game
