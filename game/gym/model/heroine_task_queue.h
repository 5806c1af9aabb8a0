#pragma once
// THeroineTaskQueue: the heroine's task queue as the objects that send her see it. A
// machine, shower, station or lying item pressed by the player queues itself; its task badge
// shows the queue's length at that moment.

#include <memory>
#include <vector>

class TBrellumStateAnim;
class TRequestItem;

class THeroineTaskQueue {
 public:
  virtual ~THeroineTaskQueue() = default;

  // A pressed object sends her; ignored when it is queued already, the queue is full or the
  // level shows its upgrade screen.
  virtual void AddTask(TBrellumStateAnim* target) = 0;
  virtual int GetTaskCount() const = 0;
  // Whether both her hands are full, one of them with an item of the kind: a visit to that
  // item's station would give it back.
  virtual bool HandsFullHolding(int itemKind) const = 0;
  // How many items of the kind she holds.
  virtual int CountHeldItems(int itemKind) const = 0;
  // She keeps no more than n held items of the kind (a bar's items still asked for) and says
  // so as she lets go of the others; they are answered, still in play, for the caller to put
  // somewhere.
  virtual std::vector<std::shared_ptr<TRequestItem>> KeepHeldItems(int itemKind, int n) = 0;
};
