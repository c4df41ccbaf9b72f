#pragma once

#include <utility>

#include "engine/scene/Component.h"
#include "game/services/pooling/IPoolable.h"

namespace game::pooling {

// The pattern every pooled component of the game follows: it keeps the return callback of its
// latest pull, and whoever retires it simply switches its object off, which gives it back.
// A component that was never pulled has no callback and does nothing when switched off.
template <class T>
class PooledComponent : public engine::Component, public IPoolable<T> {
 public:
  void Initialize(ReturnAction<T> returnAction) override { _returnToPull = std::move(returnAction); }
  void ReturnToPool() override {
    if (_returnToPull) _returnToPull(static_cast<T&>(*this));
  }
  void OnDisabled() override { ReturnToPool(); }

 protected:
  ReturnAction<T> _returnToPull;
};

}  // namespace game::pooling
