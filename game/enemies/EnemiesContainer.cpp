/*
 * Lists the guards once at creation and shrinks the list as Enemy::Kill reports deaths, announcing
 * the count each time. Count is the number of handles held, whether or not each still finds its
 * guard, so only RemoveEnemy lowers it.
 */
#include "game/enemies/EnemiesContainer.h"

#include <algorithm>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"

namespace game {

void EnemiesContainer::OnCreated() {
  for (const engine::Transform* child : GetTransform().Children())
    if (Enemy* enemy = child->GetObject().GetComponent<Enemy>()) _allEnemies.push_back(engine::HandleTo(enemy));
}

void EnemiesContainer::OnStart() {
  TraceLeft();
  // The first Count is the event's listeners, the second the guards left.
  if (OnEnemyKilled.Count() > 0) OnEnemyKilled.Raise(Count());
}

void EnemiesContainer::RemoveEnemy(Enemy& enemy) {
  _allEnemies.erase(std::remove(_allEnemies.begin(), _allEnemies.end(), &enemy), _allEnemies.end());
  TraceLeft();
  if (OnEnemyKilled.Count() > 0) OnEnemyKilled.Raise(Count());
  // Raised after the count, so listeners hear 0 first.
  if (_allEnemies.empty() && OnAllEnemiesDestroid.Count() > 0) OnAllEnemiesDestroid.Raise();
}

void EnemiesContainer::EnablePointers() {
  for (const auto& handle : _allEnemies)
    if (Enemy* enemy = handle.Get()) enemy->EnablePointers();
}

void EnemiesContainer::DisablePointers() {
  for (const auto& handle : _allEnemies)
    if (Enemy* enemy = handle.Get()) enemy->DisablePointer();
}

void EnemiesContainer::DumpState(engine::DumpWriter& out) const { out.Int("count", Count()); }

void EnemiesContainer::TraceLeft() const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("enemies", {{"left", Count()}});
}

}  // namespace game
