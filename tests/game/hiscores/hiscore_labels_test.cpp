// The hiscore screens' captions and the labels the table window looks up all stand in the
// game's own string table. The bench looks no label up, so a caption shows its label.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/io/string_table.h"
#include "tests/game/hiscores/hiscore_fixture.h"

namespace game_test {
namespace {

class HiscoreLabelTest : public HiscoreScreenTest {
 protected:
  HiscoreLabelTest() {
    std::ifstream file(std::string(FH_ASSETS_DIR) + "/strings.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    strings_.LoadFromMemory(bytes.data(), bytes.size(), "strings.xml");
  }

  // Labels on the top screen (shown or not) that the strings lack; `asked` counts them all.
  std::vector<std::string> MissingLabels(int& asked) {
    std::vector<std::string> missing;
    std::vector<TWindow*> pending{manager_->GetTopModal()};
    while (!pending.empty()) {
      TWindow* window = pending.back();
      pending.pop_back();
      if (TText* text = CastToText(window)) {
        const std::string label = text->GetText().c_str();
        if (label.find('_') != std::string::npos &&
            label.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos) {
          ++asked;
          if (!strings_.Has(str(label.c_str()))) missing.push_back(label);
        }
      }
      for (TWindow* child : window->GetChildren()) pending.push_back(child);
    }
    return missing;
  }

  TStringTable strings_;
};

TEST_F(HiscoreLabelTest, TheTableAndTheFormFindTheirCaptions) {
  MakeOnlineProfile("Ann").LogHighScore(100, true, true);
  StartMainLoop();
  int asked = 0;
  EXPECT_EQ(MissingLabels(asked), std::vector<std::string>{}) << "menu";
  ClickOn("hiscores");
  ASSERT_NE(Find("hiscores"), nullptr);
  EXPECT_EQ(MissingLabels(asked), std::vector<std::string>{}) << "table";
  ClickOn("submit");
  ASSERT_NE(Find("submittoserver"), nullptr);
  EXPECT_EQ(MissingLabels(asked), std::vector<std::string>{}) << "form";
  EXPECT_GE(asked, 25);
  // What the window looks up itself.
  for (const char* label : {"gamemode0", "gamemode1", "gamemode2", "gamemode4", "gamemode5", "gamemode6", "yourrank"})
    EXPECT_TRUE(strings_.Has(str(label))) << label;
  // The rank text is a number format the window fills itself.
  const str rank[] = {str("7")};
  EXPECT_NE(std::string(strings_.Lookup(str("yourrank"), 1, rank).c_str()).find("%d"), std::string::npos);
}

}  // namespace
}  // namespace game_test
