// The player's pointer over the real days' gyms: a press beside the day's intro card gives
// Kesh no job; where two machines' drop areas overlap, a customer carried there is shown on
// the machine her drop seats her on; a customer carried over any place looks seated there
// only where her drop seats her, in a lesson too; as the line closes up, a press on a customer where she is
// drawn picks her up.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_steps.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

std::string DayName(int level) { return level == 0 ? "endless" : "day 1." + std::to_string(level); }

// A point of the object's picture area on which `on` holds, or nothing.
std::optional<TGamePoint> PointOn(TBrellumStateAnim& object, const std::function<bool(const TGamePoint&)>& on) {
  const TRect bounds = object.GetBounds(-1);
  const TGamePoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  if (on(centre)) return centre;
  for (int y = bounds.top; y < bounds.bottom; y += 2)
    for (int x = bounds.left; x < bounds.right; x += 2)
      if (on(TGamePoint{x, y})) return TGamePoint{x, y};
  return std::nullopt;
}

std::string Describe(const TMachines* machine) {
  if (!machine) return "none";
  return "machine " + std::to_string(machine->GetKindNumber()) + " at column " +
         std::to_string(machine->GetGridPosition().x) + " row " + std::to_string(machine->GetGridPosition().y);
}

// A point on which two machines or more take a drop, with those machines.
struct Overlap {
  TGamePoint at;
  std::vector<TMachines*> machines;
};
std::string Describe(const std::vector<TMachines*>& machines) {
  std::string all;
  for (const TMachines* machine : machines) all += (all.empty() ? "" : " and ") + Describe(machine);
  return all;
}
std::string Describe(const Overlap& overlap) {
  return "at (" + std::to_string(overlap.at.x) + "," + std::to_string(overlap.at.y) + ") on " +
         Describe(overlap.machines);
}

// Every point of the screen where two machines' drop areas overlap.
std::vector<Overlap> OverlapsOf(TLevelModel& model) {
  std::vector<Overlap> overlaps;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      Overlap here{{x, y}, {}};
      for (const auto& machine : model.GetMachines())
        if (machine->IsOnMachine(here.at)) here.machines.push_back(machine.get());
      if (here.machines.size() > 1) overlaps.push_back(here);
    }
  return overlaps;
}

// Whether the point is a corner or the middle of the area where the same machines overlap.
bool IsCornerOrMiddle(const std::vector<Overlap>& overlaps, const Overlap& point) {
  TRect area{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const Overlap& other : overlaps)
    if (other.machines == point.machines) {
      area.left = std::min(area.left, other.at.x);
      area.top = std::min(area.top, other.at.y);
      area.right = std::max(area.right, other.at.x);
      area.bottom = std::max(area.bottom, other.at.y);
    }
  const bool cornerX = point.at.x == area.left || point.at.x == area.right;
  const bool cornerY = point.at.y == area.top || point.at.y == area.bottom;
  const bool middle = point.at.x == (area.left + area.right) / 2 && point.at.y == (area.top + area.bottom) / 2;
  return (cornerX && cornerY) || middle;
}

// The machine the carried customer is shown on, in its workout pose, or null. No other
// machine's ring lights.
TMachines* ShownOn(TLevelModel& model, TBrellumCustomer& customer, const std::string& where) {
  std::vector<TMachines*> shown, lit;
  for (const auto& machine : model.GetMachines()) {
    if (customer.GetPosition() == machine->GetSeatPoint() &&
        customer.GetState() == TBrellumCustomer::FirstWorkoutState(machine->GetKindNumber()))
      shown.push_back(machine.get());
    const TUnderlayerAnimSprite* ring = machine->GetLocator();
    if (ring && ring->IsVisible() && ring->GetState() == 0 && ring->GetFrame() == 0) lit.push_back(machine.get());
  }
  EXPECT_LE(shown.size(), 1u) << where << ": shown on " << Describe(shown);
  TMachines* on = shown.empty() ? nullptr : shown.front();
  for (const TMachines* machine : lit)
    EXPECT_EQ(machine, on) << where << ": the ring of " << Describe(machine) << " lights, the customer is shown on "
                           << Describe(on);
  return on;
}

// A customer of the kind, new to the gym, at the front of its empty line.
std::shared_ptr<TBrellumCustomer> FreshAtTheFront(TLevelModel& model, const std::string& kind) {
  const std::shared_ptr<TBrellumCustomer> customer = TBrellumCustomer::CreateByType(str(kind.c_str()));
  customer->SetGame(&model);
  model.AddCustomer(customer);
  EXPECT_TRUE(model.GetWaitingLine()->EnterQueue(customer));
  model.GetWaitingLine()->LayoutQueue();
  return customer;
}

// The customer leaves the gym, and with her the words her drop put up.
void LeaveTheGym(TLevelModel& model, const std::shared_ptr<TBrellumCustomer>& customer) {
  model.GetWaitingLine()->RemoveFromQueue(customer);
  model.RemoveCustomer(customer);
  for (int i = 0; i < 100 && !model.GetFloatingTexts().empty(); ++i)
    model.UpdateFloatingTexts(10 * TLevelModel::kFloatingTextMs);
}

