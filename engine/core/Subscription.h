#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A disposable: disposing ends the subscription; so does destroying it. Move-only. It holds
// its source (an event's handler list) weakly, so one that outlives its source disposes
// safely, and it allocates nothing of its own.
class Subscription {
 public:
  // How the source ends one of its subscriptions, given by the source itself.
  using End = void (*)(void* source, std::uint64_t token);

  Subscription() = default;
  Subscription(std::weak_ptr<void> source, std::uint64_t token, End end)
      : source_(std::move(source)), token_(token), end_(end) {}
  Subscription(Subscription&& other) noexcept
      : source_(std::move(other.source_)), token_(other.token_), end_(std::exchange(other.end_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      source_ = std::move(other.source_);
      token_ = other.token_;
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    const End end = std::exchange(end_, nullptr);
    if (!end) return;
    if (auto source = source_.lock()) end(source.get(), token_);
    source_.reset();
  }
  bool Active() const { return end_ != nullptr; }

 private:
  std::weak_ptr<void> source_;
  std::uint64_t token_ = 0;
  End end_ = nullptr;
};

// Holds several subscriptions and disposes them all when cleared; usable again afterwards,
// and it keeps its room, so a set filled and cleared over and over stops allocating.
class SubscriptionSet {
 public:
  SubscriptionSet() = default;
  SubscriptionSet(const SubscriptionSet&) = delete;
  SubscriptionSet& operator=(const SubscriptionSet&) = delete;
  ~SubscriptionSet() { Clear(); }

  void Add(Subscription s) { items_.push_back(std::move(s)); }
  // Each item leaves the set before it is disposed, so a disposal that reaches back into
  // the set (adds to it, clears it) finds it whole.
  void Clear() {
    while (!items_.empty()) {
      Subscription s = std::move(items_.back());
      items_.pop_back();
      s.Dispose();
    }
  }
  std::size_t Size() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

}  // namespace engine
