// The bot's bench: the level test bench with the game's real assets (the art read from the
// project's assets folder, the real game data and level scripts served under their asset
// names), and a loop that lets a LevelBot play one level to its end on the stepped clock.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/io/file_index.h"
#include "core/ui/modal_window.h"
#include "game/app/game_window_types.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/level/game.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "tests/game/bot/level_bot.h"
#include "tests/game/gym/support/gym_fixture.h"
#include "tools/gamedata/story_days.h"

namespace game_bot {

// The story's days in the project's data: every test that walks the days walks these, so a
// day added to the data is played and looked at with the others.
inline int StoryDays() { return StoryDaysIn(std::filesystem::path(FH_PROJECT_DIR) / "assets"); }

// Whether the loaded day has a station of the kind in play (a placeholder for an upgrade is
// hidden): a check that counts on a station's items asks the day itself, not its number.
inline bool HasStation(const TGame& game, StationKind kind) {
  for (const auto& station : game.Model().GetStations())
    if (station->IsVisible() && station->GetStationKind() == kind) return true;
  return false;
}

// A customer of the kind `type` dropped on `machine` as a player drops one there: the customer
// when the machine seats her; else she is taken out of play again and nothing is answered.
inline std::shared_ptr<TBrellumCustomer> SeatCustomerOn(TLevelModel& model, TMachines& machine, const char* type) {
  TCustomerEntry entry;
  entry.typeName = type;
  auto customer = TBrellumCustomer::CreateFromEntry(entry);
  customer->SetGame(&model);
  model.AddCustomer(customer);
  customer->SetVisible(true);
  model.SetSelectedCustomer(customer);
  const TGamePoint at = machine.GetPosition();
  const bool seated =
      machine.OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 60}, customer) && machine.GetCustomer() == customer;
  model.SetSelectedCustomer(nullptr);
  if (seated) return customer;
  model.RemoveCustomer(customer);
  return nullptr;
}

// What one played level came to.
struct LevelResult {
  std::string name;
  int score = 0;
  int passGoal = 0;
  int expertGoal = 0;
  int served = 0;
  int lost = 0;
  bool won = false;
  bool ended = false;       // the level reached its won or lost state
  int simulatedMs = 0;      // play time until the end (or the limit)
  int endlessGoalRaises = 0;
  int powerUps = 0;  // power-ups handed to customers
  // The level's tutorial: steps it had, steps finished, and its outcome (-1 still running or
  // none, 0 followed to its end, 1 skipped).
  int tutorialSteps = 0;
  int tutorialStepsDone = 0;
  int tutorialOutcome = -1;
};

// The bench on any level bench: GymTest for play alone, GymDisplayTest to look at the drawn
// frames as well.
template <class LevelBench>
class BotBenchOn : public LevelBench {
 protected:
  using LevelBench::Game;
  using LevelBench::logCapture_;
  using LevelBench::manager_;
  using LevelBench::script_;
  using LevelBench::Send;
  using LevelBench::Step;

  // A story level has ended long before this; endless play stops here (well past the five
  // minutes or so the bot should last, so that the table shows how long it really lasts).
  static constexpr int kStoryLimitMs = 20 * 60 * 1000;
  static constexpr int kEndlessLimitMs = 12 * 60 * 1000;

  BotBenchOn() {
    // The level screen's buttons are the game's own window types.
    RegisterGameWindowTypes(*manager_);
    // Every asset of the project under its logical name, as the program indexes them at
    // start-up; they replace the level bench's fixture scripts of the same names.
    ScanFolder("assets", str());
  }

  // Plays story level `level` of venue 1 (0: the endless level) with a bot, idle or not.
  LevelResult Play(int level, bool idle = false, LevelBot::Tutorial tutorial = LevelBot::Tutorial::kSkip) {
    const bool endless = level == 0;
    LevelResult result;
    result.name = endless ? "arcade1" : "level1." + std::to_string(level);
    TGameProfile* profile = GetGameProfile();
    profile->SetCurrentGameMode(endless ? 1 : 0);
    profile->SetPlayerInt("currentMap", 1);
    profile->SetPlayerInt("currentLevel", endless ? 1 : level);
    if (!script_->RunScript("scripts/widgets.lua") || !script_->RunScript("scripts/data.lua")) return result;
    manager_->PushDialog(str(("assets/scripts/definitions/levels/" + result.name + ".lua").c_str()), "", "", "");
    TGame* game = Game();
    if (!game) return result;
    LevelBot bot(*game, [this](int type, int x, int y) { Send(type, x, y); }, idle, tutorial);
    bot.SetDecisionPeriod(botPeriod_);
    const int limit = endless ? kEndlessLimitMs : kStoryLimitMs;
    const int firstLevel = game->Model().GetLevel();
    for (int played = 0; played < limit + 60000; played += TGame::kUpdatePeriodMs) {
      // A question the level asks (skipping its tutorial) stands over it until the bot
      // answers; the level waits below, paused.
      if (!Game() && IsAsking()) {
        bot.Tick();
        Step();
        continue;
      }
      game = Game();
      if (!game) break;
      const int state = game->Model().GetState();
      if (state == kLevelWon || state == kLevelLost) {
        result.ended = true;
        result.won = state == kLevelWon;
        break;
      }
      // Each goal reached in endless play raises the goal and counts a level up.
      if (endless) result.endlessGoalRaises = game->Model().GetLevel() - firstLevel;
      result.score = game->GetScore();
      result.passGoal = endless && game->Model().GetScoreBoard() ? game->Model().GetScoreBoard()->GetGoal()
                                                                 : game->Model().GetPassGoal();
      result.expertGoal = game->Model().GetExpertGoal();
      result.served = game->Model().GetCustomerTally(0);
      result.lost = game->Model().GetCustomerTally(1);
      if (TGameState* statistics = TGameState::GetGameState())
        result.powerUps = statistics->GetState("SnackGiven").ToInt();
      if (state == kLevelPlay || state == kLevelTutorialPlay) result.simulatedMs += TGame::kUpdatePeriodMs;
      if (result.simulatedMs >= limit) break;
      // The tutorial is made while the level loads; count its steps once it has them.
      if (KRTutorialManager* manager = game->GetTutorialManager(); manager && result.tutorialSteps == 0)
        result.tutorialSteps = manager->GetStepCount() + manager->GetCurrentStepIndex() - 1;
      if (std::getenv("BOT_TRACE") && played % 2000 == 0) Trace(*game, played);
      if (watch_ && !watch_(*game)) break;
      bot.Tick();
      Step();
    }
    if (TGame* last = Game()) {
      if (KRTutorialManager* manager = last->GetTutorialManager())
        result.tutorialStepsDone = manager->GetCurrentStepIndex() - 1;
      result.tutorialOutcome = last->Model().GetTutorialOutcome();
      result.score = last->GetScore();
      result.served = last->Model().GetCustomerTally(0);
      result.lost = last->Model().GetCustomerTally(1);
    }
    return result;
  }

