// The level dialog: its slide-in, the texts and numbers it shows, how it grades a result and
// how its image buttons reach the level.
#include "game/gym/dialogs/level_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/draw_spec.h"
#include "core/ui/text_block.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "core/sprite/animated_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/layered_anim_sprite.h"
#include "game/sprite/state_anim.h"
#include "tests/game/gym/support/gym_fixture.h"
#include "tests/game/support/stored_numbers.h"
#include "tools/gamedata/story_days.h"

namespace gym_test {
namespace {

class LevelDialogTest : public GymTest {
 protected:
  // A dialog of its own for the level (the level keeps its own one).
  std::unique_ptr<TLevelDialog> MakeDialog(TGame& game, int mode) {
    auto dialog = std::make_unique<TLevelDialog>(&game.Model());
    dialog->SetupTexts(TLevelDialog::kResultBackground, "intro", "won!", "lost!", "", game.Model().IsEndless(), false);
    dialog->ShowMode(mode);
    return dialog;
  }
};

TEST_F(LevelDialogTest, ItSlidesInOverOneSecondAndThenStays) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  EXPECT_EQ(dialog->GetSlideOffset(), 1000);
  const float expected[] = {600, 200, 0};
  for (float y : expected) {
    dialog->Animate(400);
    EXPECT_EQ(dialog->GetSlideOffset(), y);
  }
  EXPECT_TRUE(dialog->HasArrived());
  dialog->Animate(400);
  EXPECT_EQ(dialog->GetSlideOffset(), 0);
  // The continue button follows the slide to its place.
  EXPECT_EQ(dialog->GetContinueButton()->GetRect().top, 380);
}

TEST_F(LevelDialogTest, ThePassGoalIsShownAndComparedInHundreds) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  KRTTextSprite* expert = dialog->GetExpertReachedText();
  expert->SetVisible(true);
  dialog->SetScores(1199, 1250, 5000, false);
  EXPECT_TRUE(dialog->IsFailure());
  EXPECT_TRUE(expert->IsVisible()) << "a failure leaves the expert text as it was";
  const std::string goal = dialog->GetGoalLine()->GetText().c_str();
  EXPECT_EQ(goal.substr(goal.size() - 4), "1200");

  dialog->SetScores(1200, 1250, 5000, false);
  EXPECT_FALSE(dialog->IsFailure());
  EXPECT_FALSE(expert->IsVisible());
}

TEST_F(LevelDialogTest, TheExpertGoalShowsItsTextUnlessEveryScorePasses) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  dialog->SetScores(5000, 1000, 5000, false);
  EXPECT_TRUE(dialog->GetExpertReachedText()->IsVisible());
  dialog->SetScores(5000, 1000, 5000, true);
  EXPECT_FALSE(dialog->GetExpertReachedText()->IsVisible());
  EXPECT_FALSE(dialog->IsFailure());
}

// A day without an expert goal (endless play has none, and its intro shows none) earns no
// medal: its result card never says that one was reached, however much the run held. The
// line would also lie over the lost card's buttons.
TEST_F(LevelDialogTest, ACardOfADayWithoutAnExpertGoalNeverSaysOneWasReached) {
  struct Case {
    const char* what;
    bool endless;
    int mode;
  } const cases[] = {{"endless, lost", true, TLevelDialog::kLost}, {"story, won", false, TLevelDialog::kWon}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = StartLevel(1, 1, c.endless);
    auto dialog = MakeDialog(game, c.mode);
    dialog->SetScores(5000, 600, 0, false);
    EXPECT_FALSE(dialog->IsFailure());
    EXPECT_FALSE(dialog->GetExpertReachedText()->IsVisible());
    manager_->PopModal();
    Step();
  }
}

