// The cross-sell window on the game's test bench: a layout script makes it and calls
// SetupXSell over a data file served from memory; links are pressed with synthetic clicks.
#include "game/xsell/xsell_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/io/file_names.h"
#include "core/ui/text_window.h"
#include "game/xsell/cross_sell_file.h"
#include "platform/headless/headless_shell.h"
#include "tests/core/io/zxml_fixture.h"
#include "tests/game/support/screen_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/str_print.h"
#include "tests/support/temp_folder.h"

namespace game_test {
namespace {

constexpr const char* kThreeGames =
    "<xsell>"
    "<gameinfo description=\"Tile puzzles\" linktext=\"Try it\" link=\"https://games.example.com/tiles\"/>"
    "<gameinfo description=\"Garden sim\" linktext=\"Have a look\" link=\"https://games.example.com/garden\"/>"
    "<gameinfo description=\"Card tricks\" linktext=\"\" link=\"https://games.example.com/cards\"/>"
    "<sitelink link=\"https://games.example.com/\"/>"
    "<centertext text1=\"More games\" text2=\"from our friends\"/>"
    "</xsell>";

// Eight descriptions and buttons, each button opening its game; the logos and the site
// button; placed so the window's own offset shows in screen coordinates.
std::string Layout(bool callSetup = true) {
  std::string layout = "MakeDialog { XSellWindow { name = 'xsell', x = 0, y = 0, w = 800, h = 600,";
  for (int n = 1; n <= 8; ++n) {
    const std::string i = std::to_string(n);
    layout += " Text { name = 'descrip" + i + "', x = 20, y = " + std::to_string(40 * n) +
              ", w = 500, h = 36, label = '' },";
    layout += " Button { name = 'xsellbutton" + i + "', x = 700, y = " + std::to_string(40 * n) +
              ", w = 100, h = 30, command = function() LaunchGameLink( " + i + " ) end },";
  }
  layout +=
      " Button { name = 'gamesite', x = 300, y = 200, w = 100, h = 40, command = function() LaunchGameLink( 0 ) "
      "end },"
      " Text { name = 'centertext1', x = 200, y = 500, w = 400, h = 30, label = 'x' },"
      " Text { name = 'centertext2', x = 200, y = 530, w = 400, h = 30, label = 'y' },"
      " Bitmap { name = 'sitelogo', x = 400, y = 100, w = 61, h = 31 },"
      " } }";
  if (callSetup) layout += " SetupXSell()";
  return layout;
}

class XSellWindowTest : public ScreenTest {
 protected:
  void Open(const std::string& screen) {
    AddFile("test/xsell.lua", screen);
    ASSERT_EQ(Run("return function() DoModal( 'test/xsell.lua' ) end"), 0);
    Settle();
  }
  TXSellWindow* Window() { return dynamic_cast<TXSellWindow*>(Find("xsell")); }
  std::string TextOf(const char* name) {
    TText* text = CastToText(Find(name));
    return text ? text->GetText().c_str() : "(none)";
  }
  bool Shown(const std::string& name) {
    TWindow* window = Find(name.c_str());
    return window && window->IsVisible();
  }
};

TEST_F(XSellWindowTest, ThreeGamesFillThreeDescriptionsAndHideTheRest) {
  AddFile("xsell/xsell.xml", kThreeGames);
  Open(Layout());
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(TextOf("descrip1"),
            "Tile puzzles <u><font color=\"003cff\"><a id='xsellbutton1'>Try it</a></font></u>");
  EXPECT_EQ(TextOf("descrip2"),
            "Garden sim <u><font color=\"003cff\"><a id='xsellbutton2'>Have a look</a></font></u>");
  EXPECT_EQ(TextOf("descrip3"), "Card tricks") << "no link text, no link";
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(Shown("descrip" + std::to_string(n)), n <= 3) << n;
    EXPECT_EQ(Shown("xsellbutton" + std::to_string(n)), n <= 3) << n;
  }
  EXPECT_EQ(Window()->GetGameLink(3), str("https://games.example.com/cards"));
  EXPECT_EQ(Window()->GetSiteLink(), str("https://games.example.com/"));
  EXPECT_TRUE(Shown("gamesite"));
  EXPECT_EQ(TextOf("centertext1"), "More games");
  EXPECT_EQ(TextOf("centertext2"), "from our friends");
}

TEST_F(XSellWindowTest, ButtonsAndLogosAreCentredOnWhereTheLayoutPutThemOnce) {
  AddFile("xsell/xsell.xml", kThreeGames);
  Open(Layout());
  // 100 x 40 at (300, 200) ends at (250, 180); 61 x 31 at (400, 100) at (370, 85).
  EXPECT_EQ(Find("gamesite")->GetScreenRect(), TRect(250, 180, 350, 220));
  EXPECT_EQ(Find("sitelogo")->GetScreenRect(), TRect(370, 85, 431, 116));
  EXPECT_EQ(Find("xsellbutton2")->GetScreenRect(), TRect(650, 65, 750, 95));
  EXPECT_EQ(Find("descrip2")->GetScreenRect().left, 20) << "descriptions stay";
  ASSERT_EQ(Run("SetupXSell()"), 0);
  EXPECT_EQ(Find("gamesite")->GetScreenRect(), TRect(250, 180, 350, 220)) << "a second set-up moves nothing";
}

TEST_F(XSellWindowTest, WithoutTheFileEverythingIsHiddenAndNoLinkOpens) {
  test_support::LogCapture log;
  Open(Layout());
  for (int n = 1; n <= 8; ++n) {
    EXPECT_FALSE(Shown("descrip" + std::to_string(n))) << n;
    EXPECT_FALSE(Shown("xsellbutton" + std::to_string(n))) << n;
  }
  EXPECT_FALSE(Shown("gamesite")) << "no site link, no site button";
  EXPECT_EQ(TextOf("centertext1"), "x");
  ASSERT_EQ(Run("LaunchGameLink( 0 ) LaunchGameLink( 1 )"), 0);
  EXPECT_TRUE(scriptHost_->urls.empty());
  EXPECT_TRUE(log.Contains("xsell/xsell.xml"));
}

TEST_F(XSellWindowTest, LaunchGameLinkOpensTheSiteOrTheNthGameAndNothingElse) {
  AddFile("xsell/xsell.xml",
          "<xsell><gameinfo link=\"https://games.example.com/a\"/><gameinfo link=\"https://games.example.com/b\"/>"
          "<gameinfo link=\"file:///etc/passwd\"/><gameinfo link=\"--help\"/>"
          "<sitelink link=\"http://games.example.com/\"/></xsell>");
  Open(Layout());
  test_support::LogCapture log;
  ASSERT_EQ(Run("LaunchGameLink( 0 ) LaunchGameLink( 2.9 ) LaunchGameLink( 3 ) LaunchGameLink( 4 )"
                " LaunchGameLink( 5 ) LaunchGameLink( 8 ) LaunchGameLink( -1 )"),
            0);
  EXPECT_EQ(scriptHost_->urls,
            (std::vector<std::string>{"http://games.example.com/", "https://games.example.com/b"}));
  EXPECT_EQ(log.Messages().size(), 5u) << "one line for each refused call";
  EXPECT_TRUE(log.Contains("file:///etc/passwd"));
}

TEST_F(XSellWindowTest, AClickOnAGamesLinkPressesItsButtonWhichOpensTheLink) {
  AddFile("xsell/xsell.xml", kThreeGames);
  Open(Layout());
  TText* text = CastToText(Find("descrip2"));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetBlock(), nullptr);
  // Where the link lies depends on the font: the first point over it, found as a hand would.
  const TRect rect = text->GetScreenRect();
  int linkX = -1, linkY = -1;
  for (int y = 0; y < rect.Height() && linkX < 0; y += 2)
    for (int x = 0; x < rect.Width(); x += 2)
      if (text->GetBlock()->LinkAt(TVec2(static_cast<float>(x), static_cast<float>(y)), text->GetLineGap()) ==
          str("xsellbutton2")) {
        linkX = x;
        linkY = y;
        break;
      }
  ASSERT_GE(linkX, 0) << "the link is laid out somewhere in its window";
  platform::HeadlessShell shell;  // records what it would start instead of starting it
  platform::Service<platform::Shell>::ScopedInstall installed(&shell);
  Send(kEventMouseMove, rect.left + linkX, rect.top + linkY);
  Click(rect.left + linkX, rect.top + linkY);
  Settle();
  EXPECT_EQ(scriptHost_->urls, (std::vector<std::string>{"https://games.example.com/garden"}));
  ASSERT_EQ(shell.StartedPrograms().size(), 1u);
  EXPECT_EQ(shell.StartedPrograms()[0].program, "xdg-open");
  EXPECT_EQ(shell.StartedPrograms()[0].argument, "https://games.example.com/garden") << "the link as one argument";

