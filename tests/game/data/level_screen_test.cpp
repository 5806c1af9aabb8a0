// The level scripts in the game's own window script: the main loop reads the gym's tables,
// and the menu's story and endless buttons build a level screen the level flow can find.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/ui/modal_window.h"
#include "game/gym/level/game.h"
#include "tests/game/support/screen_fixture.h"
#include "tools/gamedata/story_days.h"

namespace game_test {
namespace {

// The story's days in the game's data.
int DaysInTheData() { return StoryDaysIn(FH_ASSETS_DIR); }

class LevelScreenTest : public ScreenTest {
 protected:
  LevelScreenTest() {
    AddAsset("scripts/leveltools.lua");
    for (int level = 1; level <= DaysInTheData(); ++level)
      AddAsset("scripts/definitions/levels/level1." + std::to_string(level) + ".lua");
    AddAsset("scripts/definitions/levels/arcade1.lua");
  }

  // Log lines of script errors (art the bench does not serve is no concern here).
  std::vector<std::string> ScriptErrors() const {
    std::vector<std::string> lines;
    for (const std::string& line : ErrorLines())
      if (line.find(".lua") != std::string::npos || line.find("script") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

TEST_F(LevelScreenTest, TheMainLoopLoadsTheGymsTablesBeforeTheMenu) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ASSERT_NE(Find("menu"), nullptr);
  for (const char* check : {"return type( KRBrellum_Setting.Scoring_Define.Request_Timer_Delay ) == 'number'",
                            "return Machines.trendmill1.nID == 0", "return Customers.Jogger.nMaxEnergy > 0",
                            "return Kesh.Kesh.nSpeed > 0", "return tutorial.Venue1.Level1.nbCommand > 0"}) {
    ASSERT_EQ(Run(std::string("gCheck = (function() ") + check + " end)()"), 0) << check;
    EXPECT_EQ(Global("gCheck"), "true") << check;
  }
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(LevelScreenTest, StoryAndEndlessBuildALevelScreenWithItsGameWindow) {
  struct Case {
    const char* button;
    int lastLevel;
  };
  const Case cases[] = {{"story", 1}, {"story", DaysInTheData()}, {"endless", 1}};
  for (const Case& c : cases) {
    MakeProfile().CreateNewUser("Ann");
    GetGameProfile()->SetPlayerInt("lastLevel", c.lastLevel);
    StartMainLoop();
    ClickOn(c.button);
    TModalWindow* top = manager_->GetTopModal();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(std::string(top->GetName().c_str()), "LevelDialogGenerator") << c.button << " " << c.lastLevel;
    TWindow* game = Find("GameWindow");
    ASSERT_NE(game, nullptr) << c.button << " " << c.lastLevel;
    EXPECT_EQ(std::string(game->GetClassName()), "TGame");
    const TRect rect = game->GetScreenRect();
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    for (const char* button : {"menu", "skiptutorial", "ContinueTutorial"}) EXPECT_NE(Find(button), nullptr) << button;
    EXPECT_NE(Global("Level"), "(nil)");
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{}) << c.button << " " << c.lastLevel;
    manager_->PopModalsTo(top->GetIdString());
    Settle();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

// Every level of venue 1 loads in the level window from the menu: its gym (machines with the
// stations, and Kesh) and, in the story, its customers are made, and the intro card is up.
TEST_F(LevelScreenTest, EveryLevelOfTheFirstGymLoadsToItsIntro) {
  for (int level = 0; level <= DaysInTheData(); ++level) {
    const bool endless = level == 0;
    MakeProfile().CreateNewUser("Ann");
    GetGameProfile()->SetPlayerInt("lastLevel", endless ? 1 : level);
    StartMainLoop();
    ClickOn(endless ? "endless" : "story");
    Settle(15);  // ten load steps, one a frame
    auto* game = dynamic_cast<TGame*>(Find("GameWindow"));
    ASSERT_NE(game, nullptr) << "level " << level;
    EXPECT_EQ(game->Model().GetState(), kLevelIntro) << "level " << level;
    EXPECT_NE(game->Model().GetKesh(), nullptr) << "level " << level;
    // What the level script asked for, read back from its table.
    ASSERT_EQ(Run("local machines, customers = 0, 0 "
                  "for _, entry in ipairs( Level.WOMachines.Objects ) do "
                  "  if entry.nColumn ~= 4 and entry.nColumn ~= 5 then machines = machines + 1 end end "
                  "gMachines = machines gCustomers = table.getn( Level.CustomerEntry.Objects )"),
              0);
    EXPECT_EQ(std::to_string(game->Model().GetMachines().size()), Global("gMachines")) << "level " << level;
    if (!endless) {
      EXPECT_EQ(std::to_string(game->Model().GetCustomers().size()), Global("gCustomers")) << "level " << level;
    }
    EXPECT_GT(game->Model().GetPassGoal(), 0) << "level " << level;
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{}) << "level " << level;
    manager_->PopModalsTo(manager_->GetTopModal()->GetIdString());
    Settle();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

}  // namespace
}  // namespace game_test
