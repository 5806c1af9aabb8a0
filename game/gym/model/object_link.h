#pragma once
// TObjectLink<T>: a link from one gym object to another that it does not own: a customer's
// machine or shower, a machine's or a shower's customer, the machine the heroine serves, the
// waiting line's customers, the tutorial's targets. Each object has one owner (see README.md,
// "Who owns what"); a link only points. Once the owner has let go of the object the link
// reads as empty, so the object is freed as soon as it leaves play, two objects that point
// at each other keep neither alive and the level's end has no cycle to break.
//
// It reads like the pointer it replaces: test it, call through it (the object is held for
// the length of the call), compare it with an object or another link, or take the object out
// of it (null once gone). A link to a derived kind converts to a link to its base, as the
// pointers do.

#include <memory>
#include <type_traits>

template <class T>
class TObjectLink {
 public:
  TObjectLink() = default;
  TObjectLink(std::nullptr_t) {}  // NOLINT: reads as a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TObjectLink(const std::shared_ptr<U>& object) : object_(object) {}  // NOLINT: reads as a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TObjectLink(const TObjectLink<U>& other) : object_(other.lock()) {}  // NOLINT: reads as a pointer

  void reset() { object_.reset(); }
  // The object while it is in play, else null.
  std::shared_ptr<T> lock() const { return object_.lock(); }
  // Whether the link points at nothing (never set, reset, or the object is gone).
  bool expired() const { return object_.expired(); }
  operator std::shared_ptr<T>() const { return object_.lock(); }  // NOLINT: reads as a pointer
  explicit operator bool() const { return !object_.expired(); }
  std::shared_ptr<T> operator->() const { return object_.lock(); }

  // The same object; an empty link equals null and every other empty link. Once the object
  // is gone, the link is empty: it no longer equals the object it pointed at.
  bool operator==(const T* object) const { return object_.lock().get() == object; }
  template <class U>
  bool operator==(const std::shared_ptr<U>& object) const {
    return object_.lock().get() == static_cast<const T*>(object.get());
  }
  bool operator==(std::nullptr_t) const { return expired(); }
  template <class U>
  bool operator==(const TObjectLink<U>& other) const {
    return object_.lock().get() == static_cast<const T*>(other.lock().get());
  }

 private:
  std::weak_ptr<T> object_;
};