// The intro promises a medal for the expert goal; the won card that reaches it says so in the
// game's own words, on one line between the continue and menu buttons.
TEST_F(LevelDialogTest, AWonCardAtTheExpertGoalSaysSoBetweenItsButtons) {
  const std::string assets = SupportFolder() + "/../../../../assets/";
  AddFile("fonts/rounded_sans.mvec", ReadWholeFile(assets + "fonts/rounded_sans.mvec"));
  const std::string xml = ReadWholeFile(assets + "strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  dialog->SetScores(5000, 1000, 5000, false);
  dialog->Animate(2000);
  ASSERT_TRUE(dialog->HasArrived());
  KRTTextSprite* expert = dialog->GetExpertReachedText();
  ASSERT_TRUE(expert->IsVisible());
  const str words = level_support::Text(str(TLevelDialog::kExpertReachedLabel));
  ASSERT_GT(words.length(), 0);
  const std::string shown = expert->GetString().c_str();
  EXPECT_NE(shown.find(words.c_str()), std::string::npos) << "the expert text shows \"" << shown << "\"";
  ASSERT_NE(expert->GetBlock(), nullptr);
  EXPECT_EQ(expert->GetBlock()->GetLineCount(), 1);
  TRect lines = expert->GetLinesBounds();
  EXPECT_GT(lines.Width(), 0);
  EXPECT_GE(lines.top, dialog->GetContinueButton()->GetRect().bottom);
  EXPECT_LE(lines.bottom, dialog->GetMenuButton()->GetRect().top);
  EXPECT_GE(lines.left, 160);
  EXPECT_LE(lines.right, 640);
}

TEST_F(LevelDialogTest, ScoresAndCountsAreWrittenInTheirMarkup) {
  TGame& game = StartLevel();
  GetGameProfile()->SetPlayerInt("totalScore", 4321);
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  dialog->SetScores(42, 100, 300, false);
  dialog->SetCounts(3, 1);
  EXPECT_EQ(dialog->GetScoreText()->GetString(), "<outline color=\"103639\" size=\"2\">42");
  EXPECT_EQ(dialog->GetTotalText()->GetString(), "<outline color=\"EB490Bh\" size=\"2\">4321");
  EXPECT_EQ(dialog->GetServedCount()->GetString(), "x 3");
  EXPECT_EQ(dialog->GetLostCount()->GetString(), "x 1");
  const std::string title = dialog->GetResultTitle()->GetString().c_str();
  EXPECT_EQ(title.rfind("<outline color=\"1C718E\" size=\"2\">", 0), 0u);
}

// Where a text of the result card lands on the screen: the score column, the counts and
// their labels hang from the screen's centre, the expert line from its corner.
TRect OnScreen(KRTTextSprite* text, bool fromCentre) {
  TRect r = text->GetTextRect();
  const int dx = fromCentre ? 400 : 0;
  const int dy = fromCentre ? 300 : 0;
  return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The middle of a text's box; its text is centred both ways in it.
std::pair<int, int> Middle(const TRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(LevelDialogTest, OnBothResultCardsNoTextCoversAButtonAndEachCountSitsInItsSquare) {
  TGame& game = StartLevel();
  for (const int mode : {TLevelDialog::kWon, TLevelDialog::kLost}) {
    auto dialog = MakeDialog(game, mode);
    dialog->SetScores(900, 500, 800, false);
    dialog->SetCounts(4, 2);
    dialog->Animate(2000);
    ASSERT_TRUE(dialog->HasArrived());
    const TRect button = (mode == TLevelDialog::kWon ? static_cast<TWindow*>(dialog->GetContinueButton())
                                                     : static_cast<TWindow*>(dialog->GetRestartButton()))
                             ->GetRect();
    struct Named {
      const char* name;
      TRect rect;
    };
    const std::vector<Named> texts = {
        {"score label", OnScreen(dialog->GetScoreLabel(), true)},
        {"score", OnScreen(dialog->GetScoreText(), true)},
        {"total label", OnScreen(dialog->GetTotalLabel(), true)},
        {"total", OnScreen(dialog->GetTotalText(), true)},
        {"served count", OnScreen(dialog->GetServedCount(), true)},
        {"lost count", OnScreen(dialog->GetLostCount(), true)},
        {"served label", OnScreen(dialog->GetCountLabel(0), true)},
        {"lost label", OnScreen(dialog->GetCountLabel(1), true)},
        {"expert line", OnScreen(dialog->GetExpertReachedText(), false)},
    };
    for (const Named& text : texts) {
      // The boxes are wider than their words: a box's middle band is where the text is.
      const auto [x, y] = Middle(text.rect);
      const TRect core{x - 20, y - 8, x + 20, y + 8};
      EXPECT_FALSE(Overlap(core, button)) << text.name << " covers the button in mode " << mode;
    }
    // The score column reads top to bottom without two texts on one line.
    for (size_t i = 0; i + 1 < 4; ++i)
      EXPECT_LT(Middle(texts[i].rect).second, Middle(texts[i + 1].rect).second) << texts[i].name;
    for (int i = 0; i < 2; ++i) {
      const TDrawSpec& square = dialog->GetSquare(i)->GetSpec();
      const auto [x, y] = Middle(texts[4 + i].rect);
      EXPECT_EQ(x, 400 + static_cast<int>(square.transform.At(2, 0))) << texts[4 + i].name;
      EXPECT_EQ(y, 300 + static_cast<int>(square.transform.At(2, 1))) << texts[4 + i].name;
      // The label stands beside its square, on the same line, away from the middle.
      const auto [lx, ly] = Middle(texts[6 + i].rect);
      EXPECT_EQ(ly, y);
      EXPECT_GT(std::abs(lx - 400), std::abs(x - 400)) << texts[6 + i].name;
    }
  }
}

// A story day's lost card says, under its title, the goal the day needed and the cash it
// earned, in the HUD's hundreds, on one line of the card; the won card and the endless gym's
// lost card keep their own lines.
// A result card opens with what the day came to: a lost story day with the goal it needed and
// the cash earned; an endless run, which has no win to miss, with closing time, the round it
// reached and the most cash it held.
TEST_F(LevelDialogTest, AResultCardOpensWithWhatTheDayCameTo) {
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TStringTable* strings = TPlatform::GetInstance()->GetStringTable();
  strings->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  struct Case {
    bool endless;
    int mode;
    int score, passGoal;
    const char* title;
    const char* line;
  } const cases[] = {
      {false, TLevelDialog::kLost, 290, 1250, "Not quite...", "Goal $1200 \u2014 earned $290"},
      {false, TLevelDialog::kLost, 0, 400, "Not quite...", "Goal $400 \u2014 earned $0"},
      {false, TLevelDialog::kWon, 1500, 1200, nullptr, "Well done!"},
      {true, TLevelDialog::kLost, 290, 1200, "Closing time!", "Your run ended in round 4, with up to $650 in cash."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TGame& game = StartLevel(1, c.endless ? 1 : 2, c.endless);
    auto dialog = MakeDialog(game, c.mode);
    dialog->SetScores(c.score, c.passGoal, 5000, false);
    if (c.endless) dialog->SetEndlessRun(4, 650);
    if (c.title) EXPECT_EQ(std::string(PlainText(dialog->GetResultTitle()->GetString()).c_str()), std::string(c.title));
    KRTTextSprite* line = dialog->GetResultSubtitle();
    EXPECT_EQ(std::string(PlainText(line->GetString()).c_str()), std::string(c.line));
    ASSERT_NE(line->GetBlock(), nullptr);
    EXPECT_EQ(line->GetBlock()->GetLineCount(), 1);
    dialog.reset();
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step();
  }
}

// A lost day's card says what happened (the walk-outs, where they walked out from, the
// showers that broke down and the towels that never came), and apart from it, under its
// buttons, gives a tip marked as one. The tip speaks of towels only when one never came, of
// showers only when one broke down (towels first when both), else it is the day's own; it
// would read as the cause otherwise. What happened fits above the score's plaque, the tip in
// its two lines, for every day.
TEST_F(LevelDialogTest, ALostDayCardSaysWhatHappenedAndTipsOnWhatTheDaySaw) {
  // The card's frame on the screen, inside its rim and clear of the screws in its corners.
  constexpr int kCardInnerLeft = 170, kCardInnerBottom = 510;
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TStringTable* strings = TPlatform::GetInstance()->GetStringTable();
  strings->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  struct Case {
    TLevelDialog::TLostDay day;
    const char* happened;
    const char* tip;  // the label of the tip; null for the day's own
  } const cases[] = {
      {{}, "Nobody walked out, but the pay fell short.", nullptr},
      {{.walkedOutInLine = 4}, "4 walked out while waiting in line.", nullptr},
      {{.walkedOutAtMachine = 1}, "1 walked out from a machine or the mat.", nullptr},
      {{.walkedOutInLine = 12, .walkedOutAtMachine = 10}, "12 walked out in line, 10 from a machine or the mat.",
       nullptr},
      // A gym without a stretching mat names none.
      {{.walkedOutAtMachine = 1, .matInGym = false}, "1 walked out from a machine.", nullptr},
      {{.walkedOutInLine = 3, .walkedOutAtMachine = 2, .matInGym = false}, "3 walked out in line, 2 from a machine.",
       nullptr},
      {{.showerBreakdowns = 1}, "Nobody walked out, but the pay fell short. A shower broke down.",
       TLevelDialog::kShowerTipLabel},
      {{.walkedOutInLine = 4, .towelsMissed = 1}, "4 walked out while waiting in line. A towel never came.",
       TLevelDialog::kTowelTipLabel},
      {{.walkedOutInLine = 2, .showerBreakdowns = 3, .towelsMissed = 2},
       "2 walked out while waiting in line. Showers broke down 3 times. 2 towels never came.",
       TLevelDialog::kTowelTipLabel},
      {{.walkedOutInLine = 12, .walkedOutAtMachine = 10, .showerBreakdowns = 12, .towelsMissed = 15},
       "12 walked out in line, 10 from a machine or the mat. Showers broke down 12 times. 15 towels never "
       "came.",
       TLevelDialog::kTowelTipLabel},
  };
  TGame& game = StartLevel(1, 2);
  const int days = StoryDaysIn(SupportFolder() + "/../../../../assets");
  ASSERT_GT(days, 0);
  for (int day = 1; day <= days; ++day) {
    const std::string dayTip = strings->GetString(str::Format("loseText1.%d", day)).c_str();
    for (const Case& c : cases) {
      SCOPED_TRACE("day " + std::to_string(day) + ": " + c.happened);
      TLevelDialog dialog(&game.Model());
      dialog.SetupTexts(TLevelDialog::kResultBackground, "intro", "won!", str(dayTip.c_str()), "", false, false);
      dialog.ShowMode(TLevelDialog::kLost);
      dialog.SetWhatHappened(c.day);
      EXPECT_EQ(std::string(dialog.GetMainText()->GetString().c_str()), c.happened);
      const std::string tip = c.tip ? strings->GetString(str(c.tip)).c_str() : dayTip;
      EXPECT_EQ(std::string(dialog.GetTipText()->GetString().c_str()), "Tip: " + tip);
      ASSERT_NE(dialog.GetMainText()->GetBlock(), nullptr);
      EXPECT_LE(dialog.GetMainText()->GetBlock()->GetLineCount(), 3);
      ASSERT_NE(dialog.GetTipText()->GetBlock(), nullptr);
      EXPECT_LE(dialog.GetTipText()->GetBlock()->GetLineCount(), 2);
      // Once the card has come to rest the tip stands under its buttons, inside its frame.
      dialog.Animate(1000);
      const TRect lines = dialog.GetTipText()->GetDrawnLinesBounds(TDrawSpec());
      EXPECT_GE(lines.top, dialog.GetRestartButton()->GetRect().bottom);
      EXPECT_LE(lines.bottom, kCardInnerBottom);
      EXPECT_GE(lines.left, kCardInnerLeft);
      EXPECT_LE(lines.right, 800 - kCardInnerLeft);
    }
  }
  // The won card and an endless run's card give no tip.
  for (const int mode : {static_cast<int>(TLevelDialog::kWon), static_cast<int>(TLevelDialog::kLost)}) {
    TLevelDialog dialog(&game.Model());
    dialog.SetupTexts(TLevelDialog::kResultBackground, "intro", "won!", "lost!", "", false, false);
    dialog.ShowMode(TLevelDialog::kLost);
    dialog.SetWhatHappened({.towelsMissed = 1});
    dialog.ShowMode(mode);
    EXPECT_EQ(dialog.GetTipText()->GetString(), str("")) << "a card shown again starts without the last one's tip";
  }
}

// The level hands its card what the day saw as its statistics counted it (its gym has no
// stretching mat, so the card names machines only).
TEST_F(LevelDialogTest, TheLevelTellsItsLostCardWhatTheDaySaw) {
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TStringTable* strings = TPlatform::GetInstance()->GetStringTable();
  strings->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  TPlatform::SetConfig("cheatmode", "1");
  TGame& game = StartLevel(1, 2);
  StartPlay();
  level_support::SetStateInt("TotalCustomersLostInQueue", 2);
  level_support::SetStateInt("TotalCustomersLostOnMachine", 1);
  level_support::CountUp(level_support::kShowerBreakdowns);
  for (int i = 0; i < 2; ++i) level_support::CountUp(level_support::kTowelsMissed);
  game.OnKeyDown('L', 1);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelLost);
  const std::string text = PlainText(game.GetLevelDialog()->GetMainText()->GetString()).c_str();
  EXPECT_EQ(text.rfind("2 walked out in line, 1 from a machine. A shower broke down. 2 towels never came.", 0),
            0u)
      << text;
  EXPECT_EQ(std::string(game.GetLevelDialog()->GetTipText()->GetString().c_str()),
            "Tip: " + std::string(strings->GetString(str(TLevelDialog::kTowelTipLabel)).c_str()));
}

// A day's counts start again with its play: what an earlier day saw is not told on this one's
// card.
TEST_F(LevelDialogTest, ALostCardTellsNothingAnEarlierDaySaw) {
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  TPlatform::SetConfig("cheatmode", "1");
  level_support::CountUp(level_support::kShowerBreakdowns);
  level_support::CountUp(level_support::kTowelsMissed);
  TGame& game = StartLevel(1, 2);
  StartPlay();
  game.OnKeyDown('L', 1);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelLost);
  const std::string text = game.GetLevelDialog()->GetMainText()->GetString().c_str();
  EXPECT_EQ(text, "Nobody walked out, but the pay fell short.");
}

TEST_F(LevelDialogTest, TheLostScreenOfAnEndlessLevelShowsTheBestEndlessScore) {
  GetGameProfile()->SetPlayerInt("ArcadeScore1", 777);
  GetGameProfile()->SetPlayerInt("totalScore", 4321);
  TGame& game = StartLevel(1, 1, true);
  auto dialog = MakeDialog(game, TLevelDialog::kLost);
  dialog->SetScores(10, 1000, 5000, false);
  EXPECT_EQ(dialog->GetTotalText()->GetString(), "$777");
  // A story level's lost screen shows the player's total.
  manager_->PopModal();
  Step();
  TGame& story = StartLevel(1, 2);
  auto storyDialog = MakeDialog(story, TLevelDialog::kLost);
  storyDialog->SetScores(10, 1000, 5000, false);
  EXPECT_EQ(storyDialog->GetTotalText()->GetString(), "<outline color=\"EB490Bh\" size=\"2\">4321");
}

// The cards show the player's stored total and best endless cash as a game can make them: a
// players file holding less than 0 shows 0, not a debt, and a number past int's end shows that
// end rather than wrapping round.
TEST_F(LevelDialogTest, TheCardsShowStoredScoresAsAGameCanMakeThem) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"-1", "0"}, {"-2147483648", "0"}, {"99999999999", "2147483647"}, {"abc", "0"}, {"4321", "4321"}};
  const auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    game_test::StoreText(*GetGameProfile(), "totalScore", c.stored);
    game_test::StoreText(*GetGameProfile(), "ArcadeScore1", c.stored);
    TGame& story = StartLevel(1, 2);
    auto storyCard = MakeDialog(story, TLevelDialog::kLost);
    storyCard->SetScores(10, 1000, 5000, false);
    const std::string total = storyCard->GetTotalText()->GetString().c_str();
    EXPECT_TRUE(endsWith(total, std::string(">") + c.shown)) << total;
    storyCard.reset();
    manager_->PopModal();
    Step();

    TGame& endless = StartLevel(1, 1, true);
    const std::string intro = endless.GetLevelDialog()->GetGoalLine()->GetText().c_str();
    EXPECT_TRUE(endsWith(intro, std::string("$") + c.shown)) << intro;
    auto endlessCard = MakeDialog(endless, TLevelDialog::kLost);
    endlessCard->SetScores(10, 1000, 5000, false);
    const std::string best = endlessCard->GetTotalText()->GetString().c_str();
    EXPECT_TRUE(endsWith(best, std::string("$") + c.shown)) << best;
    endlessCard.reset();
    manager_->PopModal();
    Step();
  }
}