// A place a carried customer may be let go over, with a point of its own drop area that no
// other place (nor a station) shares.
struct DropPlace {
  std::string what;
  std::shared_ptr<TMachines> machine;
  std::shared_ptr<TShower> shower;
  TGamePoint at;
  std::vector<TGamePoint> others;  // more such points, every few pixels across the place
};
std::vector<DropPlace> DropPlacesOf(TLevelModel& model) {
  const auto placesAt = [&](const TGamePoint& p) {
    int count = 0;
    for (const auto& m : model.GetMachines()) count += m->IsOnMachine(p);
    for (const auto& s : model.GetShowers()) count += s->IsOnShower(p);
    for (const auto& s : model.GetStations()) count += s->IsOnStation(p);
    return count;
  };
  const auto pointsOf = [&](TBrellumStateAnim& object, const std::function<bool(const TGamePoint&)>& on) {
    std::vector<TGamePoint> points;
    const TRect bounds = object.GetBounds(-1);
    for (int y = bounds.top; y < bounds.bottom; y += 4)
      for (int x = bounds.left; x < bounds.right; x += 4)
        if (on(TGamePoint{x, y}) && placesAt(TGamePoint{x, y}) == 1) points.push_back(TGamePoint{x, y});
    return points;
  };
  std::vector<DropPlace> places;
  for (const auto& m : model.GetMachines()) {
    if (!m->IsVisible()) continue;
    const auto on = [&](const TGamePoint& p) { return m->IsOnMachine(p) && placesAt(p) == 1; };
    const auto at = PointOn(*m, on);
    EXPECT_TRUE(at) << Describe(m.get()) << " has no drop point of its own";
    if (at) places.push_back({Describe(m.get()), m, nullptr, *at, pointsOf(*m, on)});
  }
  for (const auto& s : model.GetShowers()) {
    if (!s->IsVisible()) continue;
    const auto on = [&](const TGamePoint& p) { return s->IsOnShower(p) && placesAt(p) == 1; };
    const auto at = PointOn(*s, on);
    EXPECT_TRUE(at) << "a shower has no drop point of its own";
    if (at) places.push_back({"the shower at x " + std::to_string(s->GetPosition().x), nullptr, s, *at, pointsOf(*s, on)});
  }
  return places;
}

// What the player sees of a carried customer with the pointer over a place.
struct CarriedLook {
  TGamePoint at;  // where the pointer holds her, over the place
  int pose = 0;
  bool underPointer = false;  // drawn where the pointer holds her
  bool ringLit = false;       // the ring of the place lights (a machine's, or a stall's)
  bool otherRingLit = false;  // some other place's ring lights
  bool faint = false;         // drawn faint: what hangs there is not going in
  // Seated there: in a workout or stretching pose, or inside a shower's stall.
  bool LooksSeated(const DropPlace& place) const {
    const bool inSeatPose = pose == TBrellumCustomer::kStateStretching || pose >= TBrellumCustomer::kStateCardio;
    return inSeatPose || (place.shower && !underPointer);
  }
};

// Whether the customer let go over the place is seated there.
bool SeatedAt(const DropPlace& place, TBrellumCustomer& customer) {
  if (place.shower) return place.shower->GetCustomer().get() == &customer;
  return place.machine->GetCustomer().get() == &customer && (customer.IsWorkingOut() || customer.IsStretching());
}

// Whether a word went up over the place: a machine's own word, or a floating word that was not
// there before.
bool WordSaidOver(TLevelModel& model, const DropPlace& place, size_t floatingWordsBefore) {
  if (place.machine) {
    const TMovingParticle* word = place.machine->GetMessageText();
    return word && word->IsVisible();
  }
  return model.GetFloatingTexts().size() > floatingWordsBefore;
}

