#include "game/enemies/EnemiesContainer.h"

#include "game/ui/UIIconPointer.h"

namespace game {

int EnemiesContainer::Count() const { return static_cast<int>(GetTransform().Children().size()); }

void EnemiesContainer::EnablePointers() { SetChildrenIcons(GetTransform(), true); }

void EnemiesContainer::DisablePointers() { SetChildrenIcons(GetTransform(), false); }

}  // namespace game
