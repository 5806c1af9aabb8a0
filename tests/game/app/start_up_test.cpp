// The game's start-up pieces: its identity in the settings, the command-line switches, the
// play statistics, the window types and script functions it registers, and the main script.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/script/game_state.h"
#include "game/app/command_switches.h"
#include "game/app/game_identity.h"
#include "game/app/game_main.h"
#include "game/app/game_window_types.h"
#include "game/app/play_statistics.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/str_print.h"

namespace game_test {
namespace {

TEST(GameIdentity, WritesTheNameHandleModesAndTheDefaultKey) {
  SetGameIdentity();
  EXPECT_EQ(TPlatform::GetConfig("gamename", ""), str("brellum-zint"));
  EXPECT_EQ(TPlatform::GetConfig("qzgamehandle", ""), str("brellum-zint"));
  EXPECT_EQ(TPlatform::GetConfig("encryptionkey", ""), str("Vb3KpQ7nXe0A"));
  EXPECT_EQ(TPlatform::GetConfig("qzgamemodename1", ""), str("brellum-zint_webstory"));
  EXPECT_EQ(TPlatform::GetConfig("qzgamemodename6", ""), str("brellum-zint_endlessbrellumhard"));
  EXPECT_EQ(TPlatform::GetConfig("qzgamemodename7", ""), str(""));
  // The window hands typed text over as Unicode characters, so names keep any letter.
  EXPECT_TRUE(GetSettingBool("utf8mode"));
}

TEST(GameIdentity, AKeyGivenBeforeTheIdentityIsKept) {
  TPlatform::SetConfig("encryptionkey", "AbCdEfGhIjKl");
  SetGameIdentity();
  EXPECT_EQ(TPlatform::GetConfig("encryptionkey", ""), str("AbCdEfGhIjKl"));
}

TEST(CommandSwitches, PortalAndHiscoreSwitches) {
  struct Case {
    const char* line;
    int portal;
    int hiscore;
  };
  const Case cases[] = {
      {"", 0, -1},
      {"-msn", 1, -1},
      {"-MSN -Aol", 2, -1},  // the portal switches ignore case; -aol wins
      // "-anon 1" is looked for first, then "-anon 2", then "-anon 0", wherever they stand.
      {"-anon 1 -anon 2", 0, 1},
      {"-anon 2 -anon 1", 0, 1},
      {"-anon 0 -anon 2", 0, 2},
      {"-anon 0 -anon 1", 0, 1},
      {"-anon 0", 0, 0},
      {"-ANON 1", 0, -1},  // the hiscore switches are exact
      {"-anon 3", 0, -1},
      {"-anon1", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePortalSwitches(c.line), c.portal) << c.line;
    EXPECT_EQ(ParseHiscoreSwitch(c.line), c.hiscore) << c.line;
  }
}

// Notes the pairs the store is handed, in order.
class RecordingHandler : public TGameStateHandler {
 public:
  explicit RecordingHandler(std::vector<std::string>& pairs) : pairs_(pairs) {}
  bool OnStateChange(const char* key, const char* value) override {
    pairs_.push_back(std::string(key) + "=" + value);
    return false;
  }
  const char* FilterValue(const char*, const char* value) override { return value; }
  bool QueryRestartMode() override { return false; }
  bool QueryJumpToMenu() override { return false; }
  bool QueryMuteGame() override { return muted; }
  bool QuerySuspendGame() override { return false; }
  bool muted = false;

