// What the level draws itself and in which order: the dimming popup background, the carried
// customer above everything, the floor items, and the floating texts by state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelDrawingTest : public GymTest {
 protected:
  // The sprites the level drew in one frame, in order.
  std::vector<const TSprite*> DrawnSprites() {
    if (!game_) game_ = Game();
    std::vector<const TSprite*> drawn;
    game_->SetDrawObserver([&](const TSprite* sprite) { drawn.push_back(sprite); });
    DrawLevel(game_);
    game_->SetDrawObserver(nullptr);
    return drawn;
  }
  TGame* game_ = nullptr;
  // Where a floating text's lines are drawn, anchor included: texts of one line and of two
  // are anchored apart.
  static TRect DrawnLines(TMovingParticle& text) {
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    return text.GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text.GetSpec(), overlay));
  }
  // The least space between a floating text and a word or mark beside it.
  static constexpr int kLeastSideSpace = 8;
  static bool Contains(const std::vector<const TSprite*>& drawn, const TSprite* sprite) {
    return std::find(drawn.begin(), drawn.end(), sprite) != drawn.end();
  }
  static long IndexOf(const std::vector<const TSprite*>& drawn, const TSprite* sprite) {
    return std::find(drawn.begin(), drawn.end(), sprite) - drawn.begin();
  }
};

TEST_F(LevelDrawingTest, ThePopupBackgroundDimsEveryStateButPlayAndPause) {
  TGame& game = StartLevel();
  ASSERT_NE(game.GetPopupBackground(), nullptr);
  EXPECT_TRUE(Contains(DrawnSprites(), game.GetPopupBackground()));
  StartPlay();
  EXPECT_FALSE(Contains(DrawnSprites(), game.GetPopupBackground()));
  game.Pause();
  EXPECT_FALSE(Contains(DrawnSprites(), game.GetPopupBackground()));
  game.Unpause();
  game.Model().SetState(kLevelUpgradeScreen);
  EXPECT_TRUE(Contains(DrawnSprites(), game.GetPopupBackground()));
}

TEST_F(LevelDrawingTest, ACarriedCustomerIsDrawnAboveTheGymAndBelowTheScoreboard) {
  TGame& game = StartLevel();
  StartPlay();
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  std::shared_ptr<TBrellumCustomer> customer = game.Model().GetCustomers()[0];
  game.Model().SetSelectedCustomer(customer);
  const std::vector<const TSprite*> drawn = DrawnSprites();
  const TSprite* board = game.Model().GetScoreBoard().get();
  const long carried = IndexOf(drawn, customer.get()), last = IndexOf(drawn, board);
  ASSERT_GE(carried, 0);
  ASSERT_GT(last, carried);
  // Only what each shows over itself (her hearts, the board's counts) follows it.
  for (long i = carried + 1; i < static_cast<long>(drawn.size()); ++i)
    EXPECT_TRUE(drawn[static_cast<size_t>(i)] == board ||
                drawn[static_cast<size_t>(i)]->GetParent() == (i < last ? customer.get() : board))
        << "something else of the gym is drawn at " << i << " after the carried customer at " << carried;
  EXPECT_GT(carried, IndexOf(drawn, game.Model().GetKesh().get()));
}

TEST_F(LevelDrawingTest, FloorItemsLieAroundTheHeroineButNotOnTheUpgradeScreen) {
  TGame& game = StartLevel();
  StartPlay();
  auto heroine = game.Model().GetKesh();
  heroine->SetPosition(300, 300);
  auto behind = TRequestItem::Create("images/items/none.xml", kItemWater, 503);
  auto before = TRequestItem::Create("images/items/none.xml", kItemTowel, 503);
  behind->SetPosition(100, 200, kAnchorTopLeft);
  before->SetPosition(100, 300, kAnchorTopLeft);
  game.Model().AddFloorItem(before);
  game.Model().AddFloorItem(behind);
  std::vector<const TSprite*> drawn = DrawnSprites();
  EXPECT_LT(IndexOf(drawn, behind.get()), IndexOf(drawn, heroine.get()));
  // An item exactly at her height lies in front of her.
  EXPECT_GT(IndexOf(drawn, before.get()), IndexOf(drawn, heroine.get()));

  game.Model().SetState(kLevelUpgradeScreen);
  drawn = DrawnSprites();
  EXPECT_FALSE(Contains(drawn, behind.get()));
  EXPECT_FALSE(Contains(drawn, before.get()));
}