  // Starts the level as a player does (the intro's button pressed, a tutorial skipped) and
  // lets a second of play pass, the screen no longer dimmed; null when it does not come to play.
  TGame* StartPlaying(int level) {
    int playing = 0;
    watch_ = [&](TGame& game) {
      const bool play = game.Model().GetState() == kLevelPlay && !game.Model().IsTutorialRunning();
      playing = play ? playing + 1 : 0;
      return playing < 50;
    };
    Play(level, /*idle=*/true);
    watch_ = nullptr;
    return playing >= 50 ? Game() : nullptr;
  }

  // Loads the story level (0: the endless one) up to its intro, as the menu starts it.
  TGame* Load(int level) {
    const bool endless = level == 0;
    TGameProfile* profile = GetGameProfile();
    profile->SetCurrentGameMode(endless ? 1 : 0);
    profile->SetPlayerInt("currentMap", 1);
    profile->SetPlayerInt("currentLevel", endless ? 1 : level);
    if (!script_->RunScript("scripts/widgets.lua") || !script_->RunScript("scripts/data.lua")) return nullptr;
    const std::string name = endless ? "arcade1" : "level1." + std::to_string(level);
    manager_->PushDialog(str(("assets/scripts/definitions/levels/" + name + ".lua").c_str()), "", "", "");
    TGame* game = Game();
    for (int i = 0; game && i < 20 && game->Model().GetState() == kLevelLoading; ++i) Step();
    return game;
  }

  // A question screen of the level's stands on top.
  bool IsAsking() const {
    const TModalWindow* top = manager_->GetTopModal();
    return top && top->GetName() == "skipquestion";
  }

  // Closes the level's screens, for the next level to load.
  void Close() {
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }

  // One line of what the level shows: for following a bot that does not do what it should.
  static void Trace(const TGame& game, int played) {
    std::printf("t=%d state=%d score=%d cleanup=%d hint=%d cust:", played / 1000, game.Model().GetState(),
                game.GetScore(), game.Model().GetCleanupCount(), game.Model().IsCleanupHintOn());
    for (const auto& c : game.Model().GetCustomers()) {
      const TRect hit = c->GetHitRect();
      std::printf(" [%s v%d s%d r%d e%d (%d,%d,%d,%d) m%d]", c->GetTypeName().c_str(), c->IsVisible(), c->GetState(),
                  c->GetRequest(), c->GetEnergy(), hit.left, hit.top, hit.right, hit.bottom, c->GetMachine() != nullptr);
    }
    std::printf(" mach:");
    for (const auto& m : game.Model().GetMachines())
      std::printf(" [k%d t%d s%d v%d at %d,%d c%d p%d]", m->GetKindNumber(), m->GetWorkOutType(), m->GetState(),
                  m->IsVisible(), m->GetPosition().x, m->GetPosition().y, m->GetCustomer() != nullptr, m->IsDirtPending());
    std::printf("\n");
  }

  void PrintLog(size_t max) const {
    size_t n = 0;
    for (const std::string& line : logCapture_.Messages())
      if (n++ < max) std::printf("log: %s\n", line.c_str());
  }

 public:
  // The table's lines (the level table prints them after the last level).
  static void PrintHeader() {
    std::printf("%-10s %7s %6s %7s %7s %5s %-5s %8s %7s %9s\n", "level", "score", "pass", "expert", "served", "lost",
                "result", "time s", "raises", "power-ups");
  }
  static void PrintRow(const LevelResult& r) {
    std::printf("%-10s %7d %6d %7d %7d %5d %-6s %8d %7d %9d%s\n", r.name.c_str(), r.score, r.passGoal, r.expertGoal,
                r.served, r.lost, r.won ? "won" : "lost", r.simulatedMs / 1000, r.endlessGoalRaises, r.powerUps,
                r.ended ? "" : " (stopped)");
  }

 protected:
  // Looks at the level before each of the bot's ticks while Play runs; play stops when it
  // answers false.
  std::function<bool(TGame&)> watch_;
  // Updates between the bot's decisions in the next Play (the bot's own pace unless set).
  int botPeriod_ = LevelBot::kDecisionPeriod;

  // The assets are read from the project's own folder.
  test_support::ScopedWorkingFolder inProject_{FH_PROJECT_DIR};
};

using BotBench = BotBenchOn<gym_test::GymTest>;

}  // namespace game_bot