// The endless intro promises the best cash of the player's runs and the end card shows the
// run's best cash: one figure, called and written alike on both ("Best cash $90"). A run
// that stayed below an earlier best says its own cash in the line under the title, and its
// "Best cash" box still shows the best of every run, as the intro did.
TEST_F(LevelDialogTest, TheEndlessIntroAndEndCardNameTheBestCashAlike) {
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  GetGameProfile()->SetPlayerInt("ArcadeScore1", 90);
  TGame& game = StartLevel(1, 1, true);
  const std::string intro = game.GetLevelDialog()->GetGoalLine()->GetText().c_str();
  EXPECT_NE(intro.find(">Best cash $90"), std::string::npos) << intro;

  for (const bool run : {false, true}) {  // the card as the lost level first fills it, then the run's
    auto card = MakeDialog(game, TLevelDialog::kLost);
    card->SetScores(0, 1000, 0, false);
    if (run) card->SetEndlessRun(3, 90);
    const std::string label = card->GetTotalLabel()->GetString().c_str();
    const std::string value = card->GetTotalText()->GetString().c_str();
    EXPECT_NE(label.find(">Best cash"), std::string::npos) << label;
    EXPECT_TRUE(value.size() >= 3 && value.compare(value.size() - 3, 3, "$90") == 0) << value;
  }

  auto card = MakeDialog(game, TLevelDialog::kLost);
  card->SetScores(0, 1000, 0, false);
  card->SetEndlessRun(2, 40);
  const std::string value = card->GetTotalText()->GetString().c_str();
  EXPECT_TRUE(value.size() >= 3 && value.compare(value.size() - 3, 3, "$90") == 0)
      << "a run of $40 after a best of $90 shows " << value << " as the best cash";
  EXPECT_EQ(std::string(PlainText(card->GetResultSubtitle()->GetString()).c_str()),
            "Your run ended in round 2, with up to $40 in cash.");
}

