// A headless player for one level: it looks at the level's object lists (where things are,
// what customers want, which machines are dirty or broken) and answers with the mouse, as a
// person would: presses, moves and releases at screen points, handed to a sink that feeds
// them to the window manager. It presses the level dialog's buttons, skips the tutorial or
// follows its hints (what the current step points at and the action that completes it),
// drags waiting customers to free machines that serve their goals (a machine of their own
// colour first) and finished ones to a free shower, sends the heroine to fetch what a
// customer asks for and then to that customer, to pick used bottles and towels off the
// floor and take them back (and, with both hands full, to give one back first when an item
// must be fetched), to dirty machines and broken showers, brings water to tired
// customers, and fetches a power-up off the snack bar for the customer with the most of a
// workout still to do.
//
// The bot is told nothing the screen does not show; it decides once every few updates.
#pragma once

#include <functional>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"

class TBrellumCustomer;
class TBrellumStateAnim;
class TGame;
class TMachines;
class TRequestItem;
class TShower;
class TStations;
class TWindow;

namespace game_bot {

// Where the bot's mouse goes: an event type of the window manager (press, release, move)
// at a screen point.
using PointerSink = std::function<void(int eventType, int x, int y)>;

class LevelBot {
 public:
  enum class Tutorial { kSkip, kFollow };

  // An idle bot only leaves the dialogs (intro, tutorial, end card) and never plays.
  LevelBot(TGame& game, PointerSink pointer, bool idle = false, Tutorial tutorial = Tutorial::kSkip);

  // One decision: called once per level update; acts every kDecisionPeriod calls (or as
  // many as SetDecisionPeriod asks: a slower hand, as a new player's is).
  void Tick();
  void SetDecisionPeriod(int updates) { period_ = updates > 0 ? updates : kDecisionPeriod; }

  // How many actions of each kind the bot took (for reports and tests).
  int Drags() const { return drags_; }
  int Clicks() const { return clicks_; }

  static constexpr int kDecisionPeriod = 10;  // 200 ms of play between decisions

 private:
  bool PressDialogButtons();
  // While the tutorial runs: does what its current step asks; true when the step leaves
  // the bot nothing else to do (its clicks would be filtered out).
  bool FollowTutorial();
  bool PressObject(const std::shared_ptr<TBrellumStateAnim>& target);
  bool PressScreenButton(const char* name);
  // The named button of the question screen on top, or null when that question is not asked.
  TWindow* QuestionButton(const char* question, const char* button) const;
  bool ServeRequests();
  // Sends the heroine to hand an item back to its shelf, so that she has a hand free to
  // fetch another; false when nothing she holds goes back to a shelf.
  bool FreeAHand();
  bool CleanUp();
  bool SeatCustomers();
  bool GiveWater();
  bool UsePowerUps();

  // A press and release on the point (a click), or a drag from one point to another in a
  // few moves, as a hand does.
  void ClickAt(int x, int y);
  void DragFromTo(int fromX, int fromY, int toX, int toY);
  void ClickWindow(const TWindow& window);

  // A screen point on the object (its hit test says yes), or false when none is found.
  bool PointOnMachine(const TMachines& machine, int& x, int& y) const;
  bool PointOnStation(const TStations& station, int& x, int& y) const;
  bool PointOnShower(const TShower& shower, int& x, int& y) const;
  bool PointOnItem(TRequestItem& item, int& x, int& y) const;
  bool PointOnCustomer(TBrellumCustomer& customer, int& x, int& y) const;

  std::shared_ptr<TStations> StationOfItem(int itemKind) const;
  bool HeroineHolds(int itemKind) const;
  bool HeroineHoldsPowerUp() const;
  bool HeroineIsBusy() const;

  TGame& game_;
  PointerSink pointer_;
  bool idle_;
  Tutorial tutorial_;
  int ticks_ = 0;
  int period_ = kDecisionPeriod;
  int drags_ = 0;
  int clicks_ = 0;
};

}  // namespace game_bot