 private:
  std::vector<std::string>& pairs_;
};

class StartUpTest : public GameTest {
 protected:
  StartUpTest() {
    auto handler = std::make_unique<RecordingHandler>(pairs_);
    handler_ = handler.get();
    TGameState::AddHandler(handler.release());
  }
  shell_test::ScopedGameState state_;
  std::vector<std::string> pairs_;
  RecordingHandler* handler_ = nullptr;
};

TEST_F(StartUpTest, PlayStatisticsAreDefinedInOrder) {
  TPlatform::SetConfig("version", "1.2");
  DefinePlayStatistics();
  ASSERT_EQ(pairs_.size(), 27u);
  EXPECT_EQ(pairs_[0], "SessionTime=1");
  EXPECT_EQ(pairs_[2], "add-value=1.2");
  EXPECT_EQ(pairs_[8], "add-timer=UpgradeScreenTime");
  EXPECT_EQ(pairs_[9], "end-session=SessionData");
  EXPECT_EQ(pairs_[10], "begin-elapsed(15)=Progress-15");
  EXPECT_EQ(pairs_[22], "begin-elapsed(59)=Progress-59");
  EXPECT_EQ(pairs_[25], "end-elapsed(59)=Progress-59");
  EXPECT_EQ(pairs_[26], "LatestLevelStory=1.1");
}

TEST_F(StartUpTest, TheCommandLineSetsPortalHiscoreModeAndTheStoredLine) {
  MakeProfile();
  // "-anon 1" wins over an earlier "-anon 2": only the anonymous setting is stored.
  ApplyCommandLine("-aol -msn -anon 2 -anon 1");
  EXPECT_EQ(GetGameProfile()->GetPortalCode(), 2);
  EXPECT_EQ(GetGameProfile()->GetHighScoreMode(), 1);
  EXPECT_EQ(TPlatform::GetConfig("hiscoreanon", ""), str("1"));
  EXPECT_EQ(TPlatform::GetConfig("hiscorelocal", ""), str(""));
  EXPECT_EQ(TGameState::GetGameState()->GetState("cmdline"), str("-aol -msn -anon 2 -anon 1"));
}

TEST_F(StartUpTest, AnEarlierPlainHiscoreSwitchLosesToEitherOther) {
  struct Case {
    const char* line;
    int mode;
    const char* anonymous;
    const char* localOnly;
  };
  const Case cases[] = {
      {"-anon 0 -anon 2", 2, "", "1"},
      {"-anon 0 -anon 1", 1, "1", ""},
  };
  for (const Case& c : cases) {
    MakeProfile();
    TPlatform::SetConfig("hiscoreanon", "");
    TPlatform::SetConfig("hiscorelocal", "");
    ApplyCommandLine(c.line);
    EXPECT_EQ(GetGameProfile()->GetHighScoreMode(), c.mode) << c.line;
    EXPECT_EQ(TPlatform::GetConfig("hiscoreanon", ""), str(c.anonymous)) << c.line;
    EXPECT_EQ(TPlatform::GetConfig("hiscorelocal", ""), str(c.localOnly)) << c.line;
  }
}

TEST_F(StartUpTest, ScriptFunctionsAnswerTheSplashFlagAndThePortal) {
  MakeProfile();
  RegisterGameScriptFunctions();
  ASSERT_EQ(Run("InSplashScreen( 1 ) aol = IsAol()"), 0);
  EXPECT_TRUE(IsInSplashScreen());
  EXPECT_EQ(Global("aol"), "false");
  GetGameProfile()->SetPortalCode(2);
  ASSERT_EQ(Run("InSplashScreen( nil ) aol = IsAol()"), 0);
  EXPECT_FALSE(IsInSplashScreen());
  EXPECT_EQ(Global("aol"), "true");
}

TEST_F(StartUpTest, EveryWrittenWindowTypeIsRegisteredAndTheOthersAreLoggedOnce) {
  test_support::LogCapture log;
  const int registered = RegisterGameWindowTypes(*manager_);
  int missing = 0;
  for (const TGameWindowType& type : GameWindowTypes()) {
    if (!type.creator) {
      ++missing;
      EXPECT_TRUE(log.Contains(type.name)) << type.name;
    }
  }
  EXPECT_EQ(GameWindowTypes().size(), 11u);
  EXPECT_EQ(registered + missing, 11);
  ASSERT_EQ(Run("ok = type( MainMenu ) == 'function' and type( EnterNameWindow ) == 'function'"
                " and type( KRButton ) == 'function' and type( BrickGymLayerWindow ) == 'function'"
                " and type( XSellWindow ) == 'function'"),
            0);
  EXPECT_EQ(Global("ok"), "true");
}

TEST_F(StartUpTest, TheMainScriptIsTheOneWithTheDistributorsSplashOnlyWhenItsLogoExists) {
  EXPECT_EQ(ChooseMainScript(), str("scripts/mainloop.lua"));
  AddFile("splash/distributor_logo.jpg", "not really a picture");
  EXPECT_EQ(ChooseMainScript(), str("scripts/mainloop_dl.lua"));
}

}  // namespace
}  // namespace game_test
