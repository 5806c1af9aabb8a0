#pragma once
// TKeshTask: one task of the heroine, the object she was sent to. Exactly one of the four
// targets is set while the task is queued or current. The targets are not owned: they live
// as long as the level.

class TMachines;
class TRequestItem;
class TShower;
class TStations;

struct TKeshTask {
  TRequestItem* item = nullptr;
  TMachines* machine = nullptr;
  TShower* shower = nullptr;
  TStations* station = nullptr;

  bool IsEmpty() const { return !item && !machine && !shower && !station; }
  void Clear() { *this = TKeshTask{}; }
  bool operator==(const TKeshTask&) const = default;
};
