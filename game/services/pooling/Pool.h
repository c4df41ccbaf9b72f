#pragma once

namespace game::pooling {

// Where objects of one kind are taken from and given back to.
template <class T>
class Pool {
 public:
  virtual T& Pull() = 0;
  virtual void Push(T& t) = 0;

 protected:
  Pool() = default;
  Pool(const Pool&) = default;
  Pool& operator=(const Pool&) = default;
  ~Pool() = default;
};

}  // namespace game::pooling
