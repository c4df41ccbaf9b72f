#pragma once

#include "game/services/pooling/ReturnAction.h"

namespace game::pooling {

// What a pooled component does so that it can give itself back to the pool that produced it.
template <class T>
class IPoolable {
 public:
  // Called by the pool on every pull, after the object is switched on; replaces any earlier
  // callback.
  virtual void Initialize(ReturnAction<T> returnAction) = 0;
  // Gives the object back through that callback, if it has one.
  virtual void ReturnToPool() = 0;

 protected:
  IPoolable() = default;
  IPoolable(const IPoolable&) = default;
  IPoolable& operator=(const IPoolable&) = default;
  ~IPoolable() = default;
};

}  // namespace game::pooling
