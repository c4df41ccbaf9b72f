#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// A button's click: listeners are called in the order they were added.
class ClickEvent {
 public:
  void AddListener(std::function<void()> listener) { event_.Add(std::move(listener)); }
  template <class T>
  void AddListener(T* obj, void (T::*method)()) {
    event_.Add(obj, method);
  }
  template <class T>
  void RemoveListener(T* obj, void (T::*method)()) {
    event_.Remove(obj, method);
  }
  void RemoveAllListeners() { event_.Clear(); }
  std::size_t ListenerCount() const { return event_.Count(); }

  void Invoke() { event_.Raise(); }

 private:
  Event<> event_;
};

}  // namespace engine