class GymPointerTest : public BotBench {
 protected:
  // A press on the customer's middle; answers whether the player now holds her.
  bool PickUp(TLevelModel& model, const std::shared_ptr<TBrellumCustomer>& customer) {
    const TRect hit = customer->GetHitRect();
    const TGamePoint middle{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    Send(kEventMouseMove, middle.x, middle.y);
    Send(kEventLeftDown, middle.x, middle.y);
    return model.GetSelectedCustomer() == customer;
  }
  // Picks the customer up by her middle, drags her in steps and lets her go at `to`; answers
  // whether she was picked up.
  bool DragAndLetGo(TLevelModel& model, const std::shared_ptr<TBrellumCustomer>& customer, const TGamePoint& to) {
    if (!PickUp(model, customer)) return false;
    constexpr int kMoves = 6;
    const TRect hit = customer->GetHitRect();
    const TGamePoint press{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    for (int i = 1; i <= kMoves; ++i)
      Send(kEventMouseMove, press.x + (to.x - press.x) * i / kMoves, press.y + (to.y - press.y) * i / kMoves);
    Send(kEventLeftUp, to.x, to.y);
    return true;
  }
  // Presses on the customer (by the middle of her picture, or by her head), drags her over
  // the place's point in steps and answers what she looks like there; the release is the
  // caller's.
  CarriedLook CarryOver(TLevelModel& model, const std::shared_ptr<TBrellumCustomer>& customer, const DropPlace& place,
                        bool byHead) {
    const TRect hit = customer->GetHitRect();
    const TGamePoint press{(hit.left + hit.right) / 2, byHead ? hit.top + 4 : (hit.top + hit.bottom) / 2};
    const TGamePoint grab{press.x - customer->GetPosition().x, press.y - customer->GetPosition().y};
    // A release within a drag's reach of the press is a click on her, no drop: the pointer
    // ends on a point of the place out of that reach (she may stand on the place herself).
    const auto isDrag = [&](const TGamePoint& p) {
      return std::abs(p.x - press.x) >= TBrellumCustomer::kDragThreshold ||
             std::abs(p.y - press.y) >= TBrellumCustomer::kDragThreshold;
    };
    CarriedLook look;
    look.at = place.at;
    for (size_t i = 0; i < place.others.size() && !isDrag(look.at); ++i) look.at = place.others[i];
    EXPECT_TRUE(isDrag(look.at)) << "no point of the place lies a drag away from her";
    Send(kEventMouseMove, press.x, press.y);
    Send(kEventLeftDown, press.x, press.y);
    EXPECT_TRUE(customer->IsCarried()) << "not picked up";
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i)
      Send(kEventMouseMove, press.x + (look.at.x - press.x) * i / kMoves, press.y + (look.at.y - press.y) * i / kMoves);
    look.pose = customer->GetState();
    look.underPointer = customer->GetPosition() == TGamePoint{look.at.x - grab.x, look.at.y - grab.y};
    const auto lit = [](const TMachines& machine) {
      const TUnderlayerAnimSprite* ring = machine.GetLocator();
      return ring && ring->GetState() == 0 && ring->GetFrame() == 0;
    };
    look.ringLit = place.machine ? lit(*place.machine) : place.shower->IsRingLit();
    for (const auto& machine : model.GetMachines())
      if (machine != place.machine && machine->IsVisible() && lit(*machine)) look.otherRingLit = true;
    for (const auto& shower : model.GetShowers())
      if (shower != place.shower && shower->IsRingLit()) look.otherRingLit = true;
    look.faint = customer->HasRefusedLook();
    return look;
  }
  // Presses the hint's "Got it!" button as the player does.
  void PressGotIt() {
    TWindow* button = manager_->GetTopModal()->FindChild(str("ContinueTutorial"), -1);
    ASSERT_NE(button, nullptr);
    const TRect place = button->GetScreenRect();
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    Send(kEventMouseMove, x, y);
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
  }
  void Click(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
    Step();
  }
};

// Every story day and the endless gym, each with its intro card up: the card takes no
// presses of its own, so they come to the gym beside it; a press there on a station or a
// shower is no order. Kesh has no job, no tick shows, and she does not set off when the day
// begins. Once the day is under way the same press is an order.
TEST_F(GymPointerTest, NoDayTakesOrdersBesideItsIntroCard) {
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = DayName(level);
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr) << day;
    Step();  // the intro's first update puts the card up
    ASSERT_EQ(game->Model().GetState(), kLevelIntro) << day;
    ASSERT_NE(game->GetLevelDialog()->GetParent(), nullptr) << day << ": no intro card";
    THeroineTaskQueue* tasks = game->Model().GetTaskQueue();
    ASSERT_NE(tasks, nullptr) << day;

    struct Target {
      std::string what;
      TGamePoint at;
      std::function<bool()> ticked;
    };
    std::vector<Target> targets;
    // A station out of sight (the endless gym's snack cart before it comes) takes no press.
    for (const auto& station : game->Model().GetStations()) {
      const auto at = PointOn(*station, [&](const TGamePoint& p) { return station->IsOnStation(p); });
      if (!at) continue;
      TStations* s = station.get();
      targets.push_back({"station " + std::to_string(station->GetKind()), *at, [s] {
                           for (int badge = 0; badge < 2; ++badge)
                             if (const TBrellumStateAnim* tick = s->GetTaskBadge(badge); tick && tick->IsVisible())
                               return true;
                           return false;
                         }});
    }
    for (size_t i = 0; i < game->Model().GetShowers().size(); ++i) {
      TShower* shower = game->Model().GetShowers()[i].get();
      const auto at = PointOn(*shower, [&](const TGamePoint& p) { return shower->IsOnShower(p); });
      if (!at) continue;
      targets.push_back({"shower " + std::to_string(i), *at, [shower] {
                           const TBrellumStateAnim* tick = shower->GetTaskBadge();
                           return tick && tick->IsVisible();
                         }});
    }
    ASSERT_GE(targets.size(), 2u) << day << ": fewer than a station and a shower to press";

    for (const Target& target : targets) {
      Click(target.at);
      EXPECT_EQ(tasks->GetTaskCount(), 0) << day << ": a press on " << target.what << " beside the intro card";
      EXPECT_FALSE(target.ticked()) << day << ": " << target.what << " shows a tick";
    }
    SendButton("lets_workout");
    StepFor(1000);
    ASSERT_NE(game->Model().GetState(), kLevelIntro) << day;
    EXPECT_EQ(tasks->GetTaskCount(), 0) << day << ": a job was waiting when the day began";

    // Under way (and with no lesson holding the presses), a press on a station is an order.
    if (!game->Model().IsTutorialRunning() && !game->Model().GetStations().empty()) {
      Click(targets.front().at);
      EXPECT_EQ(tasks->GetTaskCount(), 1) << day << ": a press on " << targets.front().what << " in play";
    }
    Close();
  }
}

