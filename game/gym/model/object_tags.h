#pragma once
// The tags gym objects carry on their sprites (TBrellumStateAnim::SetKind) so the heroine
// and the tutorial can tell what a target is without casting it. A request item carries its
// item kind instead; a station carries its row's tag (object_kinds.h), one per station kind
// from kTagFirstStation on, in the order of StationKind.

enum ObjectTag : int {
  kTagNone = 0,
  kTagMachine = 1300,
  kTagCustomer = 1301,
  kTagShower = 1302,
  kTagFirstStation = 1303,
};
