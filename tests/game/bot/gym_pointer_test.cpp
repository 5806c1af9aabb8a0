// The player's pointer over the real days' gyms: a press beside the day's intro card gives
// Kesh no job; where two machines' drop areas overlap, a customer carried there is shown on
// the machine her drop seats her on; a customer carried over any place looks seated there
// only where her drop seats her; as the line closes up, a press on a customer where she is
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
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/stations.h"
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

// Day 1.10's gym, every drop place (the machines, the mat, the showers, a dirty treadmill
// among them) and customers carried from everywhere they can be picked up: from the line,
// from the mat where she stretches, from a machine whose goal is done, done with all her goals.
// Dragged over a place, a customer looks seated there (moved onto it, or in its pose) only
// where letting go seats her: over a place that would refuse her she hangs under the pointer
// in her carried pose.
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
  const std::shared_ptr<TMachines> mat = machineAt(0, 1), bench = machineAt(1, 1), treadmill = machineAt(1, 2),
                                   dirty = machineAt(0, 2);
  ASSERT_TRUE(mat && bench && treadmill && dirty);
  ASSERT_EQ(mat->GetWorkOutType(), kWorkoutMat);

  // The places, each with a point of its own drop area that no other place shares.
  struct Place {
    std::string what;
    std::shared_ptr<TMachines> machine;
    std::shared_ptr<TShower> shower;
    TGamePoint at;
  };
  const auto placesAt = [&](const TGamePoint& p) {
    int count = 0;
    for (const auto& m : model.GetMachines()) count += m->IsOnMachine(p);
    for (const auto& s : model.GetShowers()) count += s->IsOnShower(p);
    for (const auto& s : model.GetStations()) count += s->IsOnStation(p);
    return count;
  };
  std::vector<Place> places;
  for (const auto& m : model.GetMachines()) {
    if (!m->IsVisible()) continue;
    const auto at = PointOn(*m, [&](const TGamePoint& p) { return m->IsOnMachine(p) && placesAt(p) == 1; });
    ASSERT_TRUE(at) << Describe(m.get());
    places.push_back({Describe(m.get()) + (m == dirty ? " (dirty)" : ""), m, nullptr, *at});
  }
  for (const auto& s : model.GetShowers()) {
    if (!s->IsVisible()) continue;
    const auto at = PointOn(*s, [&](const TGamePoint& p) { return s->IsOnShower(p) && placesAt(p) == 1; });
    ASSERT_TRUE(at);
    places.push_back({"the shower at x " + std::to_string(s->GetPosition().x), nullptr, s, *at});
  }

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
  struct From {
    const char* what;
    std::function<std::shared_ptr<TBrellumCustomer>()> make;
  } const froms[] = {
      {"a jogger from the line", [&] { return FreshAtTheFront(model, "Jogger"); }},
      {"Hank from the line", [&] { return FreshAtTheFront(model, "HungryManC"); }},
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
      for (const Place& place : places) {
        const std::string where =
            std::string(from.what) + (byHead ? ", taken by the head," : "") + " over " + place.what;
        SCOPED_TRACE(where);
        for (const auto& m : model.GetMachines()) {
          if (m->IsDirty() != (m == dirty)) m->SetDirty(m == dirty);
          if (!m->IsDirty()) m->PlayLoop(TMachines::kStateNormal);
        }
        const std::shared_ptr<TBrellumCustomer> customer = from.make();
        const TRect hit = customer->GetHitRect();
        const TGamePoint press{(hit.left + hit.right) / 2, byHead ? hit.top + 4 : (hit.top + hit.bottom) / 2};
        const TGamePoint grab{press.x - customer->GetPosition().x, press.y - customer->GetPosition().y};
        Send(kEventMouseMove, press.x, press.y);
        Send(kEventLeftDown, press.x, press.y);
        ASSERT_EQ(model.GetSelectedCustomer(), customer);
        constexpr int kMoves = 6;
        for (int i = 1; i <= kMoves; ++i)
          Send(kEventMouseMove, press.x + (place.at.x - press.x) * i / kMoves,
               press.y + (place.at.y - press.y) * i / kMoves);
        const int pose = customer->GetState();
        const bool inSeatPose = pose == TBrellumCustomer::kStateStretching || pose >= TBrellumCustomer::kStateCardio;
        // A shower shows her in its stall, not under the pointer.
        const bool inStall =
            place.shower && customer->GetPosition() != TGamePoint{place.at.x - grab.x, place.at.y - grab.y};
        const bool looksSeated = inSeatPose || inStall;
        Send(kEventLeftUp, place.at.x, place.at.y);
        const bool seated = place.shower ? place.shower->GetCustomer() == customer
                                         : place.machine->GetCustomer() == customer &&
                                               (customer->IsWorkingOut() || customer->IsStretching());
        EXPECT_EQ(looksSeated, seated) << "dragged there she " << (looksSeated ? "looks seated" : "hangs")
                                       << " (pose " << pose << "), let go she is " << (seated ? "" : "not ")
                                       << "seated";
        (looksSeated ? shownSeated : hung)++;
        for (const auto& m : model.GetMachines())
          if (m->GetCustomer() == customer) m->ReleaseCustomer();
        for (const auto& s : model.GetShowers())
          if (s->GetCustomer() == customer) s->ReleaseCustomer();
        model.SetSelectedCustomer(nullptr);
        LeaveTheGym(model, customer);
      }
  EXPECT_GT(shownSeated, 0);
  EXPECT_GT(hung, 0);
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

}  // namespace
}  // namespace game_bot

