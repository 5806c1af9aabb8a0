// Requests, sweat and neighbour events, items from the heroine, the shower and payment.
#include "game/gym/customers/brellum_customer.h"

void TBrellumCustomer::CheckRequests() {}
void TBrellumCustomer::OnSweatPenalty(int x, int y) { (void)x; (void)y; }
void TBrellumCustomer::OnRelationshipBonus(int x, int y, int code) { (void)x; (void)y; (void)code; }
bool TBrellumCustomer::ComplainUnlessDone() { return goalsDone_; }
void TBrellumCustomer::UseShower(bool enter, const std::shared_ptr<TShower>& shower) { (void)enter; (void)shower; }
void TBrellumCustomer::OnDisaster(int kind, int x, int y) { (void)kind; (void)x; (void)y; }
void TBrellumCustomer::GiveItem(const std::shared_ptr<TRequestItem>& item, int kind) { (void)item; (void)kind; }
void TBrellumCustomer::ReceiveItem(int kind) { (void)kind; }
void TBrellumCustomer::SetPendingTasks(int count) { TBrellumStateAnim::SetPendingTasks(count); }
int TBrellumCustomer::Pay() { return 0; }
