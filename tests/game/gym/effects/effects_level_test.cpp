// Special effects in a running fixture level: an effect script plays to its end by the
// level's own updates, and its pieces are drawn with the level.

#include <gtest/gtest.h>

#include "game/gym/effects/special_effect_map.h"
#include "game/gym/level/game.h"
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

}  // namespace
}  // namespace gym_test