TEST_F(LevelDrawingTest, FloatingTextsAreDrawnInPlayAndTheInterludeOnly) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  game.Model().ShowFloatingText("+5", 100, 300);
  const TSprite* text = game.Model().GetFloatingTexts().back().get();
  EXPECT_TRUE(Contains(DrawnSprites(), text));
  const TGame::CustomerList customers = game.Model().GetCustomers();
  for (const auto& customer : customers) game.Model().RemoveCustomer(customer);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelInterlude);
  game.Model().ShowFloatingText("+6", 100, 300);
  text = game.Model().GetFloatingTexts().back().get();
  EXPECT_TRUE(Contains(DrawnSprites(), text));
  StepFor(6100);
  ASSERT_EQ(game.Model().GetState(), kLevelWon);
  game.Model().ShowFloatingText("+7", 100, 300);
  EXPECT_FALSE(Contains(DrawnSprites(), game.Model().GetFloatingTexts().back().get()));
}

// A customer walking out of the queue stands near the top: the amount and "Bye!" start low
// enough to stay whole on the screen for their whole rise. Texts started lower keep their place.
TEST_F(LevelDrawingTest, AFloatingTextStaysOnTheScreenForItsWholeRise) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  for (int startY : {0, 60, 120, 300}) {
    game.Model().ShowFloatingText("<outline>-25<br>Bye!", 300, startY);
    TMovingParticle& text = *game.Model().GetFloatingTexts().back();
    int highest = 600;
    for (int elapsed = 0; elapsed < TGame::kFloatingTextMs && text.Step(TGame::kUpdatePeriodMs);
         elapsed += TGame::kUpdatePeriodMs)
      highest = std::min(highest, text.GetText()->GetScreenBounds(-1).top);
    EXPECT_GE(highest, 0) << "started at " << startY;
    if (startY == 300) {
      EXPECT_GT(highest, 150) << "a text started low rises from where it was shown";
    }
  }
}

