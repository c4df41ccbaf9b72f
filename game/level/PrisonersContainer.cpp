/*
 * Keeps the list of locked prisoners, whose size is the number announced. OnCreated fills it from
 * the children, OnStart sends out the first number, and from then on each Prisoner reports its own
 * release or capture. The list is changed before Announce runs, so listeners receive the new
 * number.
 */
#include "game/level/PrisonersContainer.h"

#include <algorithm>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/level/Prisoner.h"

namespace game {

void PrisonersContainer::ReleasePrisoner(Prisoner& prisoner) {
  // Erases nothing when the prisoner is already free; the same number then goes out again.
  std::erase_if(_allPrisoners, [&prisoner](const engine::Handle<Prisoner>& p) { return p.Get() == &prisoner; });
  Announce();
}

void PrisonersContainer::LockPrisoner(Prisoner& prisoner) {
  // A second entry would count one prisoner twice: with 3 locked, locking one of them again leaves
  // 3 and raises no event.
  if (std::any_of(_allPrisoners.begin(), _allPrisoners.end(),
                  [&prisoner](const engine::Handle<Prisoner>& p) { return p.Get() == &prisoner; }))
    return;
  _allPrisoners.push_back(engine::HandleTo(&prisoner));
  Announce();
}

void PrisonersContainer::EnablePointers() {
  for (const auto& prisoner : _allPrisoners)
    if (Prisoner* p = prisoner.Get()) p->EnablePointers();
}

void PrisonersContainer::DisablePointers() {
  for (const auto& prisoner : _allPrisoners)
    if (Prisoner* p = prisoner.Get()) p->DisablePointer();
}

void PrisonersContainer::OnCreated() {
  for (const engine::Transform* child : GetTransform().Children())
    if (Prisoner* prisoner = child->GetObject().GetComponent<Prisoner>()) _allPrisoners.push_back(engine::HandleTo(prisoner));
}

void PrisonersContainer::OnStart() { Announce(); }

void PrisonersContainer::DumpState(engine::DumpWriter& out) const { out.Int("caged", Count()); }

void PrisonersContainer::Announce() {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("prisoners", {{"left", Count()}});
  OnPrisonersAmountChanged.Raise(Count());
}

}  // namespace game