TEST_F(LevelDialogTest, TheButtonsAreNamedForTheScriptsThatLookForThem) {
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  EXPECT_EQ(dialog->GetWorkoutButton()->GetName(), "lets_plan");
  EXPECT_EQ(dialog->GetContinueButton()->GetName(), "buttonname");
  EXPECT_EQ(dialog->GetRestartButton()->GetName(), "buttonname");
  EXPECT_EQ(dialog->GetRestartButton()->GetMessageName(), "ui.dialog.restartlevel.title");
}

// The captions of the dialog's buttons are read at a glance: in the game's own font and
// words, each stands on one line inside its button's face, clear of the rounded ends, and
// the orange buttons' captions are as large as the level's other buttons' (size 18).
TEST_F(LevelDialogTest, EachButtonCaptionFitsOnOneLineInsideItsFace) {
  const std::string assets = SupportFolder() + "/../../../../assets/";
  AddFile("fonts/rounded_sans.mvec", ReadWholeFile(assets + "fonts/rounded_sans.mvec"));
  const std::string xml = ReadWholeFile(assets + "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  struct Case {
    TImageButton* button;
    const char* label;
    int leastSize;
  };
  for (const Case& c : {Case{dialog->GetWorkoutButton(), "lets_workout", 18},
                        Case{dialog->GetContinueButton(), "continue", 18},
                        Case{dialog->GetRestartButton(), "ui.dialog.restartlevel.title", 18},
                        Case{dialog->GetMenuButton(), TLevelDialog::kMainMenuMessage, 18}}) {
    ASSERT_NE(c.button, nullptr) << c.label;
    const str words = table.GetString(str(c.label));
    ASSERT_GT(words.length(), 0) << c.label;
    const TRect face = c.button->GetRect();
    // The same words at the least size, measured alone.
    TText reference;
    ASSERT_TRUE(reference.Setup(words, 800, 100, 5, str("fonts/rounded_sans.mvec"), c.leastSize, TColor(1, 1, 1, 1)));
    TRect least;
    ASSERT_TRUE(reference.GetTextBounds(least));
    int captions = 0;
    for (TWindow* child : c.button->GetChildren()) {
      TText* caption = CastToText(child);
      if (!caption) continue;
      ++captions;
      caption->SetText(words);
      TRect bounds;
      ASSERT_TRUE(caption->GetTextBounds(bounds)) << c.label;
      EXPECT_EQ(caption->GetBlock()->GetLineCount(), 1) << c.label << " breaks onto two lines";
      EXPECT_GE(bounds.Height(), least.Height()) << c.label << " is drawn smaller than size " << c.leastSize;
      EXPECT_GE(bounds.left, 10) << c.label << " runs into the button's left end";
      EXPECT_LE(bounds.right, face.Width() - 10) << c.label << " runs into the button's right end";
    }
    EXPECT_EQ(captions, 3) << c.label << ": a caption for each face";
  }
}

