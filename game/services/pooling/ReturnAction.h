#pragma once

#include <memory>

#include "game/services/pooling/Pool.h"

namespace game::pooling {

// The callback a pooled object calls to give itself back: bound to the Push of the pool that
// handed it out. It does nothing once that pool has ended, so an object that outlives its pool
// (switched off while the scene comes down, say) never reaches it. Copying one allocates
// nothing.
template <class T>
class ReturnAction {
 public:
  ReturnAction() = default;
  ReturnAction(Pool<T>& pool, std::weak_ptr<const void> poolAlive) : pool_(&pool), poolAlive_(std::move(poolAlive)) {}

  void operator()(T& t) const {
    if (pool_ && !poolAlive_.expired()) pool_->Push(t);
  }
  explicit operator bool() const { return pool_ != nullptr; }

 private:
  Pool<T>* pool_ = nullptr;
  std::weak_ptr<const void> poolAlive_;
};

}  // namespace game::pooling
