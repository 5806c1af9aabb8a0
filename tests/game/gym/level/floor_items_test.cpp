// Used items on the gym's floor: where each is put down (whole, apart from the others and off
// what the player clicks) and which one a press on them takes (the one drawn on top there).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

// A used item's picture: 32 pixels square, hanging from its top-left corner.
constexpr const char* kItemArt = "images/test/used_item.xml";

class FloorItemsTest : public GymTest {
 protected:
  TGame& Play() {
    AddAnimation(kItemArt, 3, 32, 32);
    TGame& game = PlayWithArt();
    EmptyTheGym(game);
    return game;
  }
  std::shared_ptr<TRequestItem> UsedItem(TGame& game, int kind) {
    auto item = TRequestItem::Create(str("assets/") + kItemArt, kind, TGame::kObjectLayer);
    item->SetGame(&game.Model());
    item->SetVisible(true);  // as a station shows it
    game.Model().AddRequestItem(item);
    return item;
  }
  // The customer joins the level, shown.
  std::shared_ptr<TBrellumCustomer> Customer(TGame& game, const std::shared_ptr<TBrellumCustomer>& customer) {
    game.Model().AddCustomer(customer);
    customer->SetGame(&game.Model());
    customer->SetVisible(true);
    return customer;
  }
  // Lays the item on the floor as the level had it before: at `at`, over whatever lies there.
  static void LayDirectly(TGame& game, const std::shared_ptr<TRequestItem>& item, TGamePoint at) {
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y), 0);
    game.Model().AddToRoot(item);
    game.Model().AddFloorItem(item);
  }
};

