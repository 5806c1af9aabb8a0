#pragma once
// The kinds of item the heroine carries and hands over: what a station gives, what a
// customer asks for and what lies on the floor after use. Their data is in object_kinds.h.

enum ItemKind : int {
  kItemNone = 0,
  kItemWater = 1,
  kItemTowel = 2,
  kItemToolbox = 3,
  kItemJuice = 4,
  kItemPowerUp = 6,
};

// One past the highest kind: arrays indexed by kind (a customer's request thresholds) are
// this long.
constexpr int kItemKindLimit = 7;
