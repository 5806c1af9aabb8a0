// The soak: endless mode played for SOAK_SECONDS (default 600) of wall time, on the game's
// real assets and screen scripts, started as the program starts them, with the level window
// on a stepped clock and a frame drawn on the software display every simulated second.
//
// For the first three quarters of the run a random hand plays: the screens are answered as
// they come (a name is typed for the first player, the menu starts endless play, now and
// then another screen; pause and dialog buttons are pressed; a lost endless level is
// started again), and between the random inputs the bot plays for a while, so that levels
// get far enough to raise their goals and end. The last quarter is one long endless level
// the bot plays alone, so that what grows inside a level shows too.
//
// Fails on a crash (the sanitizers report it), on any error line in the log, on a screen
// that stays, on memory that grew after the warm-up (the first levels: the live bytes the
// allocator counts, and resident memory more loosely), on the script state's memory or a
// level's lists (customers, items, tasks) that grow from level to level, and on lists or
// script memory that grow inside the long level. Prints the seed (SOAK_SEED repeats a
// run), the memory along the run, and what it played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "backend/sound/sound_manager.h"
#include "core/base/log.h"
#include "core/lua/lua.h"
#include "core/sprite/sprite.h"
#include "game/app/game_main.h"
#include "game/app/game_window_types.h"
#include "game/app/play_statistics.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "platform/headless/headless_audio.h"
#include "tests/game/bot/level_bot.h"
#include "tests/game/gym/support/gym_display_fixture.h"
#include "tools/soak/memory_use.h"
#include "tools/soak/random_player.h"

namespace game_soak {
namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// Log lines that say something failed: a script error, a screen that did not run, an asset
// that could not be found or read. The game started as the program starts logs none.
bool IsErrorLine(const std::string& line) {
  std::string lower = line;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* marker : {"error", "lua_resume", "failed", "failure", "not found", "cannot", "could not",
                             "popbool used", "dolualstring", "doluastring"})
    if (lower.find(marker) != std::string::npos) return true;
  return false;
}

// The level's lists whose length a long play must keep bounded.
struct ListSizes {
  static constexpr int kCount = 7;
  static constexpr std::array<const char*, kCount> kNames = {
      "customers", "items", "floating texts", "Kesh's tasks", "screen tasks", "engine tasks", "sprites alive"};
  // The lists from here on are the engine's, which outlive a level.
  static constexpr int kFirstEngineWide = 4;
  static constexpr int kCustomers = 0, kEngineTasks = 5, kSprites = 6;
  std::array<long, kCount> sizes{};

  void KeepLarger(const ListSizes& other) {
    for (int i = 0; i < kCount; ++i) sizes[i] = std::max(sizes[i], other.sizes[i]);
  }
};

// How busy a level is, as the run's reports print it: its customers, the sprites and the
// engine's tasks alive, and the memory in use when given.
std::string Busyness(const ListSizes& lists, const MemoryUse* memory = nullptr) {
  std::string text = std::to_string(lists.sizes[ListSizes::kCustomers]) + " customers, " +
                     std::to_string(lists.sizes[ListSizes::kSprites]) + " sprites, " +
                     std::to_string(lists.sizes[ListSizes::kEngineTasks]) + " engine tasks";
  if (memory) text += ", " + memory->Text();
  return text;
}

// A look at the long level: its lists and the script state's memory (with garbage).
struct Sample {
  long update = 0;
  ListSizes lists;
  int scriptKiB = 0;
};

// A level as it began to play: its lists then, and the script state's live memory.
struct LevelStart {
  int level = 0;
  ListSizes lists;
  int scriptKiB = 0;
};

struct Figures {
  long updates = 0;
  int frames = 0;
  int levelsStarted = 0;
  int levelsLost = 0;
  int goalRaises = 0;
  int quitQuestions = 0;
  int stuckScreens = 0;
  std::vector<std::string> errorLines;
  std::map<std::string, int> otherLogLines;
};