  ClickOn("gamesite");
  EXPECT_EQ(scriptHost_->urls.back(), "https://games.example.com/");
}

TEST_F(XSellWindowTest, TheScriptFunctionsGoWithTheirWindow) {
  AddFile("xsell/xsell.xml", kThreeGames);
  Open(Layout());
  ASSERT_EQ(Run("before = type( LaunchGameLink )"), 0);
  EXPECT_EQ(Global("before"), "function");
  ASSERT_EQ(Run("CloseWindow( 'xsell' )"), 0);
  Settle();
  ASSERT_EQ(Find("xsell"), nullptr);
  ASSERT_EQ(Run("after = type( LaunchGameLink ) .. ',' .. type( SetupXSell )"), 0);
  EXPECT_EQ(Global("after"), "nil,nil") << "a later call cannot reach a window that is gone";
}

TEST_F(XSellWindowTest, AFunctionKeptPastItsWindowIsAScriptErrorNotACallIntoIt) {
  AddFile("xsell/xsell.xml", kThreeGames);
  Open(Layout());
  ASSERT_EQ(Run("keptLink = LaunchGameLink keptSetup = SetupXSell"), 0);
  ASSERT_EQ(Run("CloseWindow( 'xsell' )"), 0);
  Settle();
  ASSERT_EQ(Find("xsell"), nullptr);
  ASSERT_EQ(Run("okLink, whyLink = pcall( keptLink, 1 ) okSetup, whySetup = pcall( keptSetup )"), 0);
  EXPECT_EQ(Global("okLink"), "false");
  EXPECT_NE(Global("whyLink").find("LaunchGameLink was called after its owner closed"), std::string::npos)
      << Global("whyLink");
  EXPECT_EQ(Global("okSetup"), "false");
  EXPECT_NE(Global("whySetup").find("SetupXSell was called after its owner closed"), std::string::npos);
  EXPECT_TRUE(scriptHost_->urls.empty());
}

