#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A disposable: disposing ends the subscription; so does destroying it. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
  Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      dispose_ = std::exchange(other.dispose_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    if (auto d = std::exchange(dispose_, nullptr)) d();
  }
  bool Active() const { return static_cast<bool>(dispose_); }

 private:
  std::function<void()> dispose_;
};

// Holds several subscriptions and disposes them all when cleared; usable again afterwards.
class SubscriptionSet {
 public:
  void Add(Subscription s) { items_.push_back(std::move(s)); }
  void Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& s : items) s.Dispose();
  }
  std::size_t Size() const { return items_.size(); }
  ~SubscriptionSet() { Clear(); }

 private:
  std::vector<Subscription> items_;
};

}  // namespace engine
