#pragma once
// TKeshTask: one task of the heroine, the object she was sent to. Exactly one of the four
// targets is set while the task is queued or current. Machines, showers and stations live as
// long as the level; an item may not (a station with no room drops a returned item), so the
// task also watches the item's lifetime and is read through LiveItem.

#include <memory>

class TMachines;
class TRequestItem;
class TShower;
class TStations;

struct TKeshTask {
  TRequestItem* item = nullptr;
  std::weak_ptr<TRequestItem> itemLifetime;
  TMachines* machine = nullptr;
  TShower* shower = nullptr;
  TStations* station = nullptr;

  bool IsEmpty() const { return !item && !machine && !shower && !station; }
  void Clear() { *this = TKeshTask{}; }
  // The item, while it still exists; null for other targets and once the item is gone.
  TRequestItem* LiveItem() const { return item && !itemLifetime.expired() ? item : nullptr; }
  bool operator==(const TKeshTask& other) const {
    return item == other.item && machine == other.machine && shower == other.shower && station == other.station;
  }
};
