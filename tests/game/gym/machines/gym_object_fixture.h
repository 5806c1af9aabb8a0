// Gym-object tests: the game-sprite bench (application object on a manual clock, art as
// memory files) with a window manager and its script installed, so that objects read their
// definitions from a "Machines" table the test writes, and a level (TGame) they can be told
// about. Art is made to measure: every animation is a strip of flat frames of a chosen size
// whose registration point is their top-left corner unless said otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/gym/level/game.h"
#include "tests/core/ui/window_manager_fixture.h"
#include "tests/core/ui/window_script_fixture.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace gym_object_test {

class GymObjectTest : public game_sprite_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    manager_ = std::make_unique<TWindowManager>(std::make_unique<ui_test::ManualHost>());
    script_ = std::make_unique<TWindowScript>(nullptr, std::make_unique<ui_test::RecordingScriptHost>(&tasks_));
    manager_->SetScript(script_.get());
    // The pieces every gym object hangs on itself.
    AddArt("assets/images/backgrounds/themes/common/checkmark", 1, 16, 12);
    AddArt("assets/images/fx/fx_speed/speed", 2, 30, 30);
    AddArt("assets/images/fx/fx_dirty/dirty01", 1, 10, 10);
    AddArt("assets/images/fx/fx_dirty/dirty02", 1, 10, 10);
    AddArt("assets/images/fx/fx_dirty/dirty03", 1, 10, 10);
    AddArt("assets/images/machines/locator/normal", 2, 100, 20);
    AddArt("assets/images/characters/icons/icon_alert", 3, 20, 24);
  }
  void TearDown() override {
    game_.reset();
    manager_.reset();
    script_.reset();
    GameSpriteTest::TearDown();
  }

  // "<path>.xml": `frames` frames of width x height.
  std::string AddArt(const std::string& path, int frames, int width, int height, int regx = 0, int regy = 0) {
    const size_t slash = path.rfind('/');
    return AddSizedAnimation(path.substr(slash + 1), frames, width, height, regx, regy, path.substr(0, slash + 1));
  }
  // Runs data script text in the window manager's script (the game's data tables live there).
  void Data(const std::string& text) { ASSERT_EQ(script_->DoLuaString(text.c_str()), 0) << text; }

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

}  // namespace gym_object_test
