#include "game/level/PrisonersContainer.h"

#include "game/ui/UIIconPointer.h"

namespace game {

int PrisonersContainer::Count() const { return static_cast<int>(GetTransform().Children().size()); }

void PrisonersContainer::EnablePointers() { SetChildrenIcons(GetTransform(), true); }

void PrisonersContainer::DisablePointers() { SetChildrenIcons(GetTransform(), false); }

}  // namespace game
