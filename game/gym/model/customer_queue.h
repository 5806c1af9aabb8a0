#pragma once
// TCustomerQueue: the level's waiting line as the places see it: who is still to arrive, who
// queues at the entrance and who waits on the second line after a shower. The line owns none
// of them (the level's customer list does): its lists are links, and a customer who has left
// play reads as empty in them until the line lets go of it.

#include <list>
#include <memory>

#include "game/gym/model/object_link.h"

class TBrellumCustomer;

class TCustomerQueue {
 public:
  virtual ~TCustomerQueue() = default;

  using CustomerPtr = std::shared_ptr<TBrellumCustomer>;
  using CustomerList = std::list<TObjectLink<TBrellumCustomer>>;

  virtual const CustomerList& GetQueue() const = 0;
  virtual const CustomerList& GetSchedule() const = 0;
  virtual const CustomerList& GetSecondLine() const = 0;
  // Removes every entry of the customer from the entrance queue, keeping the others' order.
  virtual void RemoveFromQueue(const CustomerPtr& customer) = 0;
  // Puts the first five of the queue (except the carried customer) on their spots, shown.
  virtual void LayoutQueue() = 0;
};