// Every story day and the endless gym, at every point where two machines' drop areas
// overlap: a customer carried there is shown on one machine at most and only that machine's
// ring lights (each kind of customer the day brings, carried over every such point), and
// her drop seats her on that machine, or on none where none was shown. A drop is tried at
// every such point, the day's kinds of customer taking turns; where a day's machines overlap
// as an earlier day's did (the same machines on the same cells), at the corners and the
// middle of the overlap (a drop takes a while, and the days share their overlaps).
TEST_F(GymPointerTest, WhereMachinesOverlapTheDropSeatsWhereTheHoverShowed) {
  int overlapsMet = 0;
  std::set<std::string> droppedOn;
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = DayName(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelModel& model = game->Model();
    const std::vector<Overlap> overlaps = OverlapsOf(model);
    if (overlaps.empty()) {
      Close();
      continue;
    }
    std::set<std::string> pairs;
    for (const Overlap& overlap : overlaps) pairs.insert(Describe(overlap.machines));
    overlapsMet += static_cast<int>(pairs.size());
    std::vector<std::string> kinds;
    for (const auto& customer : model.GetCustomers())
      if (std::find(kinds.begin(), kinds.end(), customer->GetTypeName().c_str()) == kinds.end())
        kinds.push_back(customer->GetTypeName().c_str());
    ASSERT_FALSE(kinds.empty()) << day;
    // Each customer carried comes fresh to the front of an empty line and leaves the gym
    // after her drop, so that every drop meets the machines free as the day began.
    EmptyTheGym(*game);

    for (const std::string& kind : kinds) {
      const std::shared_ptr<TBrellumCustomer> customer = FreshAtTheFront(model, kind);
      ASSERT_TRUE(PickUp(model, customer)) << day << ", " << kind;
      for (const Overlap& overlap : overlaps) {
        Send(kEventMouseMove, overlap.at.x, overlap.at.y);
        ShownOn(model, *customer, day + ", " + kind + " over " + Describe(overlap));
      }
      Send(kEventLeftUp, customer->GetHome().x, customer->GetHome().y);
      LeaveTheGym(model, customer);
    }

    const bool metBefore = std::includes(droppedOn.begin(), droppedOn.end(), pairs.begin(), pairs.end());
    droppedOn.insert(pairs.begin(), pairs.end());
    for (size_t i = 0; i < overlaps.size() && !HasFailure(); ++i) {
      const Overlap& overlap = overlaps[i];
      if (metBefore && !IsCornerOrMiddle(overlaps, overlap)) continue;
      const std::string& kind = kinds[i % kinds.size()];
      const std::string where = day + ", " + kind + " dropped " + Describe(overlap);
      const std::shared_ptr<TBrellumCustomer> customer = FreshAtTheFront(model, kind);
      ASSERT_TRUE(PickUp(model, customer)) << where;
      Send(kEventMouseMove, overlap.at.x, overlap.at.y);
      TMachines* shown = ShownOn(model, *customer, where);
      Send(kEventLeftUp, overlap.at.x, overlap.at.y);
      const std::shared_ptr<TMachines> seat = customer->GetMachine();
      EXPECT_EQ(seat.get(), shown) << where << ": shown on " << Describe(shown) << ", seated on "
                                   << Describe(seat.get());
      LeaveTheGym(model, customer);
      if (seat) seat->PlayLoop(TMachines::kStateNormal);
    }
    Close();
  }
  EXPECT_GT(overlapsMet, 0) << "no day has machines whose drop areas overlap";
}

// How a place stands when a customer is carried over it.
enum class PlaceCondition { kFree, kDirty, kBroken, kTaken };
const char* Describe(PlaceCondition condition) {
  switch (condition) {
    case PlaceCondition::kFree: return "free";
    case PlaceCondition::kDirty: return "dirty";
    case PlaceCondition::kBroken: return "broken";
    case PlaceCondition::kTaken: return "taken";
  }
  return "?";
}

