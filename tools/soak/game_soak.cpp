// The soak: endless mode played for SOAK_SECONDS (default 600) of wall time with random
// input, on the game's real assets and screen scripts, with the level window on a stepped
// clock and a frame drawn on the software display every simulated second. The screens are
// answered as they come: a name is typed for the first player, the menu starts endless
// play (now and then another screen), pause and dialog buttons are pressed, and a lost
// endless level is started again. Between the random inputs the bot plays for a while, so
// that levels get far enough to raise their goals and end.
//
// Fails on a crash (the sanitizers report it), on any script error in the log, and on
// resident memory that grew after the warm-up (the first minute, or the first third of a
// shorter run). Prints the seed (SOAK_SEED repeats a run), the memory figures, and how many
// levels, updates and inputs it played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/display/display_handler.h"
#include "core/base/log.h"
#include "core/io/file_index.h"
#include "core/io/string_table.h"
#include "game/app/game_window_types.h"
#include "game/gym/level/game.h"
#include "tests/game/bot/level_bot.h"
#include "tests/game/gym/support/gym_display_fixture.h"
#include "tools/soak/random_player.h"

namespace game_soak {
namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Log lines that say a script failed: a Lua error, a screen script that did not run, a
// window the script could not make.
bool IsScriptError(const std::string& line) {
  for (const char* marker : {"Lua error", "Lua Error", "lua_resume", "Failed to run script", "DoLuaString", "ERROR",
                             "RunFunction failure", "PopBool used"})
    if (line.find(marker) != std::string::npos) return true;
  return false;
}

struct Figures {
  long updates = 0;
  int frames = 0;
  int levelsStarted = 0;
  int levelsLost = 0;
  int goalRaises = 0;
  int quitQuestions = 0;
  int stuckScreens = 0;
  std::vector<std::string> scriptErrors;
  std::map<std::string, int> otherLogLines;
};

class GameSoak : public gym_test::GymDisplayTest {
 protected:
  GameSoak() {
    RegisterGameWindowTypes(*manager_);
    // The game's own assets under their logical names, as the program indexes them.
    ScanFolder("assets", str());
    // The game's texts: a label the level asks for and the table lacks is logged.
    platform_->GetStringTable()->Load("strings.xml");
  }

  // Draws every screen of the stack, the lowest first, and shows the frame.
  void DrawScreens() {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false)) return;
    std::vector<TWindow*> screens;
    for (TWindow* window = manager_->GetTopModal(); window; window = window->GetParent())
      if (window->GetFlags() & kWindowModalRoot) screens.push_back(window);
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) (*it)->DrawTree();
    renderer->EndDraw(true);
    ++figures_.frames;
  }

  // Reads what was logged since the last look and starts the log afresh (it is bounded
  // and wraps, so it is read before it can).
  void ReadLog() {
    const std::string path = GetLogPath().c_str();
    if (path.empty()) return;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    std::string line;
    for (std::istringstream lines(text.str()); std::getline(lines, line);) {
      const std::string stamp = std::string(test_support::LogCapture::kStamp) + ": ";
      if (line.rfind(stamp, 0) == 0) line = line.substr(stamp.size());
      if (line.empty()) continue;
      if (std::getenv("SOAK_LOG")) std::printf("log @%ld: %s\n", figures_.updates, line.c_str());
      if (IsScriptError(line)) {
        if (figures_.scriptErrors.size() < 40) figures_.scriptErrors.push_back(line);
      } else if (figures_.otherLogLines.size() < 60 || figures_.otherLogLines.count(line)) {
        ++figures_.otherLogLines[line];
      }
    }
    SetLogFolder(path.substr(0, path.rfind('/')).c_str());
  }

  // The level window anywhere on the stack (under the pause screen too), or null.
  TGame* Level() {
    for (TWindow* window = manager_->GetTopModal(); window; window = window->GetParent()) {
      if (!(window->GetFlags() & kWindowModalRoot)) continue;
      TWindow* found = window->FindChild(str("GameWindow"), -1);
      if (found && found->IsKindOf(ClassIdOf(&TGame::ClassId))) return static_cast<TGame*>(found);
    }
    return nullptr;
  }

  TWindow* FindOnTop(const char* name) {
    TModalWindow* top = manager_->GetTopModal();
    return top ? top->FindChild(str(name), -1) : nullptr;
  }

  // One decision of the hand on the screen that shows.
  void Answer(RandomPlayer& hand, TGame* game) {
    TModalWindow* top = manager_->GetTopModal();
    if (!top) return;
    if (game) {
      const int state = game->GetState();
      if (state == kLevelLost || state == kLevelWon) {
        // Endless play starts again when lost; a won story level goes on.
        if (hand.Chance(80)) hand.PressControl(*top);
        else hand.Anything();
      } else if (hand.Below(300) == 0) {
        // The window's close button: the game asks whether to quit.
        ++figures_.quitQuestions;
        script_->RunScript("scripts/quitverify.lua");
      } else if (hand.Chance(2)) {
        hand.PressControl(*top);
      } else {
        hand.Anything();
      }
    } else if (TWindow* field = FindOnTop("nameedit")) {
      if (hand.Chance(30)) hand.ClickOn(*field);
      if (hand.Chance(70)) hand.TypeName();
      if (!hand.PressNamed(*top, "enterok")) hand.PressControl(*top);
    } else if (FindOnTop("pauseresume")) {
      // Mostly back to work: a level left at every pause would never get far.
      if (hand.Chance(85)) hand.PressNamed(*top, "pauseresume");
      else if (!hand.PressControl(*top)) hand.Anything();
    } else if (FindOnTop("menu") && FindOnTop("endless")) {
      if (hand.Chance(85)) hand.PressNamed(*top, "endless");
      else hand.PressControl(*top);
    } else if (hand.Chance(60)) {
      if (!hand.PressControl(*top)) hand.Anything();
    } else {
      hand.Anything();
    }
  }

  Figures figures_;
  // The assets are read from the project's own folder.
  test_support::ScopedWorkingFolder inProject_{FH_PROJECT_DIR};
};

