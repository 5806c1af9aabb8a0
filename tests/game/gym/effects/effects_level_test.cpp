// Special effects in a running fixture level: an effect script plays to its end by the
// level's own updates, and its pieces are drawn with the level.

#include <gtest/gtest.h>

#include "game/gym/effects/special_effect_map.h"
#include "game/gym/level/game.h"
#include "game/profile/story_progress.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class EffectsLevelTest : public GymTest {};

TEST_F(EffectsLevelTest, AnEffectScriptPlaysToItsEndInTheLevel) {
  AddPicture("images/fx/star", 16, 16);
  AddFile("scripts/fx/fx_test.lua",
          "sfx_list = { { type = 'sprite', texture_name = 'images/fx/star', duration = 1, fadeout_point = 0.5,"
          " position = { x = 400, y = 300 } }, { type = 'text', text = 'scoreCleaning', duration = 0.5 } }");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  TSpecialEffectMap& effects = game.Model().GetSpecialEffects();
  const int32_t group = effects.PlayScript("fx/fx_test.lua", nullptr);
  EXPECT_EQ(group % 100, 0);
  EXPECT_EQ(effects.GetCount(), 2u);
  const std::vector<std::string> calls = DrawLevel();
  EXPECT_FALSE(calls.empty());
  StepFor(600);
  EXPECT_EQ(effects.GetCount(), 1u) << "the text lived half a second";
  StepFor(500);
  EXPECT_EQ(effects.GetCount(), 0u) << "the picture lived one second";
}

// When a day ends, what the effects still say (a call to tidy up, a goal just reached) fades
// away quickly for the day's cheer, instead of showing through it.
TEST_F(EffectsLevelTest, TheDaysEndMakesTheEffectsStillShowingGiveWay) {
  AddFile("scripts/fx/fx_reminder.lua", "sfx_list = { { type = 'text', text = 'fx.cleanuptime', duration = 6 } }");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  TSpecialEffectMap& effects = game.Model().GetSpecialEffects();
  const int32_t reminder = effects.PlayScript("fx/fx_reminder.lua", nullptr);
  StepFor(1000);
  ASSERT_NE(effects.Find(reminder), nullptr);
  game.PlayEndEffect();
  StepFor(static_cast<int>(TGame::kEffectsMakeWayS * 1000) + 100);
  EXPECT_EQ(effects.Find(reminder), nullptr) << "five seconds of the reminder were left";
}

// A won day cheers with the venue's day cheer; the story's last day with the whole game's.
TEST_F(EffectsLevelTest, TheStorysLastDayWonCheersForTheWholeGame) {
  AddFile("scripts/fx/fx_end_of_level_1_fullscreen.lua",
          "sfx_list = { { type = 'text', text = 'day', duration = 6 }, { type = 'text', text = 'won', duration = 6 } }");
  AddFile("scripts/fx/fx_end_of_game_fullscreen.lua", "sfx_list = { { type = 'text', text = 'season', duration = 6 } }");
  const std::string fixtureDay = ReadWholeFile(SupportFolder() + "/level_data/level1.2.lua");
  struct Case {
    int day;
    size_t piecesOfTheCheer;
  };
  using story_progress::kLastStoryDay;
  for (const Case c : {Case{kLastStoryDay - 1, 2u}, Case{kLastStoryDay, 1u}}) {
    SCOPED_TRACE(c.day);
    AddFile("scripts/definitions/levels/level1." + std::to_string(c.day) + ".lua", fixtureDay);
    TGame& game = StartLevel(1, c.day);
    StartPlay();
    TSpecialEffectMap& effects = game.Model().GetSpecialEffects();
    StepFor(static_cast<int>(TGame::kEffectsMakeWayS * 1000) + 100);  // what the day's start showed is gone
    ASSERT_EQ(effects.GetCount(), 0u);
    game.PlayEndEffect();
    EXPECT_EQ(effects.GetCount(), c.piecesOfTheCheer);
  }
}

}  // namespace
}  // namespace gym_test
