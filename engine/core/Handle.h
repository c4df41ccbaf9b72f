#pragma once

#include <memory>

namespace engine {

// A checked reference to a scene object or component. Once its target is destroyed the
// handle tests as gone and Get() returns nullptr; it never dangles.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
  Handle(const std::shared_ptr<T>& target) : ptr_(target.get()), alive_(target) {}  // NOLINT
  template <class U>
  Handle(const std::shared_ptr<U>& owner, T* target) : ptr_(target), alive_(owner) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : ptr_(other.Get()), alive_(other.Token()) {}  // NOLINT

  T* Get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  const std::weak_ptr<const void>& Token() const { return alive_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace engine
