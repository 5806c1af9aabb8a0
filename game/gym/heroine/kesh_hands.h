#pragma once
// TKeshHands: what the heroine holds, one item in each of her two hands. This is only the
// record of who holds what; showing an item in her hand (it becomes her child sprite) and
// the bookkeeping around picking up and letting go are the heroine's (brellum_kesh.cpp).
// The first hand fills first: a lone item always sits in it once she has been redrawn.

#include <array>
#include <memory>
#include <optional>

#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"

class TKeshHands {
 public:
  enum Hand : int { kFirst = 0, kSecond = 1 };
  using Item = std::shared_ptr<TRequestItem>;

  const Item& operator[](Hand hand) const { return held_[hand]; }
  const Item& First() const { return held_[kFirst]; }
  const Item& Second() const { return held_[kSecond]; }
  // Both hands in order, for walking over what she holds (an empty hand is null).
  const std::array<Item, 2>& Items() const { return held_; }

  int Count() const { return (held_[kFirst] ? 1 : 0) + (held_[kSecond] ? 1 : 0); }
  bool IsFull() const { return held_[kFirst] && held_[kSecond]; }
  // The hand a newly taken item goes into: the first while it is free, else the second.
  std::optional<Hand> FreeHand() const {
    if (!held_[kFirst]) return kFirst;
    if (!held_[kSecond]) return kSecond;
    return std::nullopt;
  }
  // The hand holding this very item (by identity, not by kind).
  std::optional<Hand> HandOf(const TRequestItem* item) const {
    if (item && held_[kFirst].get() == item) return kFirst;
    if (item && held_[kSecond].get() == item) return kSecond;
    return std::nullopt;
  }
  bool Holds(const TRequestItem* item) const { return HandOf(item).has_value(); }
  bool HoldsKind(int kind) const { return CountKind(kind) > 0; }
  int CountKind(int kind) const {
    int count = 0;
    for (const Item& item : held_)
      if (item && item->GetItemKind() == kind) ++count;
    return count;
  }
  // Whether she holds something to mend a machine with.
  bool HoldsMender() const {
    for (const Item& item : held_)
      if (item && ItemMendsMachines(item->GetItemKind())) return true;
    return false;
  }
  // Whether she holds an item a customer uses so (fresh or used).
  bool HoldsUse(TItemUse use) const {
    for (const Item& item : held_) {
      const TItemKindInfo* info = item ? ItemKindInfo(item->GetItemKind()) : nullptr;
      if (info && info->use == use) return true;
    }
    return false;
  }

  // Puts the item into the hand, answering what the hand held before (usually nothing).
  Item Put(Hand hand, Item item) {
    Item before = std::move(held_[hand]);
    held_[hand] = std::move(item);
    return before;
  }
  // Empties the hand, answering what it held.
  Item Take(Hand hand) { return std::move(held_[hand]); }

 private:
  std::array<Item, 2> held_;
};
