// The end-of-day card counts each customer once, as served or as lost, and never more
// customers than came in. The bot alone always adds up; here a seeded random hand plays along
// with it as a hurried player does: it drags customers about for a while (their timers running
// in the hand), drops them on machines, the mat, the showers and the floor, clicks whatever it
// sees, and opens the pause card in the middle of a drag. Every update is looked at, and every
// customer still in play shows her hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

constexpr int kEscape = 27;

// What one played day came to, as the tally's check saw it.
struct TallyRun {
  std::string failure;  // the first broken rule, empty when none
  int arrived = 0;
  int served = 0;
  int lost = 0;
  bool ended = false;
};

class CustomerTallyTest : public BotBench {
 protected:
  // Plays story day `level` with the bot acting every `botPeriod` updates and the random hand
  // of `seed` in between; stops at the day's end or at the first broken rule.
  TallyRun PlayWithRandomHand(int level, int botPeriod, uint32_t seed) {
    TallyRun run;
    TGameProfile* profile = GetGameProfile();
    profile->SetCurrentGameMode(0);
    profile->SetPlayerInt("currentMap", 1);
    profile->SetPlayerInt("currentLevel", level);
    if (!script_->RunScript("scripts/widgets.lua") || !script_->RunScript("scripts/data.lua")) {
      run.failure = "the game data did not run";
      return run;
    }
    const std::string name = "level1." + std::to_string(level);
    manager_->PushDialog(str(("assets/scripts/definitions/levels/" + name + ".lua").c_str()), "", "", "");
    TGame* game = Game();
    if (!game) {
      run.failure = "no level";
      return run;
    }
    LevelBot bot(*game, [this](int type, int x, int y) { Send(type, x, y); });
    bot.SetDecisionPeriod(botPeriod);
    std::mt19937 random(seed);
    const auto below = [&](int limit) { return static_cast<int>(random() % static_cast<uint32_t>(limit)); };

    // The hand: a drag under way is a press held for some updates, moving towards its target.
    struct Drag {
      bool held = false;
      TGamePoint from, to;
      int updatesLeft = 0, updates = 0;
      bool pauseOnTheWay = false;
    } drag;
    // Everyone seen in the gym, kept alive so that no address is reused, and how often each
    // turned to go (walked out after the shower, or ran off).
    std::vector<std::shared_ptr<TBrellumCustomer>> seen;
    std::map<const TBrellumCustomer*, bool> leaving;
    std::map<const TBrellumCustomer*, int> turnedToGo;

    const auto toScreen = [&](TGamePoint p) {
      const TRect window = Game()->GetScreenRect();
      return TGamePoint{window.left + p.x, window.top + p.y};
    };
    const auto pointer = [&](int type, TGamePoint p) {
      const TGamePoint s = toScreen(p);
      Send(type, s.x, s.y);
    };
    const auto middle = [](const TRect& r) { return TGamePoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // Somewhere the player might aim: a machine or the mat (most often one whose customer is
    // in trouble: angry, out of hearts, asking for something), a station or what waits on it,
    // a shower, a customer, an item on the floor, or the bare floor.
    const auto anyTarget = [&](TLevelModel& model) -> TGamePoint {
      std::vector<TGamePoint> machines, troubled, stations, showers, customers, items;
      for (const auto& m : model.GetMachines()) {
        if (!m->IsVisible()) continue;
        machines.push_back(middle(m->GetPressArea()));
        if (const auto c = m->GetCustomer(); c && (c->GetState() <= TBrellumCustomer::kStatePanic || c->GetRequest() > 0))
          troubled.push_back(middle(m->GetPressArea()));
      }
      for (const auto& s : model.GetStations())
        if (s->IsVisible()) stations.push_back(middle(s->GetBounds(-1)));
      for (const auto& link : model.GetRequestItems())
        if (const auto i = link.lock(); i && i->IsVisible()) items.push_back(middle(i->GetGameBounds()));
      for (const auto& s : model.GetShowers())
        if (s->IsVisible()) showers.push_back(middle(s->GetPressArea()));
      for (const auto& c : model.GetCustomers())
        if (c->IsVisible()) customers.push_back(c->GetMiddle());
      const auto pick = [&](const std::vector<TGamePoint>& from) -> std::optional<TGamePoint> {
        if (from.empty()) return std::nullopt;
        return from[static_cast<size_t>(below(static_cast<int>(from.size())))];
      };
      const int roll = below(100);
      std::optional<TGamePoint> at;
      if (roll < 20) at = pick(troubled);
      else if (roll < 40) at = pick(machines);
      else if (roll < 55) at = pick(items);
      else if (roll < 65) at = pick(stations);
      else if (roll < 75) at = pick(showers);
      else if (roll < 90) at = pick(customers);
      return at ? *at : TGamePoint{200 + below(400), 200 + below(300)};
    };
    const auto escape = [&] {
      Send(kEventKeyDown, 0, 0, kEscape);
      Send(kEventChar, 0, 0, kEscape);
      Send(kEventKeyUp, 0, 0, kEscape);
    };

    for (int played = 0; played < kStoryLimitMs; played += TGame::kUpdatePeriodMs) {
      // The question whether to skip a day's lesson stands over the level until the bot answers.
      if (!Game() && IsAsking()) {
        bot.Tick();
        Step();
        continue;
      }
      game = Game();
      if (!game) {
        run.failure = "the level's screen went away";
        return run;
      }
      TLevelModel& model = game->Model();
      const int state = model.GetState();
      if (state == kLevelWon || state == kLevelLost) {
        run.ended = true;
        break;
      }
      // The rules, every update.
      for (const auto& c : model.GetCustomers()) {
        if (c->IsVisible() && std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        const bool now = c->IsLeaving();
        if (now && !leaving[c.get()]) ++turnedToGo[c.get()];
        leaving[c.get()] = now;
        if (turnedToGo[c.get()] > 1 && run.failure.empty())
          run.failure = c->GetTypeName().c_str() + std::string(" turned to go twice at ") +
                        std::to_string(model.GetPlayTime()) + " ms";
        // Her hearts go as she turns to go, and only then: the player reads by them who needs
        // help first.
        const TEnergyBar* hearts = c->GetEnergyBar();
        if (c->IsVisible() && !now && (!hearts || hearts->GetParent() != c.get() || !hearts->IsVisible()) &&
            run.failure.empty())
          run.failure = c->GetTypeName().c_str() + std::string(" stood in the gym in state ") +
                        std::to_string(c->GetState()) + " without her hearts at " +
                        std::to_string(model.GetPlayTime()) + " ms";
      }
      run.arrived = static_cast<int>(seen.size());
      run.served = model.GetCustomerTally(0);
      run.lost = model.GetCustomerTally(1);
      if (run.served + run.lost > run.arrived && run.failure.empty())
        run.failure = "served " + std::to_string(run.served) + " + lost " + std::to_string(run.lost) + " of " +
                      std::to_string(run.arrived) + " arrived at " + std::to_string(model.GetPlayTime()) + " ms";
      if (!run.failure.empty()) return run;

      const bool inPlay = state == kLevelPlay;
      if (drag.held) {
        // On its way: the customer in hand follows, her timers running.
        --drag.updatesLeft;
        const int done = drag.updates - drag.updatesLeft;
        pointer(kEventMouseMove, TGamePoint{drag.from.x + (drag.to.x - drag.from.x) * done / drag.updates,
                                            drag.from.y + (drag.to.y - drag.from.y) * done / drag.updates});
        if (drag.pauseOnTheWay && done == drag.updates / 2 && inPlay) {
          // The pause card opened mid-drag, then closed again; the release comes afterwards.
          escape();
          Step();
          escape();
          Step();
          if (!Game()) {
            run.failure = "the pause card did not close";
            return run;
          }
        }
        if (drag.updatesLeft <= 0) {
          pointer(kEventLeftUp, drag.to);
          drag.held = false;
        }
      } else if (inPlay && below(25) == 0) {
        const int roll = below(100);
        std::vector<std::shared_ptr<TBrellumCustomer>> shown;
        for (const auto& c : model.GetCustomers())
          if (c->IsVisible()) shown.push_back(c);
        if (roll < 55 && !shown.empty()) {
          // A customer taken up and carried for a while, perhaps a long while.
          const auto& c = shown[static_cast<size_t>(below(static_cast<int>(shown.size())))];
          drag.from = c->GetMiddle();
          drag.to = anyTarget(model);
          drag.updates = drag.updatesLeft = 2 + below(below(4) == 0 ? 400 : 40);
          drag.pauseOnTheWay = below(8) == 0;
          drag.held = true;
          pointer(kEventMouseMove, drag.from);
          pointer(kEventLeftDown, drag.from);
        } else {
          // A click on something.
          const TGamePoint at = anyTarget(model);
          pointer(kEventMouseMove, at);
          pointer(kEventLeftDown, at);
          pointer(kEventLeftUp, at);
        }
      }
      // The bot plays on while the hand is free.
      if (!drag.held) bot.Tick();
      Step();
    }
    return run;
  }
};

// Day 1.8 (the showers break down, the power bars finish workouts on the spot), with the bot
// at a new player's pace. The seed's hand sends Kesh with a power bar to a customer who then
// runs out of hearts: she reaches her as she runs off, her hearts gone, and must not bring her
// back to wait for the shower without them.
TEST_F(CustomerTallyTest, EachCustomerIsTalliedOnceWhateverTheHandDoes) {
  constexpr int kDay = 8, kBotPeriod = 75;
  constexpr uint32_t kSeed = 213;
  const TallyRun run = PlayWithRandomHand(kDay, kBotPeriod, kSeed);
  EXPECT_EQ(run.failure, "");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.served + run.lost, run.arrived);
}

}  // namespace
}  // namespace game_bot
