#pragma once

namespace game {

// A behaviour state of a guard (T is the guard). The guard makes one state current at a time:
// it calls ExitState on the old one, then EntryState on the new one, and UpdateState on the
// current one every frame. A state that changes the guard's state inside its UpdateState does
// nothing further in that update.
template <class T>
class EnemyBase {
 public:
  EnemyBase(const EnemyBase&) = delete;
  EnemyBase& operator=(const EnemyBase&) = delete;
  virtual ~EnemyBase() = default;

  virtual void EntryState(T& enemy) = 0;
  virtual void UpdateState(T& enemy) = 0;
  virtual void ExitState(T& enemy) = 0;

 protected:
  EnemyBase() = default;
};

}  // namespace game
