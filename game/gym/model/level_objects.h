#pragma once
// TLevelObjects: what the level model asks of the objects it holds and cannot answer itself,
// since model/ sees no kind of object: the one-per-level objects as the narrow interfaces
// the others use, the machines' and stations' state, and the customer's leaving. The level
// window, which sees every kind, implements it and hands it to the model it makes.

#include <memory>
#include <optional>
#include <vector>

#include "core/base/rect.h"
#include "game/sprite/game_point.h"

class TBrellumCustomer;
class TRequestItem;
class TCustomerQueue;
class THeroineTaskQueue;
class TScoreEvents;
class TStations;
class TSprite;

class TLevelObjects {
 public:
  // The heroine's task queue, the waiting line and the scoreboard, or null without one.
  virtual THeroineTaskQueue* TaskQueue() const = 0;
  virtual TCustomerQueue* CustomerQueue() const = 0;
  virtual TScoreEvents* ScoreEvents() const = 0;
  virtual int CountBrokenMachines() const = 0;
  // The first station, in level order, of the object kind; empty when none.
  virtual std::shared_ptr<TStations> FindStation(int kind) const = 0;
  // Tells the machines in the four grid cells around (column, row) of a customer event.
  virtual void SendEventToNeighbourMachines(int column, int row, int code) = 0;
  // Takes the customer out of the level's lists and its scene.
  virtual void RemoveCustomer(const std::shared_ptr<TBrellumCustomer>& customer) = 0;
  // Where the effects' words lie (a banner across the gym, shown or about to show) and the
  // lesson's hint box while it shows: what stands still over the gym, which a floating text
  // keeps clear of.
  virtual std::vector<TRect> EffectWordAreas() const = 0;
  // Where the machines' own words show (a refused drop's "Needs cardio", "Being cleaned: a
  // moment"): a floating word rather keeps off them, two words over each other reading as one
  // garbled line.
  virtual std::vector<TRect> MachineWordAreas() const = 0;
  // The lesson's hint box while it shows, which is among the effects' words too: a word said
  // under it is moved as far as it takes to be read.
  virtual std::optional<TRect> LessonHintArea() const = 0;
  // The lesson's arrows while they show, pointing at what its step asks for: a request bubble
  // keeps clear of them, as the arrow does of the bubble's words.
  virtual std::vector<TRect> LessonArrowAreas() const = 0;
  // What the gym's objects show a player at a glance, where it shows now: the customers'
  // hearts, goal bars and ticks, the machines' and showers' counts and ticks, a machine's
  // dirt or breakdown, a shower's alarm. A floating text keeps clear of it.
  virtual std::vector<TRect> InformationAreas() const = 0;
  // Where the customers in the gym stand, each one's picture: a floating text moved off its
  // point keeps off a customer it was not said over, where it would read as that one's.
  virtual std::vector<TRect> CustomerAreas() const = 0;
  // The floor the gym's objects take up: each machine's, station's and shower's picture and
  // the area a press on it lands in, each customer's (not the one in the hand) and the waiting
  // line's roped-off floor. An item put down on the floor keeps clear of it, so that it hides
  // nothing the player clicks, nor lies hidden under it.
  virtual std::vector<TRect> TakenFloor() const = 0;
  // Each shower's stall along the wall, shown: a word said at a station below rises clear of
  // them, where it would read as a shower's.
  virtual std::vector<TRect> ShowerAreas() const = 0;
  // The item lying on the floor that a press at the point goes to: of those whose picture lies
  // under it, the one drawn on top, unless a customer or machine drawn over it there hides it;
  // with none, of those whose margin around the picture lies under it, the one drawn on top,
  // where nothing else the player clicks lies. Empty when no item is under the point.
  virtual std::shared_ptr<TRequestItem> FloorItemAt(const TGamePoint& point) const = 0;
  // Each customer in the gym as a word near her reads: her picture (empty while she is in the
  // hand) and what she shows over it (hearts, goal bars, tick), also among InformationAreas.
  struct TCustomerShown {
    const TSprite* who = nullptr;
    TRect body;
    std::vector<TRect> marks;
    std::optional<TRect> bubble;  // her request, while shown
  };
  virtual std::vector<TCustomerShown> CustomersShown() const = 0;
  // Where Kesh's face shows while she stands still (at her work, or waiting): what a mark
  // hanging there makes way for. Nothing while she walks or is not shown.
  virtual std::optional<TRect> HeroineFaceArea() const = 0;
  // Where her whole picture shows while she stands still: what a job tick makes way for.
  virtual std::optional<TRect> HeroineStandingArea() const = 0;

 protected:
  ~TLevelObjects() = default;
};