// The day's last customer has come in: "Last one!" hangs by the door until the day is over,
// no longer. Nothing said during play is drawn once the won or lost card shows: the tag is
// down from the day's end, through the cheer, and a word of the effects still on as the last
// customer left (the goal lost to her walking out) gives way to the card.
TEST_F(LevelDrawingTest, NoWordOfPlayOutlivesTheDayOntoItsCard) {
  const std::string goalLost = "scripts/fx/fx_goal_lost.lua";
  AddFile(goalLost, ReadWholeFile(SupportFolder() + "/../../../../assets/" + goalLost));
  struct Case {
    const char* what;
    int passGoal;
    TGameLevelState card;
  } const cases[] = {{"won", 0, kLevelWon}, {"lost", 100000, kLevelLost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddFile(LevelFile(1, 3), StoryLevel(c.passGoal, c.passGoal + 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, 3);
    game_ = &game;
    StartPlay();
    const TBrellumSprite* sign = game.Model().GetWaitingLine()->GetSign();
    ASSERT_TRUE(StepUntil([&] { return sign->IsVisible(); }, 2000)) << "the last customer came in";
    // What of play the frame shows; the effects' words fade as the card slides in, and are
    // gone by the time it stands.
    const auto shownOnCard = [&] {
      std::vector<std::string> shown;
      for (const TSprite* sprite : DrawnSprites()) {
        if (sprite == sign && sign->IsVisible()) shown.push_back("the last-customer tag");
        for (const auto& text : game.Model().GetFloatingTexts())
          if (sprite == text.get() && text->IsVisible()) shown.push_back("a floating word");
      }
      if (game.GetLevelDialog()->HasArrived() && !game.Model().GetSpecialEffects().TextAreas().empty())
        shown.push_back("an effect's word");
      return ::testing::PrintToString(shown);
    };

    game.Model().ShowFloatingText("<outline>-25<br>Bye!", 300, 300);
    game.Model().GetSpecialEffects().PlayScript("fx/fx_goal_lost.lua", nullptr);
    EmptyTheGym(game);
    Step();
    ASSERT_EQ(game.Model().GetState(), kLevelInterlude);
    EXPECT_FALSE(sign->IsVisible()) << "the day is over: nobody is the last one now";
    ASSERT_TRUE(StepUntil([&] { return game.GetLevelDialog()->GetParent() == &game; }, 7000));
    ASSERT_EQ(game.Model().GetState(), c.card);
    for (int ms = 0; ms <= 1200; ms += TGame::kUpdatePeriodMs) {
      const std::string shown = shownOnCard();
      if (shown != "{}") {
        ADD_FAILURE() << ms << " ms into the card, it shows " << shown;
        break;
      }
      Step();
    }
    EXPECT_TRUE(game.GetLevelDialog()->HasArrived() || HasFailure()) << "the card stands";
    SendButton(TLevelDialog::kMainMenuMessage);
    Step();
  }
}

// A short amount goes in a second, as it always did; a word said or a sentence stays long
// enough to be read, and no longer than the longest time. Long or short, a text rises as far in its time.
TEST_F(LevelDrawingTest, AFloatingTextStaysLongEnoughToReadItAndRisesAsFarAsAShortOne) {
  const std::string outline = "<outline color=\"000000\" size=\"2\">";
  struct Case {
    std::string text;
    int32_t leastMs, mostMs;
  } const cases[] = {
      {"+15", TGame::kFloatingTextMs, TGame::kFloatingTextMs},
      {outline + "+15<br>Colour match!</outline>", TGame::kFloatingTextMs, TGame::kFloatingTextMs},
      {outline + "-25<br>Bye!</outline>", TGame::kFloatingTextMs, TGame::kFloatingTextMs},
      // A word said, however short, is noticed first and then read; a second line is read too.
      {outline + "Hands full!</outline>", 1700, 1800},
      {outline + "Nobody asked yet!</outline>", 2000, 2100},
      {outline + "Nobody asked yet!<br>Other jobs dropped</outline>", 3300, 3400},
      {outline + "Not this one: follow the arrow!</outline>", 2000, 3000},
      {outline + "A sentence far too long to be said over a machine, read in four seconds</outline>",
       TLevelModel::kLongestFloatingTextMs, TLevelModel::kLongestFloatingTextMs},
  };
  TGame& game = StartLevel(1, 1);
  StartPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the text of the case before is gone
    game.Model().ShowFloatingText(c.text.c_str(), 300, 400);
    TMovingParticle& text = *game.Model().GetFloatingTexts().back();
    const int startTop = text.GetText()->GetScreenBounds(-1).top;
    int highest = startTop;
    int32_t shownMs = 0;
    while (shownMs <= 2 * TLevelModel::kLongestFloatingTextMs && text.Step(TGame::kUpdatePeriodMs)) {
      shownMs += TGame::kUpdatePeriodMs;
      highest = std::min(highest, text.GetText()->GetScreenBounds(-1).top);
    }
    EXPECT_GE(shownMs, c.leastMs);
    EXPECT_LE(shownMs, c.mostMs);
    EXPECT_NEAR(startTop - highest, TLevelModel::kFloatingTextRise, 4);
  }
}

// Amounts shown at one place at once (a customer stepping into the shower scores for the
// shower and for its colour, both near the top where texts start lower) are never drawn over
// each other while both show, for their whole rise: a later one waits for the first to rise
// off its spot, or starts below it; a text elsewhere keeps its place.
TEST_F(LevelDrawingTest, TextsShownAtOnePlaceAtOnceNeverCoverEachOther) {
  struct Shown {
    const char* text;
    int x, y;
  };
  struct Case {
    const char* what;
    std::vector<Shown> texts;
  };
  const Case cases[] = {
      {"shower and colour match by the top", {{"<outline>+15", 585, 50}, {"<outline>+20 Colour match!", 565, 0}}},
      {"three at one spot mid-floor", {{"+5", 300, 300}, {"+10 Sparkling", 300, 300}, {"-25<br>Bye!", 300, 300}}},
      {"two far apart", {{"+5", 100, 300}, {"+6", 500, 300}}},
      // A sentence rises more slowly than an amount: the amount said after it must not catch it up.
      {"a sentence, then an amount at its spot", {{"Not this one: follow the arrow!", 300, 300}, {"+5", 300, 300}}},
      {"an amount, then a sentence at its spot", {{"+5", 300, 300}, {"Not this one: follow the arrow!", 300, 300}}},
  };
  const auto overlaps = [](const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  TGame& game = StartLevel(1, 1);
  StartPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the texts of the case before are gone
    std::vector<std::shared_ptr<TMovingParticle>> texts;
    for (const Shown& shown : c.texts) {
      game.Model().ShowFloatingText(shown.text, shown.x, shown.y);
      texts.push_back(game.Model().GetFloatingTexts().back());
    }
    if (c.texts.size() == 2 && c.texts[1].x == 500) {
      EXPECT_EQ(texts[1]->GetPosition().y, 300) << "a text with nothing under it keeps its place";
    }
    // Each text is looked at for as long as it is up, as the gym moves it on; one waiting for
    // its place is not drawn yet.
    const auto& up = game.Model().GetFloatingTexts();
    const auto shows = [&](size_t i) {
      return texts[i]->IsVisible() && std::find(up.begin(), up.end(), texts[i]) != up.end();
    };
    std::vector<bool> seen(texts.size(), false);
    for (int elapsed = 0; elapsed <= 2 * TLevelModel::kLongestFloatingTextMs; elapsed += TGame::kUpdatePeriodMs) {
      for (size_t a = 0; a < texts.size(); ++a) {
        seen[a] = seen[a] || shows(a);
        for (size_t b = a + 1; b < texts.size(); ++b) {
          if (!shows(a) || !shows(b)) continue;
          const TRect first = DrawnLines(*texts[a]);
          const TRect second = DrawnLines(*texts[b]);
          ASSERT_FALSE(overlaps(first, second)) << "\"" << c.texts[a].text << "\" and \"" << c.texts[b].text
                                                << "\" after " << elapsed << " ms";
        }
      }
      Step();
    }
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(seen[i]) << "\"" << c.texts[i].text << "\" never showed";
  }
}

// Two texts side by side keep about a space between them: touching, "+15 Colour match!" and
// "+20 Fresh!" read as one run-on line. Said just right of the first, the second moves off.
TEST_F(LevelDrawingTest, TextsSideBySideKeepASpaceBetweenThem) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  // Where the second text's lines stand from the point it is said at.
  game.Model().ShowFloatingText("+20 Fresh!", 500, 300);
  const int leftOfPoint = DrawnLines(*game.Model().GetFloatingTexts().back()).left - 500;
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);

  for (int space : {1, 4}) {
    SCOPED_TRACE(testing::Message() << space << " px right of the first");
    game.Model().ShowFloatingText("+15 Colour match!", 300, 300);
    const auto first = game.Model().GetFloatingTexts().back();
    game.Model().ShowFloatingText("+20 Fresh!", DrawnLines(*first).right + space - leftOfPoint, 300);
    const auto second = game.Model().GetFloatingTexts().back();
    const auto& up = game.Model().GetFloatingTexts();
    const auto shows = [&](const std::shared_ptr<TMovingParticle>& text) {
      return text->IsVisible() && std::find(up.begin(), up.end(), text) != up.end();
    };
    for (int elapsed = 0; elapsed < 2 * TLevelModel::kLongestFloatingTextMs; elapsed += TGame::kUpdatePeriodMs) {
      if (!shows(first) || !shows(second)) {
        Step();
        continue;
      }
      const TRect a = DrawnLines(*first), b = DrawnLines(*second);
      const bool level = a.top < b.bottom && b.top < a.bottom;
      const int between = std::max(b.left - a.right, a.left - b.right);
      ASSERT_FALSE(level && between < kLeastSideSpace) << between << " px apart, side by side, after " << elapsed << " ms";
      Step();
    }
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  }
}

