#pragma once
// TPlaceUser: a customer as the places it uses (machines, the mat, showers) see it. A place
// takes the carried customer, seats it, tells it of events next to it and lets it go; it
// reaches the customer's sprite for its position and pose.

#include <memory>

class TBrellumCustomer;
class TBrellumStateAnim;
class TMachines;
class TShower;

class TPlaceUser {
 public:
  virtual ~TPlaceUser() = default;

  virtual TBrellumStateAnim& Sprite() = 0;
  // The customer's own pose changes (they keep its bars and bubble in step).
  virtual void SetState(int state) = 0;
  virtual void ShowStateFrame(int state, int frame) = 0;
  // The customer's first pose on a machine of this definition number.
  virtual int FirstWorkoutPose(int machineNumber) const = 0;

  virtual int GetEnergy() const = 0;
  virtual void SetEnergy(int energy) = 0;
  virtual bool IsLeaving() const = 0;
  // Out of hearts or on her way out: she keeps her place only until she has left it.
  virtual bool IsOutOfPlay() const = 0;
  // Carried over a place that would not take her, she is drawn faint under the pointer: what
  // hangs there is not going in. A place under the pointer sets it; her next move clears it.
  virtual void SetRefusedLook(bool refused) = 0;
  virtual void SetHome(int x, int y) = 0;
  virtual void ResetWaitTimer() = 0;

  // Machines: whether the machine's workout is one the customer wants and has still to do,
  // the seat itself, and the events of the machine and its neighbours.
  virtual bool AcceptsWorkout(int kind) const = 0;
  virtual bool AreGoalsOfKindDone(int kind) const = 0;
  virtual void SeatOnMachine(int kind, float modifier, int machineNumber,
                             const std::shared_ptr<TMachines>& machine) = 0;
  virtual void SetTrainingFactor(float factor) = 0;
  virtual void OnSweatPenalty(int x, int y) = 0;
  virtual void OnRelationshipBonus(int x, int y, int code) = 0;
  virtual std::shared_ptr<TMachines> GetMachine() const = 0;

  // Showers: a customer with goals left complains (answers false); the shower takes the
  // others in and out; a failing shower tells every customer.
  virtual bool ComplainUnlessDone() = 0;
  virtual void UseShower(bool enter, const std::shared_ptr<TShower>& shower) = 0;
  virtual void OnDisaster(int kind, int x, int y) = 0;
};

// The string-table label of the word a place shows when it will not take the customer for
// what the customer has still to do: the workouts left (cardio, strength or either), or a
// shower once every goal is done.
const char* StillToDoLabel(const TPlaceUser& user);

// The customer as a place's user; null for none. The places see customers only as this
// interface: the customers' folder, above theirs, registers how a customer is one (each
// customer does so as it is made, before any place can hold it).
TPlaceUser* PlaceUserOf(const std::shared_ptr<TBrellumCustomer>& customer);
using TPlaceUserLookup = TPlaceUser* (*)(const std::shared_ptr<TBrellumCustomer>& customer);
void SetPlaceUserLookup(TPlaceUserLookup lookup);
