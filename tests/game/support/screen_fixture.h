// The game's screen scripts from assets/ on the test bench: the game's window types are
// registered, the scripts are served from memory under their asset names, and a profile
// exists, so the main loop runs as in the program.
#pragma once

#include <fstream>
#include <sstream>

#include "core/ui/text_edit.h"
#include "core/ui/text_markup.h"
#include "core/ui/widget_types.h"
#include "game/app/game_window_types.h"
#include "tests/game/support/game_fixture.h"

namespace game_test {

class ScreenTest : public GameTest {
 protected:
  ScreenTest() {
    // The bench's own button stands in for the engine's; the screens need the real widgets.
    RegisterWidgetTypes(*script_);
    RegisterGameWindowTypes(*manager_);
    for (const char* name : {"mainloop.lua", "mainloop_dl.lua", "widgets.lua", "data.lua", "menu.lua", "options.lua",
                             "chooseplayer.lua", "entername.lua", "quitverify.lua", "xsell.lua", "question.lua",
                             "notice.lua"})
      AddAsset(std::string("scripts/") + name);
  }

  ~ScreenTest() override {
    // A failing flow is easier to read with what the scripts logged.
    if (testing::Test::HasFailure())
      for (const std::string& line : ErrorLines()) std::printf("log: %s\n", line.c_str());
  }

  void AddAsset(const std::string& name) {
    std::ifstream file(std::string(FH_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    AddFile(name, text.str());
  }

  // Starts the game's main script and lets it show its first screen.
  void StartMainLoop() {
    ASSERT_TRUE(script_->RunScript("scripts/mainloop.lua"));
    Settle();
  }

  // A few turns of the loop, so posted messages and closed windows are dealt with.
  void Settle(int turns = 5) {
    for (int i = 0; i < turns; ++i) Step(20);
  }

  TWindow* Find(const char* name) {
    TModalWindow* top = manager_->GetTopModal();
    return top ? top->FindChild(str(name), -1) : nullptr;
  }

  // Clicks the middle of the named window of the top screen.
  void ClickOn(const char* name) {
    TWindow* window = Find(name);
    ASSERT_NE(window, nullptr) << name;
    const TRect rect = window->GetScreenRect();
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    // The pointer moves there first, as a hand does: the last button it left lets go.
    Send(kEventMouseMove, x, y);
    Click(x, y);
    Settle();
  }

  void Type(const std::string& text) {
    for (char c : text) Send(kEventChar, 0, 0, static_cast<unsigned char>(c));
    Settle();
  }

  // Types UTF-8 text as the window layer hands it over in UTF-8 mode: one Unicode character
  // event per character (Backspace is character 8).
  void TypeUnicode(const std::string& utf8) {
    const int length = static_cast<int>(utf8.size());
    for (int i = 0; i < length; ++i) Send(kEventUnicodeChar, 0, 0, static_cast<int>(Utf8DecodeAt(utf8.c_str(), length, i)));
    Settle();
  }
};

}  // namespace game_test
