#include "game/sprite/clickable_object.h"

// The carried customer is taken by value and dropped on return: a default keeps nothing.

bool TClickableObject::OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseDownSpare(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseDown(const TGamePoint& point) { return (void)point, false; }
bool TClickableObject::OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseUpSpare(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseUp(const TGamePoint& point) { return (void)point, false; }
bool TClickableObject::OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseMoveSpare(const TGamePoint& point, TCustomerPtr carried) {
  return (void)point, carried.reset(), false;
}
bool TClickableObject::OnMouseMove(const TGamePoint& point) { return (void)point, false; }
