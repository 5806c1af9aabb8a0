// Customers on the gym bench: its script holds the "Customers" table, and fixture art for
// the customer types, their bars and badges is written as memory files. Customers made here
// belong to no level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/window_script_host.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/machines/machines.h"
#include "tests/game/gym/support/gym_bench_fixture.h"

namespace customer_test {

class BenchScriptHost : public TWindowScriptHost {
 public:
  explicit BenchScriptHost(TTaskList* tasks) : tasks_(tasks) {}
  TTaskList* GetTaskList() override { return tasks_; }
  bool SetClipboardText(const str&) override { return false; }
  void OpenBrowser(const str&) override {}
  str LookUpString(const str& label, const str (&)[5]) override { return label; }

 private:
  TTaskList* tasks_;
};

using gym_test::kCustomerHeight;
using gym_test::kCustomerWidth;
// Frame sizes of the bars' fixture art.
constexpr int kNeedsBarWidth = 8;
constexpr int kNeedsBarHeight = 20;

class CustomerTest : public gym_test::GymBenchTest {
 protected:
  // Script tasks run on the application's task list, and texts are their labels.
  std::unique_ptr<TWindowScriptHost> MakeScriptHost() override {
    return std::make_unique<BenchScriptHost>(platform_->GetTaskList());
  }

  void SetUp() override {
    GymBenchTest::SetUp();
    ASSERT_EQ(Run(R"(Customers = {
      Runner = { nID = 3, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 1, nBrellumGoal2 = -1,
                 nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 },
      Lifter = { nID = 9, nMaxEnergy = 10, nStartingEnergy = 10, nBrellumGoal1 = 1, nBrellumGoal2 = -1,
                 nBrellumGoal3 = 2, nPayment = 120, nSweaty = 1, fGoalFillRate = 1.0, fTimerDecayWaiting = 1500.9 },
      Pair = { nID = 1, nMaxEnergy = 10, nStartingEnergy = 10, nBrellumGoal1 = 1, nBrellumGoal2 = 2,
               nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 },
      Double = { nID = 7, nMaxEnergy = 10, nStartingEnergy = 10, nBrellumGoal1 = 1, nBrellumGoal2 = 1,
                 nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 },
      HungryManS = { nID = 5, nMaxEnergy = 8, nStartingEnergy = 8, nBrellumGoal1 = 2, nBrellumGoal2 = -1,
                     nBrellumGoal3 = -1, fGoalFillRate = 2.0, fTimerDecayWaiting = 3000 },
    })"),
              0);
    // The flight's strip has 8 frames: its frame 6 has a sound.
    for (const char* type : {"runner", "lifter", "pair", "double", "hungrymanc"}) AddCustomerArt(type, 8);
    AddSizedAnimation("goal", 11, 30, 6, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("cardio", 18, kNeedsBarWidth, kNeedsBarHeight, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("strength", 18, kNeedsBarWidth, kNeedsBarHeight, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("checkmark", 2, 12, 12, 0, 0, "assets/images/backgrounds/themes/common/");
    AddPictureAt("assets/images/fx/fx_mad/fx_mad_0001", 10, 4);
  }
  int Run(const std::string& text) { return script_->DoLuaString(text.c_str()); }

  // A picture under an exact name (the game asks for some without an extension).
  void AddPictureAt(const std::string& name, int width, int height) {
    files_.Add(name + ".png", sprite_test::EncodeFlatPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                0xFFFFFFFFu));
  }

  std::shared_ptr<TBrellumCustomer> MakeCustomer(const std::string& type, const std::string& entryExtras = "") {
    const TLuaTable entry = Table("sName = \"" + type + "\", " + entryExtras);
    return TBrellumCustomer::CreateFromEntry(entry, TBrellumCustomer::kEntryLayer);
  }

  // A customer shown in the gym at (x, y), as the waiting line leaves it.
  std::shared_ptr<TBrellumCustomer> ShownCustomer(const std::string& type, int x = 100, int y = 100) {
    auto customer = MakeCustomer(type);
    customer->SetPosition(static_cast<float>(x), static_cast<float>(y));
    customer->SetVisible(true);
    return customer;
  }
  // A bare machine at (x, y) whose animations are not loaded: enough to seat a customer on.
  // The bench keeps it until the test ends, as a level's list keeps its machines (a customer
  // only links to its machine).
  std::shared_ptr<TMachines> BareMachine(int x = 300, int y = 300) {
    auto machine = std::make_shared<TMachines>(TBrellumCustomer::kEntryLayer);
    machine->SetPosition(static_cast<float>(x), static_cast<float>(y));
    machines_.push_back(machine);
    return machine;
  }
  // Runs the customer's update `count` times by `ms`, with the clock moving along.
  void Tick(TBrellumCustomer& customer, int count, int ms) {
    for (int i = 0; i < count; ++i) {
      Advance(static_cast<uint32_t>(ms));
      customer.Update(ms);
    }
  }

  void TearDown() override {
    machines_.clear();
    GymBenchTest::TearDown();
  }

  std::vector<std::shared_ptr<TMachines>> machines_;
};

}  // namespace customer_test