// Day 1.10's gym, every drop place (the machines, the mat, the showers) as it can stand (free,
// dirty, broken, someone on it or in it; the mat free or taken), and customers of every kind
// carried from everywhere they can be picked up: from the line, from the mat where she
// stretches, from a machine whose goal is done, done with all her goals. Dragged over a place,
// a customer looks seated there (moved onto it, or in its pose, its ring lit) only where
// letting go seats her: over a place that would refuse her she hangs under the pointer, drawn
// faint (inside a stall's frame she would otherwise look taken in), and let go there she goes
// back while a word over the place says why.
TEST_F(GymPointerTest, ACarriedCustomerLooksSeatedOnlyWhereHerDropSeatsHer) {
  TGame* game = StartPlaying(10);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  EmptyTheGym(*game);
  const auto machineAt = [&](int column, int row) -> std::shared_ptr<TMachines> {
    for (const auto& machine : model.GetMachines())
      if (machine->IsVisible() && machine->GetGridPosition() == TGamePoint{column, row}) return machine;
    ADD_FAILURE() << "day 1.10 has no machine at column " << column << " row " << row;
    return nullptr;
  };
  const std::shared_ptr<TMachines> mat = machineAt(0, 1), bench = machineAt(1, 1), treadmill = machineAt(1, 2);
  ASSERT_TRUE(mat && bench && treadmill);
  ASSERT_EQ(mat->GetWorkOutType(), kWorkoutMat);

  const std::vector<DropPlace> places = DropPlacesOf(model);
  ASSERT_FALSE(HasFailure());
  const auto conditionsOf = [](const DropPlace& place) -> std::vector<PlaceCondition> {
    if (place.shower) return {PlaceCondition::kFree, PlaceCondition::kBroken, PlaceCondition::kTaken};
    if (place.machine->GetWorkOutType() == kWorkoutMat) return {PlaceCondition::kFree, PlaceCondition::kTaken};
    return {PlaceCondition::kFree, PlaceCondition::kDirty, PlaceCondition::kBroken, PlaceCondition::kTaken};
  };

  const auto seat = [&](const std::shared_ptr<TBrellumCustomer>& customer, TMachines& machine) {
    model.GetWaitingLine()->RemoveFromQueue(customer);
    const TGamePoint at = machine.GetPosition();
    EXPECT_TRUE(machine.OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 60}, customer));
    EXPECT_EQ(machine.GetCustomer(), customer);
  };
  const auto fillUntil = [](TBrellumCustomer& customer, const std::function<bool()>& done) {
    for (int tick = 0; tick < 100 && !done(); ++tick) customer.FillGoals();
    EXPECT_TRUE(done());
  };
  // Someone else on the place: one who works out on every kind of machine, or one done with
  // her goals (a power bar finishes them) in the shower.
  const auto occupy = [&](const DropPlace& place) {
    if (place.machine) {
      const std::shared_ptr<TBrellumCustomer> occupant = FreshAtTheFront(model, "HungryManS");
      seat(occupant, *place.machine);
      return occupant;
    }
    const std::shared_ptr<TBrellumCustomer> occupant = FreshAtTheFront(model, "Jogger");
    model.GetWaitingLine()->RemoveFromQueue(occupant);
    auto powerBar = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
    powerBar->SetFrame(TRequestItem::kFrameWaiting);
    occupant->GiveItem(powerBar, kItemPowerUp);
    EXPECT_TRUE(occupant->AreAllGoalsDone());
    const TGamePoint at = place.shower->GetPosition();
    EXPECT_TRUE(place.shower->OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 70}, occupant));
    EXPECT_EQ(place.shower->GetCustomer(), occupant);
    return occupant;
  };
  struct From {
    const char* what;
    std::function<std::shared_ptr<TBrellumCustomer>()> make;
  } const froms[] = {
      {"a jogger from the line", [&] { return FreshAtTheFront(model, "Jogger"); }},
      {"Hank from the line", [&] { return FreshAtTheFront(model, "HungryManC"); }},
      {"Hank on a serious day from the line", [&] { return FreshAtTheFront(model, "HungryManS"); }},
      {"a jogger stretching on the mat",
       [&] {
         auto customer = FreshAtTheFront(model, "Jogger");
         seat(customer, *mat);
         EXPECT_TRUE(customer->IsStretching());
         return customer;
       }},
      {"Hank done with the bench, cardio left",
       [&] {
         auto customer = FreshAtTheFront(model, "HungryManC");
         seat(customer, *bench);
         fillUntil(*customer, [&] { return !customer->IsWorkingOut(); });
         return customer;
       }},
      {"a jogger done with every goal",
       [&] {
         auto customer = FreshAtTheFront(model, "Jogger");
         seat(customer, *treadmill);
         fillUntil(*customer, [&] { return customer->GetRequest() == TBrellumCustomer::kRequestShower; });
         return customer;
       }},
  };
  int shownSeated = 0, hung = 0;
  // Picked up by the middle, or by the head, which stands above the mat's own area.
  for (const bool byHead : {false, true})
    for (const From& from : froms)
      for (const DropPlace& place : places)
        for (const PlaceCondition condition : conditionsOf(place)) {
          const std::string where = std::string(from.what) + (byHead ? ", taken by the head," : "") + " over " +
                                    place.what + ", " + Describe(condition);
          SCOPED_TRACE(where);
          for (const auto& m : model.GetMachines()) {
            if (m->IsDirty()) m->SetDirty(false);
            m->PlayLoop(TMachines::kStateNormal);
          }
          for (const auto& s : model.GetShowers()) s->PlayState(TShower::kStateFree);
          const std::shared_ptr<TBrellumCustomer> customer = from.make();
          // Her own machine is free, or hers: it stands as she left it.
          if (place.machine && place.machine == customer->GetMachine() && condition != PlaceCondition::kFree) {
            place.machine->ReleaseCustomer();
            model.SetSelectedCustomer(nullptr);
            LeaveTheGym(model, customer);
            continue;
          }
          std::shared_ptr<TBrellumCustomer> occupant;
          switch (condition) {
            case PlaceCondition::kFree: break;
            case PlaceCondition::kDirty: place.machine->SetDirty(true); break;
            case PlaceCondition::kBroken:
              if (place.machine)
                place.machine->SetBroken(true);
              else
                place.shower->PlayState(TShower::kStateDisaster);
              break;
            case PlaceCondition::kTaken: occupant = occupy(place); break;
          }
          if (place.machine)
            if (TMovingParticle* word = place.machine->GetMessageText()) word->SetVisible(false);

          const CarriedLook look = CarryOver(model, customer, place, byHead);
          ASSERT_EQ(model.GetSelectedCustomer(), customer);
          const bool looksSeated = look.LooksSeated(place);
          const size_t wordsBefore = model.GetFloatingTexts().size();
          Send(kEventLeftUp, look.at.x, look.at.y);
          const bool seated = SeatedAt(place, *customer);
          EXPECT_EQ(looksSeated, seated) << "dragged there she " << (looksSeated ? "looks seated" : "hangs")
                                         << " (pose " << look.pose << "), let go she is " << (seated ? "" : "not ")
                                         << "seated";
          if (place.shower || place.machine->GetLocator())
            EXPECT_EQ(look.ringLit, seated) << "the ring " << (look.ringLit ? "lit" : "stayed plain");
          EXPECT_FALSE(look.otherRingLit) << "another place's ring lit";
          if (place.shower) EXPECT_FALSE(place.shower->IsRingLit()) << "let go, the stall's ring stays lit";
          EXPECT_EQ(look.faint, !seated) << "dragged there she is drawn " << (look.faint ? "faint" : "whole");
          EXPECT_FALSE(customer->HasRefusedLook()) << "let go, she is still drawn faint";
          if (!seated) {
            EXPECT_TRUE(look.underPointer) << "refused, she is not drawn under the pointer";
            EXPECT_TRUE(WordSaidOver(model, place, wordsBefore)) << "refused without a word";
          }
          (looksSeated ? shownSeated : hung)++;
          for (const auto& c : {customer, occupant}) {
            if (!c) continue;
            for (const auto& m : model.GetMachines())
              if (m->GetCustomer() == c) m->ReleaseCustomer();
            for (const auto& s : model.GetShowers())
              if (s->GetCustomer() == c) s->ReleaseCustomer();
          }
          model.SetSelectedCustomer(nullptr);
          LeaveTheGym(model, customer);
          if (occupant) LeaveTheGym(model, occupant);
        }
  EXPECT_GT(shownSeated, 0);
  EXPECT_GT(hung, 0);
}

