#pragma once
// The gym's kinds table as the data scripts see it: the global "GymKinds", made from the
// game's own table (game/gym/model/object_kinds.h) so that the data checks and tools never
// repeat a kind's numbers, words or event keys.
//
//   GymKinds.machines[i] = { name, word, first, last, goal }
//   GymKinds.stations[i] = { name, word, first, last, item, style ("shelf", "bar", "counter"),
//                            places (how many items its layout holds; nil: no layout),
//                            makesItems, recycleKey (tuning key; nil: no recycling) }
//   GymKinds.items[i]    = { name, word, kind, use ("none", "drink", "dry", "boost", "powerup"),
//                            station (its station's name; nil: none gives it), requestEvent
//                            (the level entry's key; nil: nobody asks for it), breaksMachine,
//                            mendsMachines, pointsKey (tuning key; nil: none) }
//   GymKinds.tuningKeys  = the keys of "KRBrellum_Setting.Scoring_Define" the game reads, once each
//
// Rows keep the table's order.

struct lua_State;

// Sets the global "GymKinds" in the state.
void PushGymKinds(lua_State* L);
