#include "game/gym/showers/disaster_object.h"

bool TDisasterObject::OnMouseDown(const TGamePoint& point) {
  if (!IsVisible()) return false;
  const TGamePoint at = GetPosition();
  return point.x >= at.x && point.x < at.x + GetWidth() && point.y >= at.y && point.y < at.y + GetHeight();
}
