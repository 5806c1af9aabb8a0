// The player's pointer over the real days' gyms: a press beside the day's intro card gives
// Kesh no job.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/model/heroine_task_queue.h"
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

class GymPointerTest : public BotBench {
 protected:
  void Click(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
    Step();
  }
};

// Days 1.1 to 1.10 and the endless gym, each with its intro card up: the card takes no
// presses of its own, so they come to the gym beside it; a press there on a station or a
// shower is no order. Kesh has no job, no tick shows, and she does not set off when the day
// begins. Once the day is under way the same press is an order.
TEST_F(GymPointerTest, NoDayTakesOrdersBesideItsIntroCard) {
  for (int level = 0; level <= 10; ++level) {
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

}  // namespace
}  // namespace game_bot