// Two customers in turn leave a used item at one spot, beside a machine and beside the water
// station: each item lies whole, apart from the other and off everything the player clicks
// (the machines, the station, the shower, the customers), on the floor above the HUD's panel.
TEST_F(FloorItemsTest, ItemsLeftAtOneSpotLieApartAndClearOfWhatThePlayerClicks) {
  enum class Where { kBesideAMachine, kBesideTheStation };
  struct Case {
    const char* what;
    Where where;
  } const cases[] = {
      {"beside a machine", Where::kBesideAMachine},
      {"beside the station", Where::kBesideTheStation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = Play();
    ASSERT_EQ(game.Model().CountMachines(), 2);
    ASSERT_EQ(game.Model().CountStations(), 1);
    // The bike, mid-floor.
    const std::shared_ptr<TMachines> machine = game.Model().GetMachines()[1];
    const std::shared_ptr<TStations> station = game.Model().GetStations()[0];
    std::vector<std::shared_ptr<TBrellumCustomer>> customers;
    for (int i = 0; i < 2; ++i) {
      auto customer = TBrellumCustomer::CreateByType("Jogger");
      ASSERT_NE(customer, nullptr);
      customers.push_back(Customer(game, customer));
    }
    TGamePoint first{};
    for (size_t i = 0; i < customers.size(); ++i) {
      const auto& customer = customers[i];
      if (c.where == Where::kBesideAMachine) {
        customer->SeatOnMachine(machine->GetWorkOutType(), 1.0f, 0, machine);
        ASSERT_EQ(customer->GetMachine(), machine);
        const TRect bounds = machine->GetBounds(0);
        first = TGamePoint{bounds.right + 25, bounds.top - 25};
      } else {
        // Standing where her used item would land on the station's press area.
        customer->SetPosition(400, 300);
        const TRect press = station->GetPressArea();
        const TRect body = customer->TBrellumStateAnim::GetBounds(0);
        customer->SetPosition(static_cast<float>(400 + press.left + 4 - (body.right + 25)),
                              static_cast<float>(300 + press.top + 4 - (body.top - 25)));
      }
      const int kind = i == 0 ? kItemTowel : kItemWater;
      customer->GiveItem(UsedItem(game, kind), kind);
    }
    const TLevelModel::ItemList& lying = game.Model().GetFloorItems();
    ASSERT_EQ(lying.size(), 2u);
    if (c.where == Where::kBesideAMachine)
      EXPECT_EQ(lying[0]->GetPosition(), first) << "the first keeps its place beside the machine";
    const std::vector<TRect> taken = game.TakenFloor();
    const TRect hud = TScoreBoard::CoveredFloor();
    for (size_t a = 0; a < lying.size(); ++a) {
      const TRect picture = lying[a]->GetBounds(0);
      EXPECT_TRUE(picture.left >= 0 && picture.top >= 0 && picture.right <= 800 && picture.bottom <= 600)
          << "item " << a << " off the floor: " << picture.left << "," << picture.top << "-" << picture.right << ","
          << picture.bottom;
      EXPECT_FALSE(picture.Overlaps(hud)) << "item " << a << " under the panel";
      for (const TRect& area : taken)
        EXPECT_FALSE(picture.Overlaps(area)) << "item " << a << " at " << picture.left << "," << picture.top
                                             << " lies on " << area.left << "," << area.top << "-" << area.right
                                             << "," << area.bottom;
      for (size_t b = 0; b < a; ++b)
        EXPECT_FALSE(picture.Overlaps(lying[b]->GetBounds(0)))
            << "item " << a << " at " << picture.left << "," << picture.top << "-" << picture.right << ","
            << picture.bottom << " lies on item " << b;
    }
    for (const auto& customer : customers) game.Model().RemoveCustomer(customer);
  }
}

// Items lying over each other (as they were left before) or side by side: a click takes the one
// drawn on top under the pointer, whatever order they were put down or made in; the margin
// that makes an item easy to hit gives way to another's picture, and to a machine.
TEST_F(FloorItemsTest, AClickTakesTheItemDrawnOnTopUnderThePointer) {
  enum class Takes { kFirst, kSecond, kMachine };
  struct Case {
    const char* what;
    TGamePoint first, second;  // where each item lies, in the order they were put down
    int heroineY;              // items at or below her point are drawn after her, over the others
    TGamePoint click;
    Takes takes;
  } const cases[] = {
      {"on both, the later put down on top", {300, 300}, {310, 310}, 100, {320, 320}, Takes::kSecond},
      {"on both, the one below her point on top", {310, 310}, {300, 300}, 305, {320, 320}, Takes::kFirst},
      {"on one, in the margin of the one on top", {300, 300}, {335, 300}, 100, {328, 310}, Takes::kFirst},
      {"in the margin, over a dirty machine", {0, 0}, {0, 0}, 100, {0, 0}, Takes::kMachine},
  };
  // Made in either order: a press follows the drawing, not the making.
  for (const bool madeInOrder : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (madeInOrder ? ", made in the order put down" : ", made the other way"));
      TGame& game = Play();
      const std::shared_ptr<TBrellumKesh> kesh = game.Model().GetKesh();
      const std::shared_ptr<TMachines> machine = game.Model().GetMachines()[0];
      kesh->SetPosition(700, static_cast<float>(c.heroineY));
      TGamePoint first = c.first, second = c.second, click = c.click;
      if (c.takes == Takes::kMachine) {
        // Just right of the machine's press area, a press inside the area's edge is within the
        // item's margin.
        const TRect press = machine->GetPressArea();
        first = TGamePoint{press.right + 4, press.top + 20};
        second = TGamePoint{press.right + 4, press.top + 60};
        click = TGamePoint{press.right - 2, press.top + 30};
        machine->SetDirty(true);
      }
      std::shared_ptr<TRequestItem> firstItem, secondItem;
      if (madeInOrder) {
        firstItem = UsedItem(game, kItemTowel);
        secondItem = UsedItem(game, kItemWater);
      } else {
        secondItem = UsedItem(game, kItemWater);
        firstItem = UsedItem(game, kItemTowel);
      }
      LayDirectly(game, firstItem, first);
      LayDirectly(game, secondItem, second);
      Click(click.x, click.y);
      EXPECT_EQ(firstItem->GetPendingTasks(), c.takes == Takes::kFirst ? 1 : 0);
      EXPECT_EQ(secondItem->GetPendingTasks(), c.takes == Takes::kSecond ? 1 : 0);
      EXPECT_EQ(machine->GetPendingTasks(), c.takes == Takes::kMachine ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace gym_test
