// The game profile: players and their rules, the stored display and volumes, the modes,
// the script functions, and bad input (damaged files, names of any bytes).
#include "game/profile/game_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/app/settings.h"
#include "core/base/decimal_int.h"
#include "core/io/prefs.h"
#include "core/ui/modal_window.h"
#include "game/profile/story_progress.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/stored_numbers.h"
#include "tests/support/str_print.h"

namespace game_test {
namespace {

class ProfileTest : public GameTest {
 protected:
  // Players named in order; the last one made is current.
  TGameProfile& WithPlayers(std::initializer_list<const char*> names) {
    TGameProfile& profile = MakeProfile();
    for (const char* name : names) profile.CreateNewUser(name);
    return profile;
  }
  std::vector<std::string> Names(TGameProfile& profile) {
    std::vector<std::string> names;
    for (int i = 0; i < profile.GetNumUsers(); ++i) names.push_back(profile.GetUserName(i).c_str());
    return names;
  }
};

TEST_F(ProfileTest, AFirstStartHasNoPlayerPlaysFullScreenAtFourFifthsAndWritesTheFile) {
  TGameProfile& profile = MakeProfile();
  profile.ApplyDisplaySettings();
  EXPECT_EQ(profile.GetNumUsers(), 0);
  EXPECT_EQ(profile.GetCurrentUserIndex(), -1);
  EXPECT_EQ(profile.GetCurrentUserName(), str(""));
  EXPECT_EQ(record_.displays, std::vector<std::string>{"800x600 full"});
  EXPECT_FLOAT_EQ(record_.sound.groups[kEffectsGroup], 0.8f);
  EXPECT_FLOAT_EQ(record_.sound.groups[0], 0.8f);
  EXPECT_FLOAT_EQ(record_.sound.groups[kMusicGroup], 0.8f);
  EXPECT_FLOAT_EQ(record_.sound.master, 1.0f);
  // The current player is stored again at every start.
  EXPECT_TRUE(std::ifstream(user_.Join("prefs.dat")).good());
  TPrefs reread(false);
  EXPECT_EQ(reread.GetString("curuser", "absent", -1), str("-1"));
}

TEST_F(ProfileTest, AStoredWindowedDisplayStaysWindowedAndATogglePersists) {
  TGameProfile& profile = MakeProfile();
  EXPECT_TRUE(profile.ToggleFullScreen());  // windowed by default here, so this goes full
  EXPECT_TRUE(profile.ToggleFullScreen());
  record_.displays.clear();
  MakeProfile().ApplyDisplaySettings();
  EXPECT_EQ(record_.displays, std::vector<std::string>{"800x600 window"});

  record_.refuseSwitch = true;
  EXPECT_FALSE(GetGameProfile()->ToggleFullScreen());
  EXPECT_EQ(GetGameProfile()->Prefs().GetInt("fullscreen", -5, -1), 0);
}

TEST_F(ProfileTest, ANewPlayerTakesTheSoundSettingsOfThePlayerBefore) {
  TGameProfile& profile = WithPlayers({"Ann"});
  EXPECT_EQ(profile.GetPlayerInt("soundlevel", -1), 800);
  EXPECT_EQ(profile.GetPlayerInt("musiclevel", -1), 800);
  EXPECT_EQ(profile.GetPlayerInt("soundoff", -1), 0);

  profile.SetPlayerInt("musiclevel", 300);
  profile.ToggleSoundMute();
  profile.CreateNewUser("Bo");
  EXPECT_EQ(profile.GetCurrentUserIndex(), 1);
  EXPECT_EQ(profile.GetCurrentUserName(), str("Bo"));
  EXPECT_EQ(profile.GetPlayerInt("musiclevel", -1), 300);
  EXPECT_EQ(profile.GetPlayerInt("soundoff", -1), 1);
  EXPECT_FLOAT_EQ(record_.sound.groups[kMusicGroup], 0.3f);
  EXPECT_FLOAT_EQ(record_.sound.master, 0.0f);
}

TEST_F(ProfileTest, DeletingAPlayerMovesTheCurrentPlayer) {
  struct Case {
    std::initializer_list<const char*> players;
    int current;
    int deleted;
    std::vector<std::string> left;
    int newCurrent;
  };
  const Case cases[] = {
      {{"Ann", "Bo", "Cy"}, 1, 0, {"Bo", "Cy"}, 1},
      {{"Ann", "Bo", "Cy"}, 1, 1, {"Ann", "Cy"}, 0},
      {{"Ann"}, 0, 0, {}, -1},
      {{"Ann", "Bo"}, 1, 7, {"Ann", "Bo"}, 1},  // no such player: the index before it names none either
  };
  for (const Case& c : cases) {
    std::remove(user_.Join("prefs.dat").c_str());
    TGameProfile& profile = WithPlayers(c.players);
    profile.SetCurrentUser(c.current);
    profile.DeleteUser(c.deleted);
    EXPECT_EQ(Names(profile), c.left) << "deleting " << c.deleted;
    EXPECT_EQ(profile.GetCurrentUserIndex(), c.newCurrent)
        << "deleting " << c.deleted;
  }
}

TEST_F(ProfileTest, ChoosingAPlayerOutsideTheListChangesNothingAndMinusOneClearsIt) {
  TGameProfile& profile = WithPlayers({"Ann", "Bo", "Cy"});
  profile.SetCurrentUser(5);
  EXPECT_EQ(profile.GetCurrentUserIndex(), 2);
  record_.sound.groups.clear();
  profile.SetCurrentUser(-1);
  EXPECT_EQ(profile.GetCurrentUserIndex(), -1);
  EXPECT_EQ(profile.GetCurrentUserName(), str(""));
  EXPECT_TRUE(record_.sound.groups.empty());  // volumes are left alone
  profile.SetCurrentUser(0);
  EXPECT_EQ(profile.GetCurrentUserName(), str("Ann"));
  EXPECT_FALSE(record_.sound.groups.empty());
}

TEST_F(ProfileTest, AnyNegativeIndexClearsThePlayerAndSettingsStillKeep) {
  for (int index : {-2, -100}) {
    SCOPED_TRACE(index);
    TGameProfile& profile = WithPlayers({"Ann"});
    profile.SetCurrentUser(index);
    EXPECT_EQ(profile.GetCurrentUserIndex(), -1);
    EXPECT_EQ(profile.GetCurrentUserName(), str(""));
    // Without a player, settings go to the shared record and survive a restart.
    profile.SetPlayerInt("soundlevel", 300);
    EXPECT_EQ(MakeProfile().GetPlayerInt("soundlevel", 0), 300);
    DeleteGameProfile();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

TEST_F(ProfileTest, AStoredCurrentPlayerThatNoLongerExistsFallsBackToTheLastPlayer) {
  struct Case {
    int stored;
    const char* expectedName;
  };
  for (const Case& c : {Case{5, "Bo"}, Case{2, "Bo"}, Case{-7, ""}, Case{0, "Ann"}, Case{-1, ""}, Case{INT_MAX, "Bo"},
                        Case{INT_MIN, ""}}) {
    SCOPED_TRACE(c.stored);
    WithPlayers({"Ann", "Bo"});
    DeleteGameProfile();
    {
      // What a file that lost its later players looks like to the profile.
      TPrefs prefs(true);
      prefs.SetInt(prefs_key::kCurrentUser, c.stored, -1, true);
    }
    TGameProfile& profile = MakeProfile();
    EXPECT_EQ(profile.GetCurrentUserName(), str(c.expectedName));
    profile.SetPlayerInt("lastLevel", 4);
    // Progress goes to a real player, never to the record every player shares.
    if (profile.GetCurrentUserIndex() >= 0) {
      TGameProfile& again = MakeProfile();
      EXPECT_EQ(again.GetPlayerInt("lastLevel", 0), 4);
      EXPECT_EQ(again.GetCurrentUserName(), str(c.expectedName));
    }
    DeleteGameProfile();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

TEST_F(ProfileTest, RenamingAndNameChecksCompareBytes) {
  TGameProfile& profile = WithPlayers({"Ann", "Bo"});
  profile.ChangeCurrentUserName("Bob");
  EXPECT_EQ(Names(profile), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_TRUE(profile.IsNameInUse("Ann"));
  EXPECT_FALSE(profile.IsNameInUse("ann"));
  EXPECT_FALSE(profile.IsNameInUse("Bo"));
}

TEST_F(ProfileTest, NamesOfAnyBytesAreStoredAndReadBackAfterARestart) {
  const std::string names[] = {"it's \"quoted\"", "]] [[ }{ \\", "two\nlines\r\n", std::string(2048, 'x'),
                               "'..os.exit()..'", "Zoë", "Ωμέγα", "Юля", "<b>Ann</b>", "李雷 \xF0\x9F\x98\x80"};
  const int count = static_cast<int>(std::size(names));
  TGameProfile& profile = MakeProfile();
  for (const std::string& name : names) profile.CreateNewUser(str(name.c_str()));
  TGameProfile& again = MakeProfile();
  ASSERT_EQ(again.GetNumUsers(), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(std::string(again.GetUserName(i).c_str()), names[i]);
}

// A player whose name the players file cannot hold is refused whole: no record, the current
// player as before (or still none), the refusal in the log, and a restart finds the same.
// The largest name a value chunk holds is still a player.
TEST_F(ProfileTest, ANameTooLongForThePlayersFileMakesNoPlayer) {
  // A value chunk holds the name's length (2 bytes), "name" and its NUL, the name and its NUL.
  const size_t largest = TPrefs::kMaxChunkLength - 2 - 5 - 1 - 1;
  struct Case {
    const char* what;
    size_t length;
    bool before;  // a player is current before
    bool made;
  } const cases[] = {
      {"4 MiB, a player current", 4u << 20, true, false},
      {"4 MiB, no player yet", 4u << 20, false, false},
      {"one byte past the largest", largest + 1, true, false},
      {"the largest", largest, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(user_.Join("prefs.dat").c_str());
    TGameProfile& profile = c.before ? WithPlayers({"Ann"}) : MakeProfile();
    const int current = profile.GetCurrentUserIndex();
    const size_t logged = logCapture_.Messages().size();
    profile.CreateNewUser(str(std::string(c.length, 'n').c_str()));
    const std::vector<std::string> lines = logCapture_.Messages();
    EXPECT_EQ(std::any_of(lines.begin() + logged, lines.end(),
                          [](const std::string& line) { return line.find("no player was made") != std::string::npos; }),
              !c.made);
    auto check = [&](TGameProfile& seen) {
      EXPECT_EQ(seen.GetNumUsers(), (c.before ? 1 : 0) + (c.made ? 1 : 0));
      if (c.made) {
        EXPECT_EQ(seen.GetCurrentUserName().length(), static_cast<int>(c.length));
      } else {
        EXPECT_EQ(seen.GetCurrentUserIndex(), current);
        EXPECT_EQ(std::string(seen.GetCurrentUserName().c_str()), c.before ? "Ann" : "");
      }
    };
    check(profile);
    check(MakeProfile());  // after a restart
  }
}

// A refusal leaves nothing behind: the next player named takes the next place with its own
// settings, a rename to a name too long keeps the name, and every player reads back after a
// restart.
TEST_F(ProfileTest, AfterARefusedNameTheNextPlayerAndARenameWorkAsBefore) {
  TGameProfile& profile = WithPlayers({"Ann"});
  profile.SetPlayerInt(prefs_key::kMusicLevel, 300);
  const str tooLong(std::string(TPrefs::kMaxChunkLength, 'n').c_str());
  profile.CreateNewUser(tooLong);
  profile.CreateNewUser("Bo");
  EXPECT_EQ(Names(profile), (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(profile.GetCurrentUserIndex(), 1);
  EXPECT_EQ(profile.GetPlayerInt(prefs_key::kMusicLevel, 0), 300) << "Bo starts with Ann's music level";
  profile.ChangeCurrentUserName(tooLong);
  EXPECT_EQ(profile.GetCurrentUserName(), str("Bo"));
  TGameProfile& again = MakeProfile();
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(again.GetCurrentUserIndex(), 1);
}

TEST_F(ProfileTest, ADamagedPrefsFileKeepsThePlayersThatCanBeRead) {
  WithPlayers({"Ann", "Bo"});
  DeleteGameProfile();
  {
    std::ofstream file(user_.Join("prefs.dat"), std::ios::app | std::ios::binary);
    file << "KVPR\xff\xff\xff\x7f garbage";
  }
  TGameProfile& profile = MakeProfile();
  EXPECT_EQ(Names(profile), (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(profile.GetCurrentUserName(), str("Bo"));
  profile.CreateNewUser("Cy");
  EXPECT_EQ(Names(MakeProfile()), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
}

// A copy of the game that kept its players apart by the folder it ran from left them under
// that folder's key: the game takes them over, with their progress and options, and keeps
// them from then on; the old section stays in the file as it was.
TEST_F(ProfileTest, PlayersKeptByAnOlderCopyOfTheGameAreTakenOver) {
  TPlatform::SetConfig(setting::kInstallKey, "/home/ann/old-build/bin/");
  {
    TGameProfile& old = WithPlayers({"Ann"});
    old.SetPlayerInt("lastLevel", 5);
    old.SetPlayerInt("musiclevel", 300);
  }
  TPlatform::SetConfig(setting::kInstallKey, "brellum-zint");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
    TGameProfile& profile = MakeProfile();
    EXPECT_EQ(Names(profile), std::vector<std::string>{"Ann"});
    EXPECT_EQ(profile.GetCurrentUserName(), str("Ann"));
    EXPECT_EQ(profile.GetPlayerInt("lastLevel", -1), 5 + start);
    EXPECT_EQ(profile.GetPlayerInt("musiclevel", -1), 300);
    profile.SetPlayerInt("lastLevel", 6);
  }
  TPlatform::SetConfig(setting::kInstallKey, "/home/ann/old-build/bin/");
  TPrefs old(false);
  EXPECT_EQ(old.GetInt("lastLevel", -1, 0), 5);
}

TEST_F(ProfileTest, GameModesOutsideTheSixAreIgnored) {
  auto hiscores = std::make_unique<TNoHiscores>();
  TNoHiscores* client = hiscores.get();
  TGameProfile& profile = MakeProfile(std::move(hiscores));
  EXPECT_EQ(client->gameMode, str("brellum-zint_webstory"));
  profile.SetCurrentGameMode(4);
  EXPECT_EQ(client->gameMode, str("brellum-zint_endlessbrellummedium"));
  for (int bad : {6, -1}) {
    profile.SetCurrentGameMode(bad);
    EXPECT_EQ(profile.GetCurrentGameMode(), 4);
  }
  EXPECT_EQ(profile.GetQZGameModeName(5), str("brellum-zint_endlessbrellumhard"));
  EXPECT_EQ(profile.GetQZGameModeName(6), str(""));
}

TEST_F(ProfileTest, HiscoreModesSetTheirSettings) {
  TGameProfile& profile = MakeProfile();
  profile.SetHiscoreMode(2);
  EXPECT_EQ(profile.GetHighScoreMode(), 2);
  EXPECT_EQ(TPlatform::GetConfig("hiscorelocal", ""), str("1"));
  EXPECT_EQ(TPlatform::GetConfig("hiscoreanon", ""), str(""));
  profile.SetHiscoreMode(7);
  EXPECT_EQ(profile.GetHighScoreMode(), 0);
}

// The numbers of a player's record, each with what it can mean.
struct StoredKey {
  const char* key;
  int low;
  int high;
};
const StoredKey kStoredKeys[] = {
    {"soundlevel", 0, 1000}, {"musiclevel", 0, 1000},   {"soundoff", 0, 1},         {"currentMap", 1, 1},
    {"currentLevel", 1, story_progress::kLastStoryDay + 1}, {"lastMap", 1, 1},
    {"lastLevel", 0, story_progress::kLastStoryDay},        {"totalScore", 0, INT_MAX},
    {"isFirstTime", 0, 1},   {"Score1.4", 0, INT_MAX}, {"Expert1.4", 0, 1},        {"ArcadeScore1", 0, INT_MAX},
};

// A file the game wrote reads as it was written: the ends of each range included, and a key
// the player has none of gives what the caller asks for.
TEST_F(ProfileTest, StoredNumbersWithinWhatTheyCanMeanReadAsStored) {
  for (bool high : {false, true}) {
    std::remove(user_.Join("prefs.dat").c_str());
    TGameProfile& profile = WithPlayers({"Ann"});
    for (const StoredKey& k : kStoredKeys) profile.SetPlayerInt(k.key, high ? k.high : k.low);
    TGameProfile& again = MakeProfile();
    for (const StoredKey& k : kStoredKeys) EXPECT_EQ(again.GetPlayerInt(k.key, -12345), high ? k.high : k.low) << k.key;
    EXPECT_EQ(again.GetPlayerInt("Score2.3", -12345), -12345);
  }
}

// However the file came to hold it, a number is read within what its key can mean before the
// game adds to it, loops to it or plays at it: the volumes heard, the mute switch, the scripts'
// view and every key read back all keep to it, and the log names each key once.
TEST_F(ProfileTest, StoredNumbersPastWhatTheyCanMeanReadAsTheNearestTheyCan) {
  for (const std::string& text : HostileNumberTexts()) {
    SCOPED_TRACE("stored '" + text.substr(0, 20) + "'");
    std::remove(user_.Join("prefs.dat").c_str());
    TGameProfile& profile = WithPlayers({"Ann"});
    for (const StoredKey& k : kStoredKeys) StoreText(profile, k.key, text);
    StoreText(profile, "fullscreen", text, true);
    record_.sound.groups.clear();
    const size_t logged = logCapture_.Messages().size();
    TGameProfile& again = MakeProfile();  // the program starts on that file
    again.ApplyDisplaySettings();
    for (const StoredKey& k : kStoredKeys) {
      for (int read = 0; read < 2; ++read) {
        const int value = again.GetPlayerInt(k.key, -12345);
        EXPECT_GE(value, k.low) << k.key;
        EXPECT_LE(value, k.high) << k.key;
      }
    }
    for (const auto& [group, volume] : record_.sound.groups) {
      EXPECT_GE(volume, 0.0f) << "group " << group;
      EXPECT_LE(volume, 1.0f) << "group " << group;
    }
    const int off = again.GetPlayerInt("soundoff", -1);
    EXPECT_FLOAT_EQ(record_.sound.master, off == 0 ? 1.0f : 0.0f);
    again.ToggleSoundMute();
    EXPECT_EQ(again.GetPlayerInt("soundoff", -1), 1 - off);
    EXPECT_FLOAT_EQ(record_.sound.master, off == 0 ? 0.0f : 1.0f);
    ASSERT_EQ(Run("venue = GetCurrentVenueNow()"), 0);
    const int venue = std::stoi(Global("venue"));
    EXPECT_TRUE(venue >= 1 && venue <= 5) << venue;
    std::vector<std::string> lines = logCapture_.Messages();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logged));
    const auto lastLevelLines = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("\"lastLevel\" in the players file holds") != std::string::npos;
    });
    int asNumber = 0;
    const bool fits = ReadDecimalInt(text, asNumber);
    EXPECT_EQ(lastLevelLines, fits && asNumber >= 0 && asNumber <= story_progress::kLastStoryDay ? 0 : 1);
  }
}

TEST_F(ProfileTest, MutingTwiceBringsTheSoundBack) {
  TGameProfile& profile = WithPlayers({"Ann"});
  profile.ToggleSoundMute();
  EXPECT_FLOAT_EQ(record_.sound.master, 0.0f);
  profile.ToggleSoundMute();
  EXPECT_FLOAT_EQ(record_.sound.master, 1.0f);
  EXPECT_EQ(profile.GetPlayerInt("soundoff", -1), 0);
}

// A hiscore client that remembers an account whose texts would break pasted script code.
class AccountHiscores : public TNoHiscores {
 public:
  bool GetStoredAccount(str& account, str& password) override {
    account = "o'brien";
    password = "p\"w\\'); os.exit() --\n";
    return true;
  }
  int GetEligibleScore() override { return 1200; }
};

TEST_F(ProfileTest, TheSetupStatementsCarryEveryTextAsAValue) {
  TGameProfile& plain = WithPlayers({"Ann"});
  EXPECT_EQ(plain.GetSetupString(),
            str("gNameEdit=\"Ann\"; gAccountEdit=''; gPassEdit=''; gRemember=false; gEligibleScore=0"));

  TGameProfile& profile = MakeProfile(std::make_unique<AccountHiscores>());
  profile.ChangeCurrentUserName("it's me\\");
  ASSERT_EQ(Run(profile.GetSetupString().c_str()), 0);
  EXPECT_EQ(Global("gNameEdit"), "it's me\\");
  EXPECT_EQ(Global("gAccountEdit"), "o'brien");
  EXPECT_EQ(Global("gPassEdit"), "p\"w\\'); os.exit() --\n");
  EXPECT_EQ(Global("gRemember"), "true");
  EXPECT_EQ(Global("gEligibleScore"), "1200");
}

TEST_F(ProfileTest, ScriptsManagePlayersThroughTheProfilesFunctions) {
  MakeProfile();
  ASSERT_EQ(Run("CreateNewUser( 'Ann' ) CreateNewUser( 'Bo\\'s' ) SetCurrentUser( 0 )"
                " n = GetNumUsers() who = GetCurrentUserName() taken = IsNameInUse( 'Bo\\'s' )"
                " ChangeCurrentUserName( 'Anna' ) renamed = GetUserName( 0 ) DeleteUser( 1 ) left = GetNumUsers()"
                " mode = GetQZGameModeName( 1 ) venue = GetCurrentVenueNow()"),
            0);
  EXPECT_EQ(Global("n"), "2");
  EXPECT_EQ(Global("who"), "Ann");
  EXPECT_EQ(Global("taken"), "true");
  EXPECT_EQ(Global("renamed"), "Anna");
  EXPECT_EQ(Global("left"), "1");
  EXPECT_EQ(Global("mode"), "brellum-zint_webendless");
  EXPECT_EQ(Global("venue"), "1");

  DeleteGameProfile();
  EXPECT_EQ(Global("GetNumUsers"), "(nil)");
  EXPECT_EQ(Global("CreateNewUser"), "(nil)");
}

TEST_F(ProfileTest, AFunctionKeptPastTheProfileIsAScriptErrorNotACallIntoIt) {
  MakeProfile();
  ASSERT_EQ(Run("CreateNewUser( 'Ann' ) keptCount = GetNumUsers keptCreate = CreateNewUser"), 0);
  DeleteGameProfile();
  ASSERT_EQ(Run("okCount, whyCount = pcall( keptCount ) okCreate, whyCreate = pcall( keptCreate, 'Bo' )"), 0);
  EXPECT_EQ(Global("okCount"), "false");
  EXPECT_NE(Global("whyCount").find("GetNumUsers was called after its owner closed"), std::string::npos)
      << Global("whyCount");
  EXPECT_EQ(Global("okCreate"), "false");
  EXPECT_NE(Global("whyCreate").find("CreateNewUser was called after its owner closed"), std::string::npos);
}

TEST_F(ProfileTest, QuitToMainMenuClosesEveryModalAboveTheScreen) {
  TGameProfile& profile = MakeProfile();
  const size_t screenDepth = manager_->ModalDepth();
  manager_->PushModal(std::make_unique<TModalWindow>());
  manager_->PushModal(std::make_unique<TModalWindow>());
  ASSERT_EQ(manager_->ModalDepth(), screenDepth + 2);
  profile.QuitToMainMenu();
  EXPECT_EQ(manager_->ModalDepth(), screenDepth);
}

TEST_F(ProfileTest, ThePrivacyButtonOpensTheBrowser) {
  MakeProfile().LaunchPrivacyPolicy();
  EXPECT_EQ(record_.urls, std::vector<std::string>{TGameProfile::kPrivacyPolicyUrl});
}

}  // namespace
}  // namespace game_test