// A word keeps the same space off a mark beside it (a shower's "x3") as off another word:
// touching, "Sparkling" and "x3" read as "Sparkling x3".
TEST_F(LevelDrawingTest, AWordBesideAMarkKeepsASpaceOffIt) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  game.Model().ShowFloatingText("+10 Sparkling", 300, 300);
  const TRect alone = DrawnLines(*game.Model().GetFloatingTexts().back());
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  for (const bool right : {true, false})
    for (int space : {1, 6}) {
      SCOPED_TRACE(testing::Message() << "a mark " << space << " px " << (right ? "right" : "left") << " of the word");
      // A mark as tall as the word's whole rise, so that moving up or down does not clear it.
      const int markLeft = right ? alone.right + space : alone.left - space - 20;
      const TRect mark(markLeft, alone.top - TLevelModel::kFloatingTextRise - 40, markLeft + 20, alone.bottom + 40);
      game.Model().ShowFloatingText("+10 Sparkling", 300, 300, TLevelModel::TWordPlace::kNearItsPoint, {mark});
      const TRect word = DrawnLines(*game.Model().GetFloatingTexts().back());
      const bool level = word.top < mark.bottom && mark.top < word.bottom;
      const int between = std::max(mark.left - word.right, word.left - mark.right);
      EXPECT_FALSE(level && between < kLeastSideSpace) << between << " px off the mark, side by side";
      StepFor(TLevelModel::kLongestFloatingTextMs + 100);
    }
}

