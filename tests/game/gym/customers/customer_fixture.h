// Customers on the game-sprite bench: the application on a manual clock, a window manager
// whose script holds the "Customers" table, and fixture art for the customer types, their
// bars and badges, written as memory files. Customers made here belong to no level.
#pragma once

#include <memory>
#include <string>

#include "core/script/lua_table.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/machines/machines.h"
#include "tests/core/ui/window_manager_fixture.h"
#include "tests/game/sprite/game_sprite_fixture.h"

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

// Frame sizes of the fixture art: a customer frame is 40 x 80 with its registration point
// at its top-left corner, so its bounds are (x, y, x + 40, y + 80).
constexpr int kCustomerWidth = 40;
constexpr int kCustomerHeight = 80;
constexpr int kNeedsBarWidth = 8;
constexpr int kNeedsBarHeight = 20;

class CustomerTest : public game_sprite_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    manager_ = std::make_unique<TWindowManager>(std::make_unique<ui_test::ManualHost>());
    script_ = std::make_unique<TWindowScript>(nullptr,
                                              std::make_unique<BenchScriptHost>(platform_->GetTaskList()));
    manager_->SetScript(script_.get());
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
    for (const char* type : {"runner", "lifter", "pair", "double", "hungrymanc"}) AddCustomerArt(type);
    AddSizedAnimation("goal", 11, 30, 6, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("cardio", 18, kNeedsBarWidth, kNeedsBarHeight, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("strength", 18, kNeedsBarWidth, kNeedsBarHeight, 0, 0, "assets/images/characters/icons/");
    AddSizedAnimation("checkmark", 2, 12, 12, 0, 0, "assets/images/backgrounds/themes/common/");
    AddPictureAt("assets/images/fx/fx_mad/fx_mad_0001", 10, 4);
  }
  void TearDown() override {
    manager_.reset();
    script_.reset();
    GameSpriteTest::TearDown();
  }

  int Run(const std::string& text) { return script_->DoLuaString(text.c_str()); }

  // Every state's two layers, 4 frames each (8 for the flight, whose frame 6 has a sound).
  void AddCustomerArt(const std::string& type) {
    const std::string folder = "assets/images/characters/customers/" + type + "/";
    for (const char* file : {"stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "rollover/rollover1",
                             "strech/stretch1", "stand/runaway1", "stand/runaway2", "trendmill/treadmill1",
                             "trendmill/treadmill2", "trendmill/treadmill3", "bench/bench1", "bench/bench2",
                             "bench/bench3", "rowing/rowing1", "rowing/rowing2", "rowing/rowing3"}) {
      const int frames = std::string(file) == "stand/runaway2" ? 8 : 4;
      // The picture lies beside its animation file.
      const std::string path = file;
      const size_t slash = path.find('/');
      for (const char* layer : {"_l0", "_l1"})
        AddSizedAnimation(path.substr(slash + 1) + layer, frames, kCustomerWidth, kCustomerHeight, 0, 0,
                          folder + path.substr(0, slash + 1));
    }
  }
  // A picture under an exact name (the game asks for some without an extension).
  void AddPictureAt(const std::string& name, int width, int height) {
    files_.Add(name + ".png", sprite_test::EncodeFlatPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                0xFFFFFFFFu));
  }

  std::shared_ptr<TBrellumCustomer> MakeCustomer(const std::string& type, const std::string& entryExtras = "") {
    const std::string text = "return { sName = \"" + type + "\", " + entryExtras + " }";
    EXPECT_EQ(script_->DoLuaString(text.c_str(), -1, 1), 0);
    TLuaTable entry(script_->GetState());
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
  std::shared_ptr<TMachines> BareMachine(int x = 300, int y = 300) {
    auto machine = std::make_shared<TMachines>(TBrellumCustomer::kEntryLayer);
    machine->SetPosition(static_cast<float>(x), static_cast<float>(y));
    return machine;
  }
  // Runs the customer's update `count` times by `ms`, with the clock moving along.
  void Tick(TBrellumCustomer& customer, int count, int ms) {
    for (int i = 0; i < count; ++i) {
      Advance(static_cast<uint32_t>(ms));
      customer.Update(ms);
    }
  }

  std::unique_ptr<TWindowManager> manager_;
  std::unique_ptr<TWindowScript> script_;
};

}  // namespace customer_test