TEST_F(LevelDialogTest, AButtonPressedAndReleasedElsewhereStillSendsItsMessage) {
  TGame& game = StartLevel();
  StepFor(1000 + TLevelDialog::kSettleMs);
  const TRect rect = game.GetLevelDialog()->GetWorkoutButton()->GetScreenRect();
  Send(kEventLeftDown, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  Send(kEventMouseMove, 5, 5);
  Send(kEventLeftUp, 5, 5);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
}

TEST_F(LevelDialogTest, TheIntroShowsTheLevelTitleAndGoals) {
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  EXPECT_EQ(dialog->GetMode(), TLevelDialog::kIntro);
  const std::string title = dialog->GetIntroTitle()->GetText().c_str();
  EXPECT_EQ(title.rfind("<outline color=\"1D719F\" size=\"2\">", 0), 0u);
  EXPECT_NE(title.find(" 1.1"), std::string::npos);
  const std::string expert = dialog->GetExpertLine()->GetText().c_str();
  EXPECT_EQ(expert.substr(expert.size() - 3), "300");
}

// The intro card's portrait of a customer wears the clothes that customer comes in today:
// the colour of the first of that art to arrive (a "HungryManS" wears the "HungryManC" art),
// the untinted white when none comes.
struct PortraitCase {
  const char* art;
  int colourCode;
};
class LevelDialogPortraitTest : public LevelDialogTest, public testing::WithParamInterface<PortraitCase> {};

TEST_P(LevelDialogPortraitTest, ThePortraitWearsTheColourItsCustomerComesIn) {
  std::string level = ReadWholeFile(SupportFolder() + "/level_data/level1.1.lua");
  const size_t from = level.find("  CustomerEntry");
  const size_t to = level.find("}\n\nMakeDialog");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  level.replace(from, to - from, R"lua(  CustomerEntry = { Objects = {
    { sName = "HungryManC", nDelaySecond = 9, nColorMatchColor = 1 },
    { sName = "Jogger", nDelaySecond = 0, nColorMatchColor = 3 },
    { sName = "HungryManS", nDelaySecond = 2, nColorMatchColor = 2 },
  } },
)lua");
  AddFile("scripts/definitions/levels/level1.1.lua", level);
  const std::string art = std::string("assets/images/characters/customers/") + GetParam().art + "/stand/idle0_l";
  Run(("IntroAnimOverview = { Venue1 = { Level1 = { nbLayer = 2, assetname1 = '" + art + "1.xml', assetname2 = '" +
       art + "0.xml', x = 150, y = 230, scale = 1.0, tx = 137, ty = 336, TittleLabel = 'x' } } }")
          .c_str());
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  ASSERT_NE(dialog->GetOverview(), nullptr);
  TAnimatedSprite* clothes = dialog->GetOverview()->GetPart(1, 0);
  ASSERT_NE(clothes, nullptr);
  const TColor expected = TBrellumStateAnim::ColorOfCode(GetParam().colourCode);
  const TColor& drawn = clothes->GetSpec().color;
  EXPECT_EQ(drawn.r, expected.r);
  EXPECT_EQ(drawn.g, expected.g);
  EXPECT_EQ(drawn.b, expected.b);
  EXPECT_EQ(drawn.a, expected.a);
}

INSTANTIATE_TEST_SUITE_P(Arts, LevelDialogPortraitTest,
                         testing::Values(PortraitCase{"hungrymanc", 2}, PortraitCase{"jogger", 3},
                                         PortraitCase{"senior", 0}));

}  // namespace
}  // namespace gym_test
