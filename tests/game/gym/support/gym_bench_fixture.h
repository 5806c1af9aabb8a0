// The bench for gym objects outside a level: the game-sprite bench (application object on a
// manual clock, art as memory files) with a window manager and its script installed, so
// that objects read their definitions from the data tables a test writes ("Machines",
// "Customers"), and a level (TGame) they can be told about. Art is made to measure: every
// animation is a strip of flat frames of a chosen size whose registration point is their
// top-left corner unless said otherwise. The level bench (a whole level running) is GymTest,
// in gym_fixture.h.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/lua_table.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "game/gym/level/game.h"
#include "tests/core/ui/window_manager_fixture.h"
#include "tests/core/ui/window_script_fixture.h"
#include "tests/game/gym/support/lua_tables.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace gym_test {

// Frame sizes of the fixture customers: a frame is 40 x 80 with its registration point at
// its top-left corner, so a customer's bounds are (x, y, x + 40, y + 80).
constexpr int kCustomerWidth = 40;
constexpr int kCustomerHeight = 80;

class GymBenchTest : public game_sprite_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    manager_ = std::make_unique<TWindowManager>(std::make_unique<ui_test::ManualHost>());
    script_ = std::make_unique<TWindowScript>(nullptr, MakeScriptHost());
    manager_->SetScript(script_.get());
  }
  void TearDown() override {
    game_.reset();
    manager_.reset();
    script_.reset();
    GameSpriteTest::TearDown();
  }

  // The script's host; its task list is the bench's own unless a test wants another.
  virtual std::unique_ptr<TWindowScriptHost> MakeScriptHost() {
    return std::make_unique<ui_test::RecordingScriptHost>(&tasks_);
  }

  // "<path>.xml": `frames` frames of width x height.
  std::string AddArt(const std::string& path, int frames, int width, int height, int regx = 0, int regy = 0) {
    const size_t slash = path.rfind('/');
    return AddSizedAnimation(path.substr(slash + 1), frames, width, height, regx, regy, path.substr(0, slash + 1));
  }
  // Runs data script text in the window manager's script (the game's data tables live there).
  void Data(const std::string& text) { ASSERT_EQ(script_->DoLuaString(text.c_str()), 0) << text; }
  // The table "{ <fields> }" made in the window manager's script.
  TLuaTable Table(const std::string& fields) { return MakeTable(*script_, fields); }

  // Every state of a customer type, both layers, 4 frames each; the flight's strip
  // (stand/runaway2) has `flightFrames`.
  void AddCustomerArt(const std::string& type, int flightFrames = 4) {
    const std::string folder = "assets/images/characters/customers/" + type + "/";
    for (const std::string file : {"stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "rollover/rollover1",
                                   "strech/stretch1", "stand/runaway1", "stand/runaway2", "trendmill/treadmill1",
                                   "trendmill/treadmill2", "trendmill/treadmill3", "bench/bench1", "bench/bench2",
                                   "bench/bench3", "rowing/rowing1", "rowing/rowing2", "rowing/rowing3"}) {
      const int frames = file == "stand/runaway2" ? flightFrames : 4;
      for (const char* layer : {"_l0", "_l1"})
        AddArt(folder + file + layer, frames, kCustomerWidth, kCustomerHeight);
    }
  }

  // A level the objects can be told about; made on first use.
  TGame& Game() {
    if (!game_) game_ = std::make_unique<TGame>();
    return *game_;
  }

  TTaskList tasks_;
  std::unique_ptr<TWindowManager> manager_;
  std::unique_ptr<TWindowScript> script_;
  std::unique_ptr<TGame> game_;
};

}  // namespace gym_test
