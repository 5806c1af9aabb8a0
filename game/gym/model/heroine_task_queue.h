#pragma once
// THeroineTaskQueue: the heroine's task queue as the objects that send her see it. A
// machine, shower, station or lying item pressed by the player queues itself; its task badge
// shows the queue's length at that moment.

class TBrellumStateAnim;

class THeroineTaskQueue {
 public:
  virtual ~THeroineTaskQueue() = default;

  // A pressed object sends her; ignored when it is queued already, the queue is full or the
  // level shows its upgrade screen.
  virtual void AddTask(TBrellumStateAnim* target) = 0;
  virtual int GetTaskCount() const = 0;
  // She drops held items of the kind until she holds no more than n (a bar's items still
  // asked for).
  virtual void KeepHeldItems(int itemKind, int n) = 0;
};
