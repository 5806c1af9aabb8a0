#pragma once
// TWaitingLine: brings a level's customers in on time and keeps them in line. Customers wait
// in the schedule until their arrival delay has passed; every 200 ms those that are due
// enter the entrance queue (six at most, five laid-out spots at the top of the floor). When
// the queue closes up, the customers in it walk up to their new spots. A second line of
// three spots at the top right takes customers back from the shower. Once nobody is left to
// arrive, a last-customer sign shows (story levels only) until the day is over.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "game/gym/model/customer_queue.h"
#include "game/sprite/game_point.h"

class TBrellumCustomer;
class TBrellumSprite;
class TLevelModel;
class TMovingParticle;
class TSound;
class TSprite;

class TWaitingLine : public TCustomerQueue {
 public:

  static constexpr int kUpdatePeriodMs = 200;
  static constexpr size_t kQueueCapacity = 6;
  static constexpr int kQueueY = 82;
  static constexpr int kQueueSpotsX[] = {410, 320, 220, 120, 30};
  // How fast a queued customer walks up to her new spot: about four tenths of a second from
  // one spot to the next.
  static constexpr int kWalkUpPixelsPerSecond = 250;
  // For as long as one spot's walk, a press on the place a customer walked off is hers: the
  // player aimed at her as she stood, not at the one walking in behind her.
  static constexpr int kPressGraceMs = 400;
  static constexpr int kSecondLineY = 100;
  static constexpr int kSecondLineSpotsX[] = {675, 600, 525};

  // The floor the line keeps to itself: its runner along the wall and the rope post at its
  // end. Kesh walks round it (the level gives it to her as an obstacle).
  static TRect RopedOffFloor();

  // The sign is added to `root` (the level's root sprite); `root` may be null.
  explicit TWaitingLine(const std::shared_ptr<TSprite>& root);
  ~TWaitingLine();
  TWaitingLine(const TWaitingLine&) = delete;
  TWaitingLine& operator=(const TWaitingLine&) = delete;
  static std::shared_ptr<TWaitingLine> Create(const std::shared_ptr<TSprite>& root);

  void SetGame(TLevelModel* game) { game_ = game; }
  TLevelModel* GetGame() const { return game_; }

  // Appends to the schedule; the scheduled count becomes the schedule's size.
  void Schedule(const CustomerPtr& customer);
  // False when the queue is full; else marks the customer as in line and appends it.
  bool EnterQueue(const CustomerPtr& customer);
  void AddToSecondLine(const CustomerPtr& customer);
  // Each removes every entry holding the customer, keeping the others' order.
  void RemoveFromSchedule(const CustomerPtr& customer);
  void RemoveFromQueue(const CustomerPtr& customer) override;
  void RemoveFromSecondLine(const CustomerPtr& customer);
  // Gives the first five of the queue (except the carried customer) their spots: one who
  // comes into sight appears on hers, one already in line walks there (see Update).
  void LayoutQueue() override;
  // Puts the first three of the second line on their spots.
  void LayoutSecondLine();

  // One tick of play: `elapsedMs` since the last tick, `playTimeMs` since the level began.
  // Queued customers walk up every tick; arrivals are let in every 200 ms.
  void Update(int elapsedMs, uint32_t playTimeMs);

  // The day is over: the last-customer sign comes down and stays down.
  void CloseForTheDay();
  bool IsClosedForTheDay() const { return closedForTheDay_; }

  // The customer still in line who stood where `point` is when the line moved her on, less
  // than kPressGraceMs ago; null when none.
  CustomerPtr StoodJustNowAt(const TGamePoint& point) const;

  const CustomerList& GetQueue() const override { return queue_; }
  const CustomerList& GetSchedule() const override { return schedule_; }
  const CustomerList& GetSecondLine() const override { return secondLine_; }
  int GetScheduledCount() const { return scheduledCount_; }
  TBrellumSprite* GetSign() const { return sign_.get(); }

 private:
  // The customer the player carries, or null.
  CustomerPtr Carried() const;
  // Lets in, in schedule order, every due customer that fits.
  void LetInDueCustomers(uint32_t playTimeMs);
  // Moves each of the first five of the queue not in the player's hand a stride nearer her
  // spot, which stays her home point.
  void WalkUp(int elapsedMs);
  void UpdateSign();

  // Where a customer stood (her hit area) as the line began to move her, and how long ago.
  struct LeftPlace {
    std::weak_ptr<TBrellumCustomer> customer;
    TRect area;
    int ageMs = 0;
  };
  std::vector<LeftPlace> leftPlaces_;

  CustomerList schedule_;
  CustomerList queue_;
  CustomerList secondLine_;
  int countdownMs_ = kUpdatePeriodMs;
  TLevelModel* game_ = nullptr;
  std::shared_ptr<TBrellumSprite> sign_;
  std::shared_ptr<TMovingParticle> signText_;
  std::shared_ptr<TSound> arrivalSound_;
  std::shared_ptr<TSound> lastCustomerSound_;
  int scheduledCount_ = 0;
  bool closedForTheDay_ = false;
};