// The bench on the game's own data: the program's start-up steps before the profile.
gym_test::OwnAssets TheGame() { return {FH_PROJECT_DIR, [] { DefinePlayStatistics(); }}; }

// The sound output, there before the game starts as in the program: the sound manager on
// the software mixer with no real output. The soak plays the sound thread's part itself,
// on the bench's clock: the output mixes, the streams are refilled, ended ones retire.
class SoundOutput {
 protected:
  SoundOutput() { sound_.Start(); }

  void PlaySound(int ms) {
    audio_.AdvanceMs(ms);
    audio_.ClearMixed();
    sound_.UpdateStreams(true);
  }

  platform::HeadlessAudio audio_;
  platform::Service<platform::AudioSystem>::ScopedInstall installedAudio_{&audio_};
  TSoundManager sound_{false};
};

class GameSoak : protected SoundOutput, public gym_test::GymDisplayTest {
 protected:
  GameSoak() : GymDisplayTest(TheGame()) {
    // The rest of the program's start-up, in its order.
    platform_->AttachSoundManager(&sound_);
    ApplyCommandLine("");
    RegisterGameWindowTypes(*manager_);
    RegisterGameScriptFunctions();
    // The bench's recorders only count: a long run would pile up every pointer image and
    // game-state change it ever saw.
    record_->keepCursorCalls = false;
    states_->keepChanges = false;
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
      if (IsErrorLine(line)) {
        if (figures_.errorLines.size() < 40) figures_.errorLines.push_back(line);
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

  ListSizes Lists(const TGame& game) {
    ListSizes lists;
    lists.sizes[0] = static_cast<long>(game.Model().GetCustomers().size());
    lists.sizes[1] = static_cast<long>(game.Model().GetRequestItems().size() + game.Model().GetFloorItems().size());
    lists.sizes[2] = static_cast<long>(game.Model().GetFloatingTexts().size());
    for (const auto& heroine : game.Model().GetHeroines())
      lists.sizes[3] += static_cast<long>(heroine->GetQueue().size());
    for (TWindow* window = game.GetParent(); window; window = window->GetParent())
      if (TModalWindow* modal = CastToModalWindow(window)) lists.sizes[4] += static_cast<long>(modal->TaskCount());
    lists.sizes[5] = static_cast<long>(platform_->GetTaskList()->Size());
    lists.sizes[6] = TSprite::GetLiveCount();
    return lists;
  }

  // The script state's memory in KiB: all of it, garbage included, or what stays after a
  // full collection.
  int ScriptKiB() { return lua_getgccount(script_->GetState()); }
  int LiveScriptKiB() {
    lua_setgcthreshold(script_->GetState(), 0);
    return ScriptKiB();
  }

  // One decision of the hand on the screen that shows; in the long level's part of the run
  // the menu always starts endless play and the window is never closed.
  void Answer(RandomPlayer& hand, TGame* game, bool longPart) {
    TModalWindow* top = manager_->GetTopModal();
    if (!top) return;
    if (game) {
      const int state = game->Model().GetState();
      if (state == kLevelLost || state == kLevelWon) {
        // Endless play starts again when lost; a won story level goes on.
        if (hand.Chance(80)) hand.PressControl(*top);
        else hand.Anything();
      } else if (!longPart && hand.Below(300) == 0) {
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
      if (longPart || hand.Chance(85)) hand.PressNamed(*top, "pauseresume");
      else if (!hand.PressControl(*top)) hand.Anything();
    } else if (FindOnTop("menu") && FindOnTop("endless")) {
      if (longPart || hand.Chance(85)) hand.PressNamed(*top, "endless");
      else hand.PressControl(*top);
    } else if (hand.Chance(60)) {
      if (!hand.PressControl(*top)) hand.Anything();
    } else {
      hand.Anything();
    }
  }

  Figures figures_;
};

// A frame a simulated second: drawing in software under the sanitizers is slow, and the
// soak is about many updates and inputs as much as about frames.
constexpr int kUpdatesPerFrame = 50;
// The log, the memory and the long level's lists are looked at every five simulated seconds.
constexpr int kUpdatesPerLook = 250;
// The warm-up ends once this many levels have begun (the allocators and the script state's
// tables have settled by then), or once this much play has been simulated inside levels,
// whichever comes first. Both count play, not wall time, so the baseline stands at the same
// point of a seed's run on a quiet machine and on a busy one.
constexpr int kWarmUpLevels = 20;
constexpr long kWarmUpPlayUpdates = 60 * 1000 / TGame::kUpdatePeriodMs;
// In the long level, the script state's live memory is measured every simulated minute.
constexpr int kLooksPerLiveMeasure = 12;
// ... and its customers, sprites, engine tasks and resident memory are printed every two.
constexpr int kLooksPerLongLevelReport = 24;

// Growth allowed beyond a figure measured earlier: allocator caches, the collector's slack,
// a busier moment of play.
long Slack(long earlier, long least, int percent) { return std::max(least, earlier * percent / 100); }

TEST_F(GameSoak, EndlessPlayWithRandomInputStaysCleanAndFlat) {
  const int seconds = EnvInt("SOAK_SECONDS", 600);
  const uint32_t seed = static_cast<uint32_t>(
      EnvInt("SOAK_SEED", static_cast<int>(Clock::now().time_since_epoch().count() & 0x7FFFFFFF)));
  const double longLevelFrom = seconds * 0.75;
  std::printf("soak: seed %u (SOAK_SEED=%u plays this run again), %d s, the long level from %.0f s, memory "
              "measured after %d levels (or %ld simulated s of play in levels)\n",
              seed, seed, seconds, longLevelFrom, kWarmUpLevels, kWarmUpPlayUpdates * TGame::kUpdatePeriodMs / 1000);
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
  // The baseline is the highest memory any look saw while a level was in play during the
  // warm-up: a single look could fall between levels, where a level's assets are let go,
  // and hold the later play in a level to a figure that no level ever had.
  bool warmedUp = false;
  long playUpdates = 0;               // updates with a level in play
  MemoryUse warmUp, peakAfterWarmUp;  // each figure at its own highest
  int nextMemoryReport = 60;
  TGame* lastGame = nullptr;
  int lastState = -1;
  int lastGoalLevel = 0;
  std::unique_ptr<game_bot::LevelBot> bot;
  int botDrags = 0, botClicks = 0;
  TWindow* lastTop = nullptr;
  long topSinceUpdate = 0;
  int nextAction = 0;

  std::vector<LevelStart> levelStarts;
  size_t warmUpLevelStarts = 0;  // how many of them came before the warm-up's end
  ListSizes largestLists;
  // The long level: the endless level playing when its part of the run began (or the next
  // one); should it be lost, the next one is watched, and the longest is judged.
  TGame* longGame = nullptr;
  std::vector<Sample> longSamples, longestSamples;
  std::vector<int> longLiveKiB, longestLiveKiB;
  int longLevelsEnded = 0;
  const auto endLongLevel = [&] {
    if (longSamples.size() > longestSamples.size()) longestSamples = longSamples, longestLiveKiB = longLiveKiB;
    longSamples.clear();
    longLiveKiB.clear();
    longGame = nullptr;
  };

  while (elapsed() < seconds) {
    const bool longPart = elapsed() >= longLevelFrom;
    Step();
    PlaySound(TGame::kUpdatePeriodMs);
    sound_.Feed();
    ++figures_.updates;
    TGame* game = Level();
    if (game != lastGame) {
      if (bot) botDrags += bot->Drags(), botClicks += bot->Clicks();
      if (lastGame && lastGame == longGame) ++longLevelsEnded, endLongLevel();
      bot = game ? std::make_unique<game_bot::LevelBot>(
                       *game, [this](int type, int x, int y) { Send(type, x, y); })
                 : nullptr;
      lastGame = game;
      lastState = -1;
      lastGoalLevel = game ? game->Model().GetLevel() : 0;
    }
    int state = -1;
    if (game) {
      state = game->Model().GetState();
      if (state == kLevelPlay) ++playUpdates;
      if (state != lastState) {
        if (state == kLevelPlay && (lastState == kLevelIntro || lastState == -1)) {
          ++figures_.levelsStarted;
          levelStarts.push_back({figures_.levelsStarted, Lists(*game), LiveScriptKiB()});
        }
        if (state == kLevelLost) {
          ++figures_.levelsLost;
          if (game == longGame) ++longLevelsEnded, endLongLevel();
        }
        lastState = state;
      }
      // The long level: the endless level in play once its part of the run has begun.
      if (longPart && !longGame && game->Model().IsEndless() && state == kLevelPlay) longGame = game;
      if (game->Model().GetLevel() > lastGoalLevel) {
        figures_.goalRaises += game->Model().GetLevel() - lastGoalLevel;
        lastGoalLevel = game->Model().GetLevel();
      }
      // Before the long level the bot plays half of every minute of play; in its part of
      // the run it plays every level alone. The random hand plays throughout the levels'
      // part.
      const bool botTurn = longPart || (figures_.updates / 1500) % 2 == 0;
      if (bot && game == Game() && botTurn && state != kLevelLost) bot->Tick();
    }

    // The hand keeps away from a level the bot plays alone, but answers every other screen.
    const bool botAlone = longPart && game && game == Game() && state != kLevelLost && state != kLevelWon;
    if (--nextAction <= 0 && !botAlone) {
      if (std::getenv("SOAK_TRACE")) {
        TModalWindow* shown = manager_->GetTopModal();
        std::printf("trace @%ld: screen '%s' depth %zu state %d waits %d\n", figures_.updates,
                    shown ? shown->GetName().c_str() : "", manager_->ModalDepth(),
                    Game() ? Game()->Model().GetState() : -1, static_cast<int>(script_->GetWaitState()));
      }
      Answer(hand, Game(), longPart);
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
    if (figures_.updates % kUpdatesPerLook == 0 || std::getenv("SOAK_LOG")) {
      ReadLog();
      if (!figures_.errorLines.empty()) break;
      const MemoryUse now = MemoryUse::Now();
      const bool inPlay = game && state == kLevelPlay;
      if (inPlay) largestLists.KeepLarger(Lists(*game));
      if (game && game == longGame && state == kLevelPlay && figures_.updates % kUpdatesPerLook == 0) {
        longSamples.push_back({figures_.updates, Lists(*game), ScriptKiB()});
        if (longSamples.size() % kLooksPerLiveMeasure == 0) longLiveKiB.push_back(LiveScriptKiB());
        if (longSamples.size() % kLooksPerLongLevelReport == 0) {
          const ListSizes& lists = longSamples.back().lists;
          std::printf("soak: the long level after %zu simulated s (%.0f s): %s\n",
                      longSamples.size() * kUpdatesPerLook * TGame::kUpdatePeriodMs / 1000, elapsed(),
                      Busyness(lists, &now).c_str());
        }
      }
      if (!warmedUp) {
        if (inPlay) warmUp.KeepHigher(now);
        if (warmUp.liveKiB > 0 &&
            (figures_.levelsStarted >= kWarmUpLevels || playUpdates >= kWarmUpPlayUpdates)) {
          warmedUp = true;
          warmUpLevelStarts = levelStarts.size();
          std::printf("soak: memory over the warm-up (%d levels, %ld simulated s in levels, %.0f s): at most %s\n",
                      figures_.levelsStarted, playUpdates * TGame::kUpdatePeriodMs / 1000, elapsed(),
                      warmUp.Text().c_str());
        }
      } else {
        peakAfterWarmUp.KeepHigher(now);
      }
      if (elapsed() >= nextMemoryReport) {
        std::printf("soak: memory at %d s: %s (%d levels, script state %d KiB)", nextMemoryReport,
                    now.Text().c_str(), figures_.levelsStarted, ScriptKiB());
        if (game && state == kLevelPlay) std::printf("; the level in play: %s", Busyness(Lists(*game)).c_str());
        std::printf("\n");
        nextMemoryReport = nextMemoryReport < 300 ? 300 : nextMemoryReport + 300;
      }
      std::fflush(stdout);
    }
  }
  ReadLog();
  if (bot) botDrags += bot->Drags(), botClicks += bot->Clicks();
  if (longGame) endLongLevel();
  const MemoryUse end = MemoryUse::Now();
  const InputCounts& inputs = hand.Counts();
  std::printf("soak: memory at the end (%.0f s): %s", elapsed(), end.Text().c_str());
  if (warmedUp) std::printf("; the highest after the warm-up: %s", peakAfterWarmUp.Text().c_str());
  std::printf("\n");
  std::printf("soak: %ld updates (%ld simulated s), %d frames drawn, %d levels started, %d lost, %d goal raises\n",
              figures_.updates, figures_.updates * TGame::kUpdatePeriodMs / 1000, figures_.frames,
              figures_.levelsStarted, figures_.levelsLost, figures_.goalRaises);
  std::printf("soak: %d inputs: %d clicks, %d drags, %d keys, %d buttons; the bot dragged %d and clicked %d; "
              "%d quit questions; %ld pointer images and %ld game-state changes\n",
              inputs.Total(), inputs.clicks, inputs.drags, inputs.keys, inputs.buttons, botDrags, botClicks,
              figures_.quitQuestions, record_->cursorCallCount, states_->changeCount);
  std::printf("soak: the longest lists of any level:");
  for (int i = 0; i < ListSizes::kCount; ++i) std::printf(" %s %ld", ListSizes::kNames[i], largestLists.sizes[i]);
  std::printf("\n");
  if (!levelStarts.empty())
    std::printf("soak: the script state's live memory at the first level's start %d KiB, at the last's %d KiB\n",
                levelStarts.front().scriptKiB, levelStarts.back().scriptKiB);
  for (const auto& [line, count] : figures_.otherLogLines) std::printf("soak: logged %dx: %s\n", count, line.c_str());

  // Screens close as at the program's end; the main loop's next screen still opens.
  while (manager_->ModalDepth() > 1) manager_->PopModal();
  Step(1);
  Step();
  ReadLog();

  for (const std::string& line : figures_.errorLines) std::printf("soak: error line: %s\n", line.c_str());
  EXPECT_TRUE(figures_.errorLines.empty()) << "the log holds errors the game does not have";
  EXPECT_GT(figures_.levelsStarted, 0);
  EXPECT_EQ(figures_.stuckScreens, 0);

  // Memory may settle after the warm-up, but not climb. The live bytes are what the game
  // holds: a little slack for a busier moment of play. Resident memory also holds what the
  // allocator keeps for reuse, which goes on growing for half an hour after the game's own
  // memory has settled: it only bounds the whole loosely.
  if (!warmedUp)
    std::printf("soak: %ld simulated s of play in %d levels, too little for a settled baseline: growth not "
                "checked\n",
                playUpdates * TGame::kUpdatePeriodMs / 1000, figures_.levelsStarted);
  if (warmedUp) {
    EXPECT_LE(end.liveKiB, warmUp.liveKiB + Slack(warmUp.liveKiB, 16 * 1024, 10))
        << "the memory the game holds (live bytes) grew after the warm-up";
    EXPECT_LE(end.residentKiB, warmUp.residentKiB + Slack(warmUp.residentKiB, 64 * 1024, 25))
        << "resident memory grew after the warm-up";
  }

  // From level to level: every level begins with the script state as large as the levels
  // that began before the memory was measured, and with the engine's lists as short.
  if (warmUpLevelStarts > 0 && warmUpLevelStarts < levelStarts.size()) {
    LevelStart settled;
    for (size_t i = 0; i < warmUpLevelStarts; ++i) {
      settled.scriptKiB = std::max(settled.scriptKiB, levelStarts[i].scriptKiB);
      settled.lists.KeepLarger(levelStarts[i].lists);
    }
    const LevelStart& last = levelStarts.back();
    for (size_t i = warmUpLevelStarts; i < levelStarts.size(); ++i) {
      const LevelStart& begun = levelStarts[i];
      EXPECT_LE(begun.scriptKiB, settled.scriptKiB + Slack(settled.scriptKiB, 64, 25))
          << "the script state grew from level to level: level " << begun.level << " began with "
          << begun.scriptKiB << " KiB, the first " << warmUpLevelStarts << " with at most " << settled.scriptKiB
          << " KiB (the last began with " << last.scriptKiB << " KiB)";
      // The level's own lists begin afresh with each level (what the hand did as play began
      // shows in them); the engine's outlive levels.
      for (int l = ListSizes::kFirstEngineWide; l < ListSizes::kCount; ++l)
        EXPECT_LE(begun.lists.sizes[l], settled.lists.sizes[l] + Slack(settled.lists.sizes[l], 4, 10))
            << "level " << begun.level << " began with " << begun.lists.sizes[l] << " " << ListSizes::kNames[l];
      if (testing::Test::HasFailure()) break;  // one level tells it
    }
  }

  // Inside the long level: what its last quarter holds is no more than its first half
  // held, give or take a busier moment.
  const size_t looks = longestSamples.size();
  std::printf("soak: the long level: %zu looks (%ld simulated s), %d long levels ended before the run did\n", looks,
              looks * kUpdatesPerLook * TGame::kUpdatePeriodMs / 1000, longLevelsEnded);
  if (looks < 8)
    std::printf("soak: no endless level was played long enough in the run's last quarter: growth inside a level "
                "not checked\n");
  if (looks >= 8) {
    Sample firstHalf, lastQuarter;
    for (size_t i = 0; i < looks; ++i) {
      Sample* part = i < looks / 2 ? &firstHalf : i >= looks - looks / 4 ? &lastQuarter : nullptr;
      if (!part) continue;
      part->lists.KeepLarger(longestSamples[i].lists);
      part->scriptKiB = std::max(part->scriptKiB, longestSamples[i].scriptKiB);
    }
    for (int l = 0; l < ListSizes::kCount; ++l) {
      std::printf("soak: the long level's %s: at most %ld in its first half, %ld in its last quarter\n",
                  ListSizes::kNames[l], firstHalf.lists.sizes[l], lastQuarter.lists.sizes[l]);
      EXPECT_LE(lastQuarter.lists.sizes[l], firstHalf.lists.sizes[l] + Slack(firstHalf.lists.sizes[l], 8, 50))
          << "the " << ListSizes::kNames[l] << " grew inside the long level";
    }
    std::printf("soak: the long level's script state: at most %d KiB in its first half, %d KiB in its last quarter",
                firstHalf.scriptKiB, lastQuarter.scriptKiB);
    if (!longestLiveKiB.empty())
      std::printf(" (live %d KiB after its first minute, %d KiB at its end)", longestLiveKiB.front(),
                  longestLiveKiB.back());
    std::printf("\n");
    EXPECT_LE(lastQuarter.scriptKiB, firstHalf.scriptKiB + Slack(firstHalf.scriptKiB, 64, 25))
        << "the script state grew inside the long level";
  }
}

}  // namespace
}  // namespace game_soak
