// Seats on machines and the mat, choosing and filling the workout goals.
#include "game/gym/customers/brellum_customer.h"

bool TBrellumCustomer::AcceptsWorkout(int kind) const { (void)kind; return false; }
bool TBrellumCustomer::AreGoalsOfKindDone(int kind) const { (void)kind; return false; }
bool TBrellumCustomer::AreAllGoalsDone() const { return false; }
int TBrellumCustomer::FirstWorkoutState(int machineNumber) { (void)machineNumber; return kStateWaiting; }
void TBrellumCustomer::SeatOnMachine(int kind, float modifier, int machineNumber,
                                     const std::shared_ptr<TMachines>& machine) {
  (void)kind; (void)modifier; (void)machineNumber; (void)machine;
}
bool TBrellumCustomer::ChooseActiveGoals() { return false; }
void TBrellumCustomer::FillGoals() {}
void TBrellumCustomer::CompleteGoal(int goal) { (void)goal; }
void TBrellumCustomer::ShowOpenGoalBars(bool visible) { (void)visible; }
void TBrellumCustomer::StopSweating() {}
void TBrellumCustomer::FinishAllGoals() {}
void TBrellumCustomer::LeavePreviousMachine(const std::shared_ptr<TMachines>& machine) { (void)machine; }
void TBrellumCustomer::NotifyNeighbours(int code) { (void)code; }
void TBrellumCustomer::AlignToMachine() {}
void TBrellumCustomer::SetWorkoutStates(int machineNumber) { (void)machineNumber; }
void TBrellumCustomer::ApplyColourMatch(int objectColour, int& matchCount, bool alreadyMine, const char* bonusKey) {
  (void)objectColour; (void)matchCount; (void)alreadyMine; (void)bonusKey;
}
void TBrellumCustomer::FastAnimation() {}
void TBrellumCustomer::NormalAnimation() {}
