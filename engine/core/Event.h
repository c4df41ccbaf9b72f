#pragma once
// Multicast callbacks. Raising calls the handlers that were subscribed when the raise began,
// in subscription order: a handler added during a raise first hears the next raise, and one
// removed during a raise is not called afterwards in that raise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a handler; the token removes it again.
  Token Add(Handler handler) { return core_->Add(std::move(handler), nullptr, {}); }

  // Adds obj->method; Remove(obj, method) removes it again. Adding the same pair twice
  // subscribes it twice, like any multicast delegate.
  template <class T>
  void Add(T* obj, void (T::*method)(Args...)) {
    AddMember(obj, method);
  }

  void Remove(Token token) { core_->RemoveToken(token); }

  // Removes the most recently added subscription of obj->method; nothing if there is none.
  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    core_->RemoveKey(Key::Of(obj, method));
  }

  // Disposable subscriptions, for subscription sets and a component's WhileEnabled: the
  // handler stays until the subscription is disposed or destroyed.
  Subscription Subscribe(Handler handler) { return SubscriptionOf(Add(std::move(handler))); }
  template <class T>
  Subscription Subscribe(T* obj, void (T::*method)(Args...)) {
    return SubscriptionOf(AddMember(obj, method));
  }

  void Raise(Args... args) {
    Core& core = *core_;
    auto keepAlive = core_;  // a handler may not destroy the event under us
    const std::size_t count = core.entries.size();
    const std::size_t joiningCount = core.joining.size();
    ++core.raising;
    for (std::size_t i = 0; i < count; ++i) Call(core.entries[i], args...);
    for (std::size_t i = 0; i < joiningCount; ++i) Call(core.joining[i], args...);
    if (--core.raising == 0 && (core.dead > 0 || !core.joining.empty())) core.Settle();
  }

  void Clear() { core_->RemoveAll(); }
  std::size_t Count() const { return core_->Count(); }

 private:
  // Identifies an (object, member function) pair across Add and Remove.
  struct Key {
    const void* obj = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> fn{};
    bool set = false;

    template <class T, class M>
    static Key Of(T* o, M m) {
      static_assert(sizeof(M) <= 2 * sizeof(void*));
      Key k;
      k.obj = o;
      std::memcpy(k.fn.data(), &m, sizeof(M));
      k.set = true;
      return k;
    }
    bool operator==(const Key& other) const { return set && other.set && obj == other.obj && fn == other.fn; }
  };

  // Member handlers are called through the key itself, so subscribing one allocates nothing.
  using MemberCall = void (*)(const Key& key, Args... args);

  template <class T>
  static void CallMember(const Key& key, Args... args) {
    void (T::*method)(Args...);
    std::memcpy(&method, key.fn.data(), sizeof(method));
    (static_cast<T*>(const_cast<void*>(key.obj))->*method)(std::forward<Args>(args)...);
  }

  struct Entry {
    Handler fn;
    MemberCall member;
    Token token;
    Key key;
    bool alive;
  };

  static void Call(const Entry& e, Args&... args) {
    if (!e.alive) return;
    if (e.member) {
      e.member(e.key, args...);
    } else {
      e.fn(args...);
    }
  }

  struct Core {
    // The handlers in subscription order. The list keeps its length while a raise runs, so
    // the handler being called stays where it is; handlers added meanwhile wait in `joining`
    // (a deque, because a nested raise may be calling one of them while more arrive) and join
    // the list once the outermost raise is over. A vector keeps its room, so subscribing and
    // unsubscribing over and over does not allocate.
    std::vector<Entry> entries;
    std::deque<Entry> joining;
    Token next = 1;
    int raising = 0;
    std::size_t dead = 0;

    Token Add(Handler fn, MemberCall member, Key key) {
      const Token t = next++;
      Entry e{std::move(fn), member, t, key, true};
      if (raising > 0) {
        joining.push_back(std::move(e));
      } else {
        entries.push_back(std::move(e));
      }
      return t;
    }
    void Kill(Entry& e) {
      e.alive = false;
      ++dead;
      if (raising == 0) Settle();
    }
    void RemoveToken(Token t) {
      for (auto& e : entries)
        if (e.alive && e.token == t) return Kill(e);
      for (auto& e : joining)
        if (e.alive && e.token == t) return Kill(e);
    }
    void RemoveKey(const Key& key) {
      for (auto it = joining.rbegin(); it != joining.rend(); ++it)
        if (it->alive && it->key == key) return Kill(*it);
      for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->alive && it->key == key) return Kill(*it);
    }
    void RemoveAll() {
      MarkDead(entries);
      MarkDead(joining);
      if (raising == 0) Settle();
    }
    template <class List>
    void MarkDead(List& list) {
      for (auto& e : list)
        if (e.alive) {
          e.alive = false;
          ++dead;
        }
    }
    // Drops the removed handlers and lets the waiting ones join, when no raise runs.
    void Settle() {
      if (dead > 0) std::erase_if(entries, [](const Entry& e) { return !e.alive; });
      for (auto& e : joining)
        if (e.alive) entries.push_back(std::move(e));
      joining.clear();
      dead = 0;
    }
    std::size_t Count() const { return entries.size() + joining.size() - dead; }
  };

  template <class T>
  Token AddMember(T* obj, void (T::*method)(Args...)) {
    return core_->Add(nullptr, &CallMember<T>, Key::Of(obj, method));
  }

  Subscription SubscriptionOf(Token token) {
    return Subscription(std::weak_ptr<Core>(core_), token,
                        [](void* core, std::uint64_t t) { static_cast<Core*>(core)->RemoveToken(t); });
  }

  std::shared_ptr<Core> core_;
};

// A stream of ticks (every frame, every physics step) is an event without arguments.
using TickStream = Event<>;

}  // namespace engine
