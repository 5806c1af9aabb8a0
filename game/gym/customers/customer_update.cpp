// The customer's per-tick update: a dispatch on its animation state.
#include "game/gym/customers/brellum_customer.h"

void TBrellumCustomer::Update(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::ResetWaitTimer() { waitCountdownMs_ = waitDecayMs_; }
void TBrellumCustomer::UpdateWaiting(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateAngry(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdatePanic(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateIdle(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateStretching(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateInShower(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateWorkout(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateLeaving(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::UpdateSweating() {}
void TBrellumCustomer::BlinkEnergyBar(int elapsedMs) { (void)elapsedMs; }
void TBrellumCustomer::BlinkBubble(int minRequest) { (void)minRequest; }
void TBrellumCustomer::Panic() {}
void TBrellumCustomer::Leave() {}
