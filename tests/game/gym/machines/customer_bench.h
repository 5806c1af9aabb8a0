// Customers for gym-object tests: a "Customers" table of two types and art for every state
// of each, so that a machine or shower can be offered a real carried customer. Customer
// frames are 40 x 80 with their registration point at the top-left corner.
#pragma once

#include <memory>
#include <string>

#include "game/gym/customers/brellum_customer.h"
#include "tests/game/gym/machines/gym_object_fixture.h"

namespace gym_object_test {

class CustomerBenchTest : public GymObjectTest {
 protected:
  void SetUp() override {
    GymObjectTest::SetUp();
    // A runner wants cardio (workout type 1) only; a lifter strength (2) only.
    Data("Customers = {"
         " Runner = { nID = 3, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 1, nBrellumGoal2 = -1,"
         "            nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 },"
         " Lifter = { nID = 9, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 2, nBrellumGoal2 = -1,"
         "            nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 } }");
    for (const char* type : {"runner", "lifter"}) AddCustomerArt(type);
    AddArt("assets/images/characters/icons/goal", 11, 30, 6);
    AddArt("assets/images/characters/icons/cardio", 18, 8, 20);
    AddArt("assets/images/characters/icons/strength", 18, 8, 20);
    AddArt("assets/images/characters/icons/bubble", 1, 40, 30);
    AddArt("assets/images/characters/icons/bubble_icons", 7, 16, 16);
  }
  // The customers go before the application object.
  void TearDown() override {
    customers_.clear();
    GymObjectTest::TearDown();
  }

  // A customer of the type shown in the gym at (x, y), held until the test ends.
  std::shared_ptr<TBrellumCustomer> Customer(const std::string& type, int x = 100, int y = 100, int colour = 0) {
    const TLuaTable entry = Table("sName = \"" + type + "\", nColorMatchColor = " + std::to_string(colour));
    auto customer = TBrellumCustomer::CreateFromEntry(entry, TBrellumCustomer::kEntryLayer);
    customer->SetGame(&Game().Model());
    customer->SetPosition(static_cast<float>(x), static_cast<float>(y));
    customer->SetVisible(true);
    customers_.push_back(customer);
    return customer;
  }
  // The same, picked up by the player.
  std::shared_ptr<TBrellumCustomer> Carried(const std::string& type, int colour = 0) {
    auto customer = Customer(type, 100, 100, colour);
    customer->SetState(5);
    return customer;
  }

  std::vector<std::shared_ptr<TBrellumCustomer>> customers_;
};

}  // namespace gym_object_test