TEST_F(XSellWindowTest, MoreThanSevenGamesShowSevenAndSayWhy) {
  std::string file = "<xsell>";
  for (int i = 1; i <= 9; ++i)
    file += "<gameinfo description=\"g" + std::to_string(i) + "\" link=\"https://games.example.com/" +
            std::to_string(i) + "\"/>";
  AddFile("xsell/xsell.xml", file + "</xsell>");
  test_support::LogCapture log;
  Open(Layout());
  EXPECT_EQ(TextOf("descrip7"), "g7");
  EXPECT_FALSE(Shown("descrip8"));
  EXPECT_FALSE(Shown("xsellbutton8"));
  EXPECT_TRUE(log.Contains("2 games more than the 7"));
}

// The file ships with the game and may be packed like the engine's other documents; what it
// unpacks to is bounded by what seven games could need.
TEST_F(XSellWindowTest, APackedFileReadsAsThePlainOneUnlessItUnpacksPastItsBound) {
  AddFile("xsell/xsell.xml", test_support::MakeZxml(kThreeGames));
  Open(Layout());
  EXPECT_EQ(TextOf("descrip1"),
            "Tile puzzles <u><font color=\"003cff\"><a id='xsellbutton1'>Try it</a></font></u>");
  EXPECT_TRUE(Shown("descrip3"));
  EXPECT_TRUE(Shown("gamesite"));

  std::string large = kThreeGames;
  large.insert(large.find("<sitelink"), std::string(TCrossSellFile::kMaxTextSize, ' '));
  AddFile("xsell/xsell.xml", test_support::MakeZxml(large));
  test_support::LogCapture log;
  ASSERT_EQ(Run("SetupXSell()"), 0);
  EXPECT_FALSE(Shown("descrip1"));
  EXPECT_FALSE(Shown("gamesite"));
  EXPECT_TRUE(log.Contains("refusing")) << log.Text();
}

// A file far larger than seven games could need is refused from its header or its size, for
// the cost of its first bytes: it is not read whole before it is found too large.
TEST_F(XSellWindowTest, AFileFarTooLargeIsRefusedBeforeItIsRead) {
  constexpr uint64_t kFileSize = uint64_t(32) << 20;  // a hole on the disk, zeros when read
  const struct {
    const char* what;
    std::string head;
    const char* logged;
  } cases[] = {
      {"packed, its header asking for 1 GB", test_support::MakeZxml(kThreeGames, -1, 1u << 30), "refusing"},
      {"plain", kThreeGames, "larger than"},
  };
  test_support::TempFolder folder;
  FileNameMap().Set("xsell/xsell.xml", folder.Join("xsell.xml").c_str());
  Open(Layout(false));
  for (const auto& c : cases) {
    ASSERT_TRUE(test_support::WriteSparseFile(folder.Join("xsell.xml"), c.head, kFileSize)) << c.what;
    test_support::LogCapture log;
    const uint64_t before = test_support::BytesReadByProcess();
    ASSERT_EQ(Run("SetupXSell()"), 0) << c.what;
    EXPECT_LT(test_support::BytesReadByProcess() - before, uint64_t(1) << 20) << c.what;
    EXPECT_FALSE(Shown("descrip1")) << c.what;
    EXPECT_FALSE(Shown("gamesite")) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.Text();
  }
}

}  // namespace
}  // namespace game_test
