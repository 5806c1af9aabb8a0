// The player's mouse: pick-up, dragging, dropping and hover.
#include "game/gym/customers/brellum_customer.h"

bool TBrellumCustomer::OnMouseDown(const TGamePoint& point) { (void)point; return false; }
bool TBrellumCustomer::OnMouseUp(const TGamePoint& point) { (void)point; return false; }
bool TBrellumCustomer::OnMouseMove(const TGamePoint& point) { (void)point; return false; }
bool TBrellumCustomer::IsNearTarget() { return false; }
TRect TBrellumCustomer::GetHitRect() { return TRect(); }
bool TBrellumCustomer::IsInHitRect(const TGamePoint& point) { (void)point; return false; }