// The lessons' first drags, as the player meets them (day 1.1: Hank to the bench the arrow
// shows; day 1.2: the jogger to its treadmill): carried over every other place of the gym she
// hangs under the pointer and, let go there, goes back with a word over the place; over the
// arrow's place she looks seated, and let go there she is seated.
TEST_F(GymPointerTest, InALessonACarriedCustomerLooksSeatedOnlyWhereHerDropSeatsHer) {
  for (const int level : {1, 2}) {
    SCOPED_TRACE(DayName(level));
    TGame* game = Load(level);
    ASSERT_NE(game, nullptr);
    SendButton("lets_workout");
    Step();
    auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
    ASSERT_NE(tutorial, nullptr);
    // The opening hints wait for "Got it!".
    ASSERT_TRUE(StepUntil([&] {
      if (game->IsButtonShown("ContinueTutorial")) PressGotIt();
      return tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag;
    }));
    const TTutorialAsk ask = tutorial->GetAsk();
    ASSERT_NE(ask.customer, nullptr);
    TLevelModel& model = game->Model();
    std::vector<DropPlace> places = DropPlacesOf(model);
    // The arrow's place last: her drop there ends the step.
    const auto arrow = std::find_if(places.begin(), places.end(), [&](const DropPlace& place) {
      return place.machine == ask.target || place.shower == ask.target;
    });
    ASSERT_NE(arrow, places.end()) << "the arrow shows no drop place";
    std::rotate(arrow, std::next(arrow), places.end());
    for (const DropPlace& place : places) {
      SCOPED_TRACE(place.what);
      if (place.machine)
        if (TMovingParticle* word = place.machine->GetMessageText()) word->SetVisible(false);
      const CarriedLook look = CarryOver(model, ask.customer, place, false);
      const size_t wordsBefore = model.GetFloatingTexts().size();
      Send(kEventLeftUp, look.at.x, look.at.y);
      const bool seated = SeatedAt(place, *ask.customer);
      EXPECT_EQ(seated, &place == &places.back()) << "the lesson wants her on the arrow's place";
      EXPECT_EQ(look.LooksSeated(place), seated) << "dragged there she " << (seated ? "hangs" : "looks seated")
                                                 << " (pose " << look.pose << ")";
      if (place.shower || place.machine->GetLocator()) EXPECT_EQ(look.ringLit, seated);
      EXPECT_FALSE(look.otherRingLit) << "another place's ring lit";
      if (!seated) {
        EXPECT_TRUE(look.underPointer) << "refused, she is not drawn under the pointer";
        EXPECT_TRUE(WordSaidOver(model, place, wordsBefore)) << "refused without a word";
      }
      Step();
    }
    Close();
  }
}

