// The game's main function run by the engine's runner on the headless drivers, with a main
// script of its own: start-up reaches the script with the profile, the switches and the
// strings in place, and the quit the script posts ends the game cleanly.
#include "game/app/game_main.h"

#include <gtest/gtest.h>

#include "backend/shell/application_runner.h"
#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "core/io/prefs.h"
#include "game/app/game_identity.h"
#include "game/profile/game_profile.h"
#include "platform/api/os.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/support/str_print.h"

namespace game_test {
namespace {

constexpr const char* kStrings =
    "<Workbook><Table>"
    "<Row><Cell><Data>windowtitle</Data></Cell><Cell><Data>Zint Test</Data></Cell></Row>"
    "</Table></Workbook>";

class GameMainTest : public shell_test::ShellEnvironment {
 protected:
  // The players the game left in its preferences file.
  std::vector<std::string> StoredPlayers() {
    const std::string user = platform::os().SpecialFolderPath(platform::SpecialFolder::UserData);
    SetUserFolder((user + "/Mossgrave/brellum-zint").c_str());
    TPlatform::SetConfig("encryptionkey", kDefaultEncryptionKey);
    // An empty install text makes the store read the section the file begins with: the one
    // the game wrote under the runner's install key.
    RegisterMemoryFile("install.txt", "", 0);
    TPrefs prefs(false);
    RegisterMemoryFile("install.txt", nullptr, 0);
    std::vector<std::string> names;
    for (int i = 0; i < prefs.GetUserCount(); ++i) names.push_back(prefs.GetString("name", "", i).c_str());
    SetUserFolder("");
    return names;
  }
};

TEST_F(GameMainTest, TheMainScriptRunsWithTheGameReadyAndItsQuitEndsTheGame) {
  programFolder_.WriteFile("assets/strings.xml", kStrings);
  programFolder_.WriteFile("assets/scripts/mainloop.lua",
                           "CreateNewUser( GetString( 'windowtitle' ) .. ' aol=' .. tostring( IsAol() ) .."
                           " ' hiscore=' .. GetHighScoreMode() )\n"
                           "PostMessage( CreateNamedMessage( kQuitNow, '' ) )\n");
  SetGameIdentity();
  EXPECT_EQ(RunApplication(0, 0, "--multiple -AOL -anon 2", 1, GameMain, false), kRunFinished);
  EXPECT_EQ(GetGameProfile(), nullptr);
  EXPECT_EQ(StoredPlayers(), std::vector<std::string>{"Zint Test aol=true hiscore=2"});
}

}  // namespace
}  // namespace game_test