// A frame a simulated second: drawing in software under the sanitizers is slow, and the
// soak is about many updates and inputs as much as about frames.
constexpr int kUpdatesPerFrame = 50;

TEST_F(GameSoak, EndlessPlayWithRandomInputStaysClean) {
  const int seconds = EnvInt("SOAK_SECONDS", 600);
  const uint32_t seed = static_cast<uint32_t>(
      EnvInt("SOAK_SEED", static_cast<int>(Clock::now().time_since_epoch().count() & 0x7FFFFFFF)));
  const int warmUpSeconds = seconds >= 180 ? 60 : seconds / 3;
  std::printf("soak: seed %u (SOAK_SEED=%u plays this run again), %d s, memory measured after %d s\n", seed, seed,
              seconds, warmUpSeconds);
  std::fflush(stdout);

  const bool traceInput = std::getenv("SOAK_TRACE") && std::atoi(std::getenv("SOAK_TRACE")) > 1;
  RandomPlayer hand(seed, [this, traceInput](int type, int x, int y, int data) {
    if (traceInput && type != kEventMouseMove) std::printf("  input %d at %d,%d data %d\n", type, x, y, data);
    Send(type, x, y, data);
  });
  // The bench's window script already waits for messages; the game's screen flow runs as
  // its next command, inside that coroutine, as the program runs it in its own.
  ASSERT_EQ(Run("local flow = ReadFile( 'scripts/mainloop.lua' ) if flow then flow() end"), 0);

  const Clock::time_point start = Clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  long warmUpKiB = 0;
  long peakAfterWarmUpKiB = 0;
  TGame* lastGame = nullptr;
  int lastState = -1;
  int lastGoalLevel = 0;
  std::unique_ptr<game_bot::LevelBot> bot;
  int botDrags = 0, botClicks = 0;
  TWindow* lastTop = nullptr;
  long topSinceUpdate = 0;
  int nextAction = 0;

  while (elapsed() < seconds) {
    Step();
    ++figures_.updates;
    TGame* game = Level();
    if (game != lastGame) {
      if (bot) botDrags += bot->Drags(), botClicks += bot->Clicks();
      bot = game ? std::make_unique<game_bot::LevelBot>(
                       *game, [this](int type, int x, int y) { Send(type, x, y); })
                 : nullptr;
      lastGame = game;
      lastState = -1;
      lastGoalLevel = game ? game->GetLevel() : 0;
    }
    if (game) {
      const int state = game->GetState();
      if (state != lastState) {
        if (state == kLevelPlay && (lastState == kLevelIntro || lastState == -1)) ++figures_.levelsStarted;
        if (state == kLevelLost) ++figures_.levelsLost;
        lastState = state;
      }
      if (game->GetLevel() > lastGoalLevel) {
        figures_.goalRaises += game->GetLevel() - lastGoalLevel;
        lastGoalLevel = game->GetLevel();
      }
      // The bot plays half of every minute of play; the random hand plays throughout.
      if (bot && game == Game() && (figures_.updates / 1500) % 2 == 0 && state != kLevelLost) bot->Tick();
    }

    if (--nextAction <= 0) {
      if (std::getenv("SOAK_TRACE")) {
        TModalWindow* shown = manager_->GetTopModal();
        std::printf("trace @%ld: screen '%s' depth %zu state %d waits %d\n", figures_.updates,
                    shown ? shown->GetName().c_str() : "", manager_->ModalDepth(), Game() ? Game()->GetState() : -1,
                    static_cast<int>(script_->GetWaitState()));
      }
      Answer(hand, Game());
      nextAction = 2 + hand.Below(12);
    }

    // A screen other than the level that stays for ten simulated minutes is stuck.
    TWindow* top = manager_->GetTopModal();
    if (top != lastTop || Game()) {
      lastTop = top;
      topSinceUpdate = figures_.updates;
    } else if (figures_.updates - topSinceUpdate == 30000) {
      ++figures_.stuckScreens;
      std::printf("soak: the screen '%s' has stayed for ten minutes of play\n", top ? top->GetName().c_str() : "");
    }

    if (figures_.updates % kUpdatesPerFrame == 0) DrawScreens();
    if (figures_.updates % 250 == 0 || std::getenv("SOAK_LOG")) {
      ReadLog();
      if (!figures_.scriptErrors.empty()) break;
      if (warmUpKiB == 0 && elapsed() >= warmUpSeconds) {
        warmUpKiB = ResidentKiB();
        std::printf("soak: resident memory after %d s: %ld KiB\n", warmUpSeconds, warmUpKiB);
        std::fflush(stdout);
      } else if (warmUpKiB > 0) {
        peakAfterWarmUpKiB = std::max(peakAfterWarmUpKiB, ResidentKiB());
      }
    }
  }
  ReadLog();
  if (bot) botDrags += bot->Drags(), botClicks += bot->Clicks();
  const long endKiB = ResidentKiB();
  const InputCounts& inputs = hand.Counts();
  std::printf("soak: resident memory at the end (%.0f s): %ld KiB (highest after the warm-up %ld KiB)\n", elapsed(),
              endKiB, peakAfterWarmUpKiB);
  std::printf("soak: %ld updates (%ld simulated s), %d frames drawn, %d levels started, %d lost, %d goal raises\n",
              figures_.updates, figures_.updates * TGame::kUpdatePeriodMs / 1000, figures_.frames,
              figures_.levelsStarted, figures_.levelsLost, figures_.goalRaises);
  std::printf("soak: %d inputs: %d clicks, %d drags, %d keys, %d buttons; the bot dragged %d and clicked %d; "
              "%d quit questions\n",
              inputs.Total(), inputs.clicks, inputs.drags, inputs.keys, inputs.buttons, botDrags, botClicks,
              figures_.quitQuestions);
  for (const auto& [line, count] : figures_.otherLogLines) std::printf("soak: logged %dx: %s\n", count, line.c_str());

  for (const std::string& line : figures_.scriptErrors) std::printf("soak: script error: %s\n", line.c_str());
  EXPECT_TRUE(figures_.scriptErrors.empty()) << "a script failed";
  EXPECT_GT(figures_.levelsStarted, 0);
  EXPECT_EQ(figures_.stuckScreens, 0);
  // Memory may settle after the warm-up, but not climb: a little slack for the allocator's
  // own caches and the sanitizers' quarantine.
  if (warmUpKiB > 0) {
    const long slackKiB = std::max(16L * 1024, warmUpKiB / 10);
    EXPECT_LE(endKiB, warmUpKiB + slackKiB) << "resident memory grew after the warm-up";
  }
}

}  // namespace
}  // namespace game_soak