// Every story day and the endless gym: a customer let go where no machine, mat or shower is
// (on the floor, on each station, on a bar's counter and the bench beside it) goes back to the
// line, and a word at the drop says why: what she needs instead. Only a drop on a place that
// takes her, or that says why it does not, is answered otherwise.
TEST_F(GymPointerTest, ADropWhereNoPlaceIsSaysWhyOnEveryDay) {
  ASSERT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
  for (int level = 0; level <= StoryDays(); ++level) {
    const std::string day = DayName(level);
    TGame* game = StartPlaying(level);
    ASSERT_NE(game, nullptr) << day;
    TLevelModel& model = game->Model();
    EmptyTheGym(*game);
    const auto onAPlace = [&](const TGamePoint& p) {
      for (const auto& m : model.GetMachines())
        if (m->IsVisible() && m->IsOnMachine(p)) return true;
      for (const auto& s : model.GetShowers())
        if (s->IsVisible() && s->IsOnShower(p)) return true;
      return false;
    };
    struct Target {
      std::string what;
      TGamePoint at;
    };
    std::vector<Target> targets;
    for (const TGamePoint floor : {TGamePoint{400, 280}, TGamePoint{480, 260}, TGamePoint{300, 260}})
      if (!onAPlace(floor)) {
        targets.push_back({"the floor", floor});
        break;
      }
    for (const auto& station : model.GetStations()) {
      const std::string what = "station " + std::to_string(station->GetKind());
      if (const auto at = PointOn(*station, [&](const TGamePoint& p) { return station->IsOnStation(p) && !onAPlace(p); }))
        targets.push_back({what, *at});
      if (const auto at = PointOn(*station, [&](const TGamePoint& p) { return station->IsOnEmptyCounter(p) && !onAPlace(p); }))
        targets.push_back({what + "'s counter", *at});
    }
    // The bench beside the bar (bottom right), wherever a bar stands.
    targets.push_back({"the bench by the bar", {750, 520}});
    struct Who {
      const char* what;
      std::function<std::shared_ptr<TBrellumCustomer>()> make;
      const char* word;
    } const whos[] = {
        {"a jogger from the line", [&] { return FreshAtTheFront(model, "Jogger"); }, "Drag onto a machine!"},
        {"one done with her workout",
         [&] {
           const std::shared_ptr<TBrellumCustomer> done = FreshAtTheFront(model, "Jogger");
           auto powerBar = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
           powerBar->SetFrame(TRequestItem::kFrameWaiting);
           done->GiveItem(powerBar, kItemPowerUp);
           EXPECT_TRUE(done->AreAllGoalsDone());
           return done;
         },
         "Wants a shower"},
    };
    for (const Target& target : targets) {
      if (onAPlace(target.at)) continue;
      for (const Who& who : whos) {
        SCOPED_TRACE(day + ", " + who.what + " let go on " + target.what);
        const std::shared_ptr<TBrellumCustomer> customer = who.make();
        const TGamePoint home = customer->GetPosition();
        const std::vector<std::shared_ptr<TMovingParticle>> before(model.GetFloatingTexts().begin(),
                                                                   model.GetFloatingTexts().end());
        ASSERT_TRUE(DragAndLetGo(model, customer, target.at));
        EXPECT_FALSE(customer->IsCarried());
        EXPECT_EQ(customer->GetPosition(), home) << "she goes back where she stood";
        std::vector<std::string> words;
        for (const auto& text : model.GetFloatingTexts())
          if (text && text->GetText() && std::find(before.begin(), before.end(), text) == before.end())
            words.push_back(text->GetText()->GetString().c_str());
        ASSERT_EQ(words.size(), 1u) << "the drop said nothing";
        EXPECT_NE(words.front().find(who.word), std::string::npos) << words.front();
        Step();
        LeaveTheGym(model, customer);
      }
    }
    Close();
  }
}

// The carry holds the pointer, so a customer may be let go off the window: below the gym, past
// its sides, over its top. She goes back, and the word saying why starts where it can be read,
// within the gym, not below its bottom edge where it never rose into sight.
TEST_F(GymPointerTest, ADropOffTheWindowIsAnsweredWithinIt) {
  ASSERT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
  TGame* game = StartPlaying(1);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  EmptyTheGym(*game);
  const int width = model.GetViewWidth(), height = model.GetViewHeight();
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  const struct {
    const char* what;
    TGamePoint at;
  } drops[] = {
      {"below the gym", {width / 2, height + 100}},
      {"past its right side", {width + 100, height / 2}},
      {"past its left side, low", {-100, height - 10}},
      {"over its top", {width / 2, -100}},
  };
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.what);
    const std::shared_ptr<TBrellumCustomer> customer = FreshAtTheFront(model, "Jogger");
    const TGamePoint home = customer->GetPosition();
    const std::vector<std::shared_ptr<TMovingParticle>> before(model.GetFloatingTexts().begin(),
                                                               model.GetFloatingTexts().end());
    ASSERT_TRUE(DragAndLetGo(model, customer, drop.at));
    EXPECT_FALSE(customer->IsCarried());
    EXPECT_EQ(customer->GetPosition(), home) << "she goes back where she stood";
    std::shared_ptr<TMovingParticle> said;
    for (const auto& text : model.GetFloatingTexts())
      if (text && text->GetText() && std::find(before.begin(), before.end(), text) == before.end()) said = text;
    ASSERT_NE(said, nullptr) << "the drop said nothing";
    Step();
    const TRect lines = said->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(said->GetSpec(), overlay));
    EXPECT_TRUE(lines.left >= 0 && lines.top >= 0 && lines.right <= width && lines.bottom <= height)
        << "\"" << said->GetText()->GetString().c_str() << "\" starts at (" << lines.left << "," << lines.top << ")-("
        << lines.right << "," << lines.bottom << ")";
    LeaveTheGym(model, customer);
  }
  Close();
}