// However crowded the gym around it (hearts over every customer beside the one who spoke,
// words of a moment ago rising there), a word starts near the point it was said at, so that
// it reads as said by or over what is there: at most 50 px higher, 100 px lower (it rises over
// its point from there) and 60 px to a side. Where nothing within that reach is clear, it
// rather covers a mark, or at the last another word.
TEST_F(LevelDrawingTest, AWordStartsWithinReachOfItsPointHoweverCrowdedTheGym) {
  constexpr int kUp = TLevelModel::kReachUp, kDown = TLevelModel::kReachDown, kSide = TLevelModel::kReachSide;
  constexpr int kX = 400, kY = 380;
  const str sentence = "<outline>Not this one: follow the arrow!";
  // A customer's hearts and goal bar.
  const auto hearts = [](int x, int y) { return TRect(x - 35, y, x + 35, y + 24); };
  std::vector<TRect> column, rows;
  for (int y = 0; y < 600; y += 24) column.push_back(TRect(kX - 10, y, kX + 10, y + 24));
  for (int y = kY - 90; y <= kY + 110; y += 26)
    for (int x = kX - 150; x <= kX + 150; x += 75) rows.push_back(hearts(x, y));
  struct Case {
    const char* what;
    std::vector<str> before;  // said there a moment before
    std::vector<TRect> marks;
    TLevelModel::TWordPlace place;
  };
  const Case cases[] = {
      {"marks through the point, top to bottom", {}, column, TLevelModel::TWordPlace::kNearItsPoint},
      {"rows of hearts over and under the point", {}, rows, TLevelModel::TWordPlace::kNearItsPoint},
      {"rows of hearts, a word over its point", {}, rows, TLevelModel::TWordPlace::kOverItsPoint},
      {"two sentences rising there already", {sentence, sentence}, {}, TLevelModel::TWordPlace::kNearItsPoint},
  };
  TGame& game = StartLevel(1, 1);
  StartPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the words of the case before are gone
    for (const str& word : c.before) game.Model().ShowFloatingText(word, kX, kY);
    game.Model().ShowFloatingText("<outline>+10 Wants a towel!", kX, kY, c.place, c.marks);
    const TGamePoint start = game.Model().GetFloatingTexts().back()->GetPosition();
    EXPECT_LE(std::abs(start.x - kX), kSide) << "started at (" << start.x << "," << start.y << ")";
    EXPECT_GE(start.y - kY, -kUp) << "started at (" << start.x << "," << start.y << ")";
    EXPECT_LE(start.y - kY, kDown) << "started at (" << start.x << "," << start.y << ")";
  }
}

