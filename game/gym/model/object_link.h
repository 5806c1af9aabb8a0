#pragma once
// TObjectLink<T>: a link from one gym object to another that it does not own: a customer's
// machine or shower, a machine's or a shower's customer, the machine the heroine serves.
// The level's lists own the objects; a link only points. Once the object has left play (the
// level let go of it) the link reads as empty, so two objects that point at each other keep
// neither alive and the level's end has no cycle to break.
//
// It reads like the pointer it replaces: test it, call through it (the object is held for
// the length of the call), compare it with an object, or take the object out of it (null once
// gone).

#include <memory>

template <class T>
class TObjectLink {
 public:
  TObjectLink() = default;
  TObjectLink(const std::shared_ptr<T>& object) : object_(object) {}  // NOLINT: reads as a pointer
  TObjectLink& operator=(const std::shared_ptr<T>& object) {
    object_ = object;
    return *this;
  }

  void reset() { object_.reset(); }
  // The object while it is in play, else null.
  std::shared_ptr<T> lock() const { return object_.lock(); }
  operator std::shared_ptr<T>() const { return object_.lock(); }  // NOLINT: reads as a pointer
  explicit operator bool() const { return !object_.expired(); }
  std::shared_ptr<T> operator->() const { return object_.lock(); }

  // The same object (an empty link equals null).
  bool operator==(const std::shared_ptr<T>& object) const { return object_.lock() == object; }

 private:
  std::weak_ptr<T> object_;
};
