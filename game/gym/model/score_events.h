#pragma once
// TScoreEvents: the scoreboard as the gym's objects report to it. An object that earns (or
// costs) points for what it did reports them with the type of the deed (a served request, a
// seat, a repair, a walk-out: the types the chains group by); the board applies the chains and
// answers the points credited, and writes the chain's caption for the object's floating text
// (empty while no chain grew). The scoreboard implements it; the objects need no more of it.

#include "core/base/str.h"

class TScoreEvents {
 public:
  virtual int AddScore(int points, int type, str& chainText) = 0;

 protected:
  ~TScoreEvents() = default;
};