// A face flying off a customer as a word is said over her ("Workout buddies!") crosses the
// word: the word is read, so it is drawn over the face, whichever came first.
TEST_F(LevelDrawingTest, FloatingWordsAreDrawnOverTheFlyingFaces) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto before = TMovingParticle::Create(TLevelModel::kObjectLayer);
  before->SetVisible(true);
  game.Model().AddFloatingText(before);
  game.Model().ShowFloatingText("<outline>+20 Workout buddies!", 300, 300);
  const TSprite* word = game.Model().GetFloatingTexts().back().get();
  auto after = TMovingParticle::Create(TLevelModel::kObjectLayer);
  after->SetVisible(true);
  game.Model().AddFloatingText(after);
  const std::vector<const TSprite*> drawn = DrawnSprites();
  ASSERT_TRUE(Contains(drawn, word));
  for (const TSprite* face : {before.get(), after.get()}) {
    ASSERT_TRUE(Contains(drawn, face));
    EXPECT_LT(IndexOf(drawn, face), IndexOf(drawn, word));
  }
}

// A face flying across the gym (the sad face a sweaty neighbour sends) passes under what the
// gym's objects show of themselves: over a machine's word it read "Lea(face)free in a moment".
// The words said over the gym still go over both.
TEST_F(LevelDrawingTest, FlyingFacesPassUnderAMachinesWord) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto face = TMovingParticle::Create(TLevelModel::kObjectLayer);
  face->SetVisible(true);
  game.Model().AddFloatingText(face);
  std::shared_ptr<TMachines> machine;
  for (const auto& m : game.Model().GetMachines())
    if (m->IsVisible()) machine = m;
  ASSERT_NE(machine, nullptr);
  machine->ShowFullOfWater();
  game.Model().ShowFloatingText("<outline>+20 Workout buddies!", 300, 300);
  const TSprite* word = game.Model().GetFloatingTexts().back().get();
  const std::vector<const TSprite*> drawn = DrawnSprites();
  const TSprite* message = machine->GetMessageText();
  ASSERT_TRUE(Contains(drawn, face.get()));
  ASSERT_TRUE(Contains(drawn, message));
  ASSERT_TRUE(Contains(drawn, word));
  EXPECT_LT(IndexOf(drawn, face.get()), IndexOf(drawn, message)) << "the face hides the machine's word";
  EXPECT_LT(IndexOf(drawn, message), IndexOf(drawn, word));
}

TEST_F(LevelDrawingTest, NothingOfTheGymIsDrawnWhileLoading) {
  EXPECT_TRUE(script_->RunScript("scripts/gymdata.lua"));
  GetGameProfile()->SetPlayerInt("currentMap", 1);
  GetGameProfile()->SetPlayerInt("currentLevel", 1);
  manager_->PushDialog("assets/scripts/definitions/levels/level1.1.lua", "", "", "");
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(Game()->Model().GetState(), kLevelLoading);
  EXPECT_TRUE(DrawnSprites().empty());
}

}  // namespace
}  // namespace gym_test
