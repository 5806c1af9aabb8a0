// The bot's bench: the level test bench with the game's real assets (the art read from the
// project's assets folder, the real game data and level scripts served under their asset
// names), a loop that lets a LevelBot play one level to its end on the stepped clock, and a
// sweep that starts every day with a customer on every machine for checks to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/io/file_index.h"
#include "core/sprite/animated_sprite.h"
#include "core/ui/modal_window.h"
#include "game/app/game_window_types.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/level/game.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/sprite/state_anim.h"
#include "tests/game/bot/level_bot.h"
#include "tests/game/gym/support/gym_fixture.h"
#include "tools/gamedata/story_days.h"

namespace game_bot {

// A rectangle as a failure tells it: "(left,top)-(right,bottom)".
inline std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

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

// A day as failure messages name it: "endless" or "day 1.N".
inline std::string DayName(int level) { return level == 0 ? "endless" : "day 1." + std::to_string(level); }

// Where a machine stands in the gym's grid, as failure messages name it.
inline std::string CellOf(const TMachines& machine) {
  const TGamePoint cell = machine.GetGridPosition();
  return "column " + std::to_string(cell.x) + " row " + std::to_string(cell.y);
}

// How a day's machines are each given a customer before a check looks at them.
enum class Seating {
  // As a player drops them, at once: the day's own customers are taken out of play first,
  // then each machine seats a three-goal man, or a jogger where he may not sit. No time passes.
  kDropped,
  // The three-goal man and the jogger in turn (the one seated less so far first), each where
  // it may sit; three seconds pass for them to settle, the words of their arrival gone, and
  // every other customer is sent away (the endless gym brings more). Kesh is hidden and the
  // effects are cleared.
  kSettled,
};

// A day with a customer on every machine, as a check is given it.
struct BusyDay {
  int level = 0;
  std::string day;  // as failure messages name it
  TGame* game = nullptr;
  // The seated customers in the order of their machines, and the cell of each one's machine.
  std::vector<std::shared_ptr<TBrellumCustomer>> seated;
  std::vector<std::string> seats;

  TLevelModel& Model() const { return game->Model(); }
};

// What the gym shows and holds, a line each: every sprite of its tree (its kind, whether it
// shows, its place, fade, picture, frame, state and jobs, and how many children it has), the
// items on the floor, the rising words and the effects, and Kesh's jobs. Two accounts that
// differ tell of a change a player could see or that play would act on.
inline void AccountForSprite(const TSprite& sprite, const std::string& path, std::vector<std::string>& lines) {
  const TDrawSpec& spec = sprite.GetSpec();
  const TMat3& place = spec.transform;
  std::string line = path + " " + sprite.GetClassName() + (sprite.IsVisible() ? " shown" : " hidden") + " at " +
                     std::to_string(place.At(2, 0)) + "," + std::to_string(place.At(2, 1)) + " scale " +
                     std::to_string(place.At(0, 0)) + "," + std::to_string(place.At(1, 1)) + " alpha " +
                     std::to_string(spec.alpha) + " flags " + std::to_string(spec.flags) + " picture " +
                     std::to_string(reinterpret_cast<uintptr_t>(sprite.GetTexture().get())) + " children " +
                     std::to_string(sprite.GetChildren().size());
  if (const auto* animated = dynamic_cast<const TAnimatedSprite*>(&sprite))
    line += " frame " + std::to_string(animated->GetFrame());
  if (const auto* stated = dynamic_cast<const TBrellumStateAnim*>(&sprite))
    line += " state " + std::to_string(stated->GetState()) + " jobs " + std::to_string(stated->GetPendingTasks());
  lines.push_back(std::move(line));
  const auto& children = sprite.GetChildren();
  for (size_t i = 0; i < children.size(); ++i) AccountForSprite(*children[i], path + "/" + std::to_string(i), lines);
}

inline std::vector<std::string> GymAccount(TLevelModel& model) {
  std::vector<std::string> lines;
  AccountForSprite(*model.GetRootSprite(), "root", lines);
  lines.push_back("items on the floor " + std::to_string(model.GetFloorItems().size()));
  lines.push_back("rising words " + std::to_string(model.GetFloatingTexts().size()));
  lines.push_back("effects " + std::to_string(model.GetSpecialEffects().GetEffects().size()));
  lines.push_back("Kesh's jobs " + std::to_string(model.GetKesh()->GetTaskCount()));
  return lines;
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
  using LevelBench::StepFor;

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

  // A check of a day with every machine busy, named for a failure's message.
  struct BusyDayCheck {
    std::string name;
    std::function<void(BusyDay&)> run;
  };

  // Starts every story day and the endless gym in turn (the endless first), gives each of its
  // machines a customer as `seating` says and runs the checks on it one after the other: a day
  // is started once for all of them. Each check but the last leaves the gym as it found it, for
  // the next one looks at it as seated: one that changes it fails here, named with the first
  // line of the gym's account that changed. Stops at the first fatal failure.
  void ForEachDayWithEveryMachineBusy(Seating seating, const std::vector<BusyDayCheck>& checks) {
    for (int level = 0; level <= StoryDays(); ++level) {
      BusyDay busy;
      busy.level = level;
      busy.day = DayName(level);
      busy.game = StartPlaying(level);
      ASSERT_NE(busy.game, nullptr) << busy.day;
      SeatOnEveryMachine(busy, seating);
      ASSERT_FALSE(busy.seated.empty()) << busy.day << ": no machine seats a customer";
      for (size_t i = 0; i < checks.size(); ++i) {
        const bool last = i + 1 == checks.size();
        const std::vector<std::string> before = last ? std::vector<std::string>() : GymAccount(busy.Model());
        checks[i].run(busy);
        if (::testing::Test::HasFatalFailure()) return;
        if (last) continue;
        const std::vector<std::string> after = GymAccount(busy.Model());
        size_t same = 0;
        while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
        ASSERT_TRUE(same == before.size() && same == after.size())
            << busy.day << ": " << checks[i].name << " leaves the gym changed for " << checks[i + 1].name << ": \""
            << (same < before.size() ? before[same] : "(nothing)") << "\" became \""
            << (same < after.size() ? after[same] : "(nothing)") << "\"";
      }
      Close();
    }
  }

  // Gives each machine of the day a customer as `seating` says (see there), naming each one's
  // seat.
  void SeatOnEveryMachine(BusyDay& busy, Seating seating) {
    TLevelModel& model = busy.Model();
    auto& seated = busy.seated;
    const auto sendOthersAway = [&] {
      for (const auto& customer : TGame::CustomerList(model.GetCustomers()))
        if (std::find(seated.begin(), seated.end(), customer) == seated.end()) model.RemoveCustomer(customer);
    };
    sendOthersAway();
    const char* const types[] = {"HungryManS", "Jogger"};
    int joggers = 0;
    for (const auto& machine : model.GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
      const size_t first = seating == Seating::kSettled && joggers * 2 < static_cast<int>(seated.size()) ? 1 : 0;
      for (size_t i = 0; i < std::size(types); ++i) {
        const size_t type = (first + i) % std::size(types);
        const auto customer = SeatCustomerOn(model, *machine, types[type]);
        if (!customer) continue;
        seated.push_back(customer);
        busy.seats.push_back(CellOf(*machine));
        joggers += type == 1 ? 1 : 0;
        break;
      }
    }
    if (seating == Seating::kDropped || seated.empty()) return;
    StepFor(3000);
    sendOthersAway();
    model.GetKesh()->SetVisible(false);
    model.GetSpecialEffects().Clear();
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