// Day 1.3: the front customer is carried to a machine. The one behind her does not jump to the
// front: she walks there, in steps the eye can follow, and a press on her as she goes picks
// her up where she is drawn (the player who goes straight back for her finds her on the spot
// she stood on). Let go on the floor, she walks on to the front.
TEST_F(GymPointerTest, AsTheLineClosesUpAPressWhereACustomerIsDrawnPicksHerUp) {
  TGame* game = StartPlaying(3);
  ASSERT_NE(game, nullptr);
  TLevelModel& model = game->Model();
  TWaitingLine& line = *model.GetWaitingLine();
  ASSERT_TRUE(StepUntil([&] { return line.GetQueue().size() >= 2; }, 60000));
  const std::shared_ptr<TBrellumCustomer> first = line.GetQueue().front().lock();
  const std::shared_ptr<TBrellumCustomer> next = std::next(line.GetQueue().begin())->lock();
  ASSERT_TRUE(first && next);
  std::shared_ptr<TMachines> machine;
  for (const auto& m : model.GetMachines())
    if (m->IsVisible() && m->WouldSeat(first)) machine = m;
  ASSERT_NE(machine, nullptr) << "no machine takes the front customer";
  const TGamePoint front{TWaitingLine::kQueueSpotsX[0], TWaitingLine::kQueueY};
  const TGamePoint stoodAt = next->GetPosition();
  ASSERT_NE(stoodAt, front);
  const TRect stood = next->GetHitRect();
  const TGamePoint pressAt{(stood.left + stood.right) / 2, (stood.top + stood.bottom) / 2};

  ASSERT_TRUE(PickUp(model, first));
  const TGamePoint seat{machine->GetPosition().x + 60, machine->GetPosition().y + 60};
  Send(kEventMouseMove, seat.x, seat.y);
  Send(kEventLeftUp, seat.x, seat.y);
  ASSERT_EQ(first->GetMachine(), machine);
  EXPECT_EQ(next->GetPosition().x, stoodAt.x) << "she jumped to the front";
  EXPECT_EQ(next->GetHome().x, front.x) << "her place is the front";

  Send(kEventMouseMove, pressAt.x, pressAt.y);
  Send(kEventLeftDown, pressAt.x, pressAt.y);
  ASSERT_EQ(model.GetSelectedCustomer(), next) << "a press on the spot she stood on, the moment the line closes up";
  Send(kEventLeftUp, pressAt.x, pressAt.y);
  int longestStep = 0;
  TGamePoint was = next->GetPosition();
  const bool walked = StepUntil(
      [&] {
        longestStep = std::max(longestStep, std::abs(next->GetPosition().x - was.x));
        was = next->GetPosition();
        if (next->GetPosition().x < (stoodAt.x + front.x) / 2 || model.GetSelectedCustomer()) return false;
        // Half way: a press where she is drawn, a drag onto the floor and a release.
        return PickUp(model, next);
      },
      2000);
  ASSERT_TRUE(walked) << "she never came half way, or a press on her there missed";
  Send(kEventMouseMove, 400, 300);
  Send(kEventLeftUp, 400, 300);
  EXPECT_EQ(model.GetSelectedCustomer(), nullptr);
  ASSERT_TRUE(StepUntil(
      [&] {
        longestStep = std::max(longestStep, std::abs(next->GetPosition().x - was.x));
        was = next->GetPosition();
        return next->GetPosition() == front;
      },
      2000))
      << "she stopped at " << next->GetPosition().x;
  EXPECT_EQ(next->GetHome().x, front.x);
  EXPECT_LE(longestStep, 10) << "a step the eye cannot follow";
}

// Day 1.3, three in line: the front customer is seated and the two behind walk up. A press a
// moment later where the second stood goes to her, the customer the player saw there, though
// the third is walking into that place; once the line has closed up, a press there takes
// the one standing there now.
TEST_F(GymPointerTest, APressJustAsTheLineMovesTakesTheCustomerWhoStoodThere) {
  struct Case {
    const char* when;
    int afterMs;  // from the front customer's seating to the press
    bool secondTaken;  // else the third
  } const cases[] = {{"at once", 0, true}, {"a moment later", 300, true}, {"the line closed up", 1500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    TGame* game = StartPlaying(3);
    ASSERT_NE(game, nullptr);
    TLevelModel& model = game->Model();
    TWaitingLine& line = *model.GetWaitingLine();
    ASSERT_TRUE(StepUntil([&] { return line.GetQueue().size() >= 3; }, 60000));
    auto at = line.GetQueue().begin();
    const std::shared_ptr<TBrellumCustomer> first = (at++)->lock();
    const std::shared_ptr<TBrellumCustomer> second = (at++)->lock();
    const std::shared_ptr<TBrellumCustomer> third = at->lock();
    ASSERT_TRUE(first && second && third);
    ASSERT_TRUE(StepUntil([&] { return third->GetPosition() == third->GetHome(); }, 5000));
    std::shared_ptr<TMachines> machine;
    for (const auto& m : model.GetMachines())
      if (m->IsVisible() && m->WouldSeat(first)) machine = m;
    ASSERT_NE(machine, nullptr) << "no machine takes the front customer";
    const TRect stood = second->GetHitRect();
    const TGamePoint pressAt{(stood.left + stood.right) / 2, (stood.top + stood.bottom) / 2};

    ASSERT_TRUE(PickUp(model, first));
    const TGamePoint seat{machine->GetPosition().x + 60, machine->GetPosition().y + 60};
    Send(kEventMouseMove, seat.x, seat.y);
    Send(kEventLeftUp, seat.x, seat.y);
    ASSERT_EQ(first->GetMachine(), machine);
    if (c.afterMs > 0) StepFor(c.afterMs);
    if (c.afterMs == 300) ASSERT_TRUE(third->IsInHitRect(pressAt)) << "the third is drawn where the second stood";
    Send(kEventMouseMove, pressAt.x, pressAt.y);
    Send(kEventLeftDown, pressAt.x, pressAt.y);
    EXPECT_EQ(model.GetSelectedCustomer(), c.secondTaken ? second : third);
    Send(kEventLeftUp, pressAt.x, pressAt.y);
    Close();
  }
}

}  // namespace
}  // namespace game_bot

