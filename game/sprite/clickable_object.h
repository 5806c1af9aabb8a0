#pragma once
// TClickableObjectOf: how the player's mouse reaches the objects on the gym floor. The level
// and the tutorial's click filter never hit-test gym objects themselves: they offer each
// press, release and move to their object lists, and each object decides whether the point
// concerns it. Every object that takes clicks has this as its second base, after its
// sprite.
//
// Three groups of three: press, release, move. The first of each group also receives what
// the player carries (empty when nothing), the second is spare (never called), the third
// receives the point only. True means the object takes the press or release, or the
// pointer is over it. Every default answers false and keeps no reference to what is
// carried: it is taken by value and dropped on return.
//
// What can be carried is the level's business, so it is a parameter here: the level names
// its own instance (a customer, for the gym) and the sprites never see its type.
//
// Points are in the game window's space, the space of the objects' positions.

#include <memory>

#include "game/sprite/game_point.h"

template <class Carried>
class TClickableObjectOf {
 public:
  using CarriedPtr = std::shared_ptr<Carried>;

  virtual ~TClickableObjectOf() = default;

  virtual bool OnMouseDownCarrying(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseDownSpare(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseDown(const TGamePoint& point) { return (void)point, false; }
  virtual bool OnMouseUpCarrying(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseUpSpare(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseUp(const TGamePoint& point) { return (void)point, false; }
  virtual bool OnMouseMoveCarrying(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseMoveSpare(const TGamePoint& point, CarriedPtr carried) { return Decline(point, carried); }
  virtual bool OnMouseMove(const TGamePoint& point) { return (void)point, false; }

 private:
  static bool Decline(const TGamePoint& point, CarriedPtr& carried) { return (void)point, carried.reset(), false; }
};

// Offers an event to a list in order until one object takes it; answers that object (its
// list entry), or null. `offer` is called as offer(object) -> bool.
template <class List, class Offer>
auto OfferUntilTaken(const List& objects, Offer offer) -> decltype(&*objects.begin()) {
  for (const auto& object : objects)
    if (offer(object)) return &object;
  return nullptr;
}

// Offers an event to every object of a list whatever they answer (moves, so that each can
// drop its own highlight); answers how many took it.
template <class List, class Offer>
int OfferToAll(const List& objects, Offer offer) {
  int taken = 0;
  for (const auto& object : objects)
    if (offer(object)) ++taken;
  return taken;
}
