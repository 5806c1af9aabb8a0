// The hint bubble and the arrows on a level without a tutorial of its own: where the arrows
// go, which state the level resumes after a hint, the skip button's limit, a carried
// customer put down for a hint; and what "PickInStation" makes of the heroine's hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/io/string_table.h"
#include "core/sprite/text_sprite.h"
#include "core/ui/text_block.h"
#include "core/ui/text_font_cache.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/tutorial/tutorial_steps.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

// Opens the bubble's bookkeeping to the tests.
class TestBubble : public FTutorialManager {
 public:
  using KRTutorialManager::currentStep_;
  using KRTutorialManager::keepBubble_;
  using KRTutorialManager::skipLevelLimit_;
  using KRTutorialManager::upgradeSteps_;
};

class TutorialBubbleTest : public GymTest {
 protected:
  void SetUp() override {
    GymTest::SetUp();
    AddAnimation("images/ui/arrows/arrows_left.xml", 1, 40, 30);
    AddAnimation("images/ui/arrows/arrows_down.xml", 1, 40, 30);
    AddAnimation("images/test/target.xml", 1, 64, 80);
    AddAnimation("images/items/bottle3.xml", 3, 20, 40);
  }
  // Fonts are kept for the whole program once read: a test that measures text forgets those
  // read before it, or it would measure with whatever an earlier test found under the name.
  void TearDown() override {
    ClearFontCache();
    GymTest::TearDown();
  }
  // The game's own font, read afresh for this test.
  void UseGameFont() {
    AddFile("fonts/rounded_sans.mvec", ReadWholeFile(SupportFolder() + "/../../../../assets/fonts/rounded_sans.mvec"));
    ClearFontCache();
  }
  std::shared_ptr<TestBubble> MakeBubble(TGame* game) {
    auto bubble = std::make_shared<TestBubble>();
    bubble->SetGame(game ? &game->Model() : nullptr);
    return bubble;
  }
  std::shared_ptr<TBrellumStateAnim> Target(int kind) {
    auto target = TBrellumStateAnim::Create(503);
    target->AddState(str("images/test/target.xml"));
    target->PlayLoop(0);
    target->SetPosition(100, 200);
    target->SetKind(kind);
    return target;
  }
};

TEST_F(TutorialBubbleTest, ArrowsStandBesideAndAboveTheirTargets) {
  auto bubble = MakeBubble(nullptr);
  bubble->SetArrowsEnabled(true);
  // Beside a machine the arrow points at the seat, lower than the middle, but above the
  // machine's bottom edge, where its job tick hangs.
  bubble->PlaceArrows(Target(kTagMachine), Target(kTagShower));
  EXPECT_EQ(bubble->GetLeftArrow()->GetPosition(), (TGamePoint{164, 248}));
  EXPECT_EQ(bubble->GetDownArrow()->GetPosition(), (TGamePoint{112, 210}));
  EXPECT_TRUE(bubble->GetLeftArrow()->IsVisible());
  bubble->PlaceArrows(Target(kTagCustomer), Target(StationKindInfo(kStationWater)->objectTag));
  EXPECT_EQ(bubble->GetLeftArrow()->GetPosition(), (TGamePoint{164, 225}));
  EXPECT_EQ(bubble->GetDownArrow()->GetPosition(), (TGamePoint{112, 170}));
  // An empty target hides its arrow; with the arrows disabled neither shows.
  bubble->PlaceArrows(nullptr, Target(kTagShower));
  EXPECT_FALSE(bubble->GetLeftArrow()->IsVisible());
  EXPECT_TRUE(bubble->GetDownArrow()->IsVisible());
  bubble->SetArrowsEnabled(false);
  bubble->PlaceArrows(Target(0), Target(0));
  EXPECT_FALSE(bubble->GetLeftArrow()->IsVisible());
  EXPECT_FALSE(bubble->GetDownArrow()->IsVisible());
}

TEST_F(TutorialBubbleTest, HidingAHintResumesTheStateItInterrupted) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto bubble = MakeBubble(&game);
  bubble->upgradeSteps_ = 2;
  struct Case {
    int observed, currentStep, resumed;
  } cases[] = {{kLevelUpgradeScreen, 2, kLevelTutorialPlay}, {kLevelUpgradeScreen, 3, kLevelUpgradeScreen},
               {kLevelPlay, 1, kLevelPlay}, {kLevelTutorialPlay, 5, kLevelTutorialPlay}};
  for (const Case& c : cases) {
    game.Model().SetState(kLevelPlay);
    bubble->SetObservedState(c.observed);
    bubble->currentStep_ = c.currentStep;
    bubble->ShowHint(1);
    bubble->HideHint();
    EXPECT_EQ(game.Model().GetState(), c.resumed) << c.observed << " at step " << c.currentStep;
  }
}

TEST_F(TutorialBubbleTest, TheSkipButtonStaysUpToTheVenuesLimit) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto bubble = MakeBubble(&game);
  bubble->SetObservedState(kLevelPlay);
  for (int limit : {1, 0}) {
    bubble->skipLevelLimit_ = limit;
    bubble->ShowHint(1);
    EXPECT_TRUE(game.IsButtonShown("skiptutorial"));
    bubble->HideHint();
    EXPECT_EQ(game.IsButtonShown("skiptutorial"), limit >= 1) << "limit " << limit;
  }
}

TEST_F(TutorialBubbleTest, AHintPutsDownTheCarriedCustomerAndShowsItsText) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  game.Model().SetSelectedCustomer(game.Model().GetCustomers().front());
  auto bubble = MakeBubble(&game);
  bubble->ShowHint(3);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_TRUE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetTextSprite()->GetText(), level_support::Text(str("tutorial_3")));
  // A kept bubble stays up, empty, when its hint goes.
  bubble->keepBubble_ = true;
  bubble->HideHint();
  EXPECT_TRUE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetTextSprite()->GetText(), "");
  bubble->keepBubble_ = false;
  bubble->ShowHint(3);
  bubble->HideHint();
  EXPECT_FALSE(bubble->IsVisible());
}

// A hint that puts down a customer carried off the stretching mat leaves it stretching there:
// standing on the mat as one waiting, it would lose hearts that the mat spares.
TEST_F(TutorialBubbleTest, AHintPutsACustomerCarriedOffTheMatBackOnTheMat) {
  AddFile("scripts/gymdata.lua", ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua") +
                                     "Machines.stretchingmat1 = { sAssetPath = 'images/machines/mat1', nID = 21, "
                                     "nWorkOutType = 4, fModifierLvl = 1, nCost = 100 }\n");
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger"),
                                      "{ sName = 'stretchingmat1', nColumn = 0, nRow = 0 },"
                                      "{ sName = 'bike1', nColumn = 1, nRow = 1 },"));
  StartLevel(1, 3);
  MakeUpMissingArt();
  manager_->PopModal();
  Step();
  TGame& game = StartLevel(1, 3);
  StartPlay();
  const auto mat = game.Model().GetMachines().front();
  ASSERT_EQ(mat->GetWorkOutType(), kWorkoutMat);
  const auto& queue = game.Model().GetWaitingLine()->GetQueue();
  ASSERT_TRUE(StepUntil([&] { return !queue.empty(); }, 5000));
  const std::shared_ptr<TBrellumCustomer> customer = queue.front().lock();
  ASSERT_NE(customer, nullptr);
  // Dropped on the mat as the player drops it.
  customer->SetState(TBrellumCustomer::kStateCarried);
  const TGamePoint matAt = mat->GetPosition();
  ASSERT_TRUE(mat->OnMouseUpCarrying(TGamePoint{matAt.x + 30, matAt.y + 30}, customer));
  ASSERT_EQ(mat->GetCustomer(), customer);
  ASSERT_TRUE(customer->IsStretching());
  const TGamePoint seat = customer->GetPosition();

  // Picked up from the mat as the player picks it up, and carried away.
  const TRect hit = customer->GetHitRect();
  const TGamePoint grip{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
  ASSERT_TRUE(customer->OnMouseDown(grip));
  game.Model().SetSelectedCustomer(customer);
  ASSERT_TRUE(customer->OnMouseMove({grip.x + 200, grip.y + 150}));

  auto bubble = MakeBubble(&game);
  bubble->ShowHint(3);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_EQ(customer->GetPosition(), seat);
  EXPECT_EQ(mat->GetCustomer(), customer);
  EXPECT_TRUE(customer->IsStretching()) << "state " << customer->GetState();
  bubble->HideHint();
  const int energy = customer->GetEnergy();
  StepFor(15000);  // one and a half waiting periods of the fixture's jogger
  EXPECT_EQ(customer->GetEnergy(), energy) << "waiting on the mat costs no hearts";
}

TTutorialScript PauseSteps(int count, int upgradeSteps) {
  TTutorialScript script;
  script.upgradeSteps = upgradeSteps;
  for (int i = 1; i <= count; ++i) {
    TTutorialStep step;
    step.textNumber = i;
    TTutorialInstruction pause;
    pause.command = kCmdPauseShowing;
    pause.value = 100;
    step.instructions.push_back(pause);
    script.steps.push_back(step);
  }
  return script;
}

TEST_F(TutorialBubbleTest, StepsRunOnlyInTheStateTheyBelongTo) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  struct Case {
    int observed, currentStep;
    bool runs;
  } cases[] = {{kLevelUpgradeScreen, 1, true}, {kLevelUpgradeScreen, 2, true}, {kLevelUpgradeScreen, 3, false},
               {kLevelPlay, 2, false},          {kLevelPlay, 3, true},          {kLevelTutorialPlay, 3, false},
               {19, 1, true}};
  for (const Case& c : cases) {
    auto bubble = MakeBubble(&game);
    bubble->LoadScript(PauseSteps(3, 2));
    bubble->currentStep_ = c.currentStep;
    bubble->SetObservedState(c.observed);
    bubble->Update(20);
    EXPECT_EQ(bubble->IsActionDone(), c.runs) << "state " << c.observed << " step " << c.currentStep;
  }
}

TEST_F(TutorialBubbleTest, TheUpgradeScreenIsToldOnceThatItsStepsAreDone) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto bubble = MakeBubble(&game);
  bubble->LoadScript(PauseSteps(3, 2));
  bubble->currentStep_ = 3;
  bubble->SetObservedState(kLevelUpgradeScreen);
  states_->changes.clear();
  bubble->Update(20);
  bubble->Update(20);
  EXPECT_EQ(std::count(states_->changes.begin(), states_->changes.end(), "UpgradeScreenTime=1"), 1);
}

TEST_F(TutorialBubbleTest, AnInstructionWithinAStepKeepsTheBubbleAndTheLastEndsTheStep) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto bubble = MakeBubble(&game);
  TTutorialScript script = PauseSteps(2, 0);
  script.steps[0].instructions.push_back(script.steps[0].instructions.front());
  script.steps[0].instructions[0].withContinue = true;
  bubble->LoadScript(script);
  bubble->SetObservedState(kLevelPlay);
  bubble->Update(20);  // the pause starts
  StepFor(100);
  bubble->Update(20);  // and ends with a hint that waits for the continue button
  ASSERT_TRUE(bubble->IsShowing());
  EXPECT_TRUE(game.IsButtonShown("ContinueTutorial"));
  bubble->Continue();
  EXPECT_EQ(bubble->GetSteps().size(), 2u);
  EXPECT_FALSE(bubble->IsShowing());
  EXPECT_TRUE(bubble->IsVisible()) << "the bubble stays up between a step's instructions";
  EXPECT_EQ(bubble->GetCurrentStepIndex(), 1);
  game.Model().SetState(kLevelPlay);  // play time runs only in play
  bubble->Update(20);
  StepFor(100);
  bubble->Update(20);
  EXPECT_EQ(bubble->GetSteps().size(), 1u);
  EXPECT_EQ(bubble->GetCurrentStepIndex(), 2);
  EXPECT_FALSE(bubble->IsVisible());
}

// On a level the bubble is kept whole on the screen, wherever it is asked to stand.
TEST_F(TutorialBubbleTest, TheBubbleStaysWholeOnTheLevelScreen) {
  AddPicture("images/ui/common/hintbg", 300, 140);
  TGame& game = StartLevel(1, 1);
  auto bubble = MakeBubble(&game);
  struct Case {
    float x, y, expectedX, expectedY;
  };
  for (const Case& c : {Case{100, 100, 150, 100}, Case{KRTutorialManager::kRightX, KRTutorialManager::kRightY,
                                                      KRTutorialManager::kRightX, KRTutorialManager::kRightY},
                        Case{KRTutorialManager::kBottomLeftX, KRTutorialManager::kBottomLeftY,
                             KRTutorialManager::kBottomLeftX, KRTutorialManager::kBottomLeftY},
                        Case{790, 590, 650, 530}}) {
    bubble->SetHintPosition(c.x, c.y);
    EXPECT_EQ(bubble->GetHintPosition().x, c.expectedX) << c.x;
    EXPECT_EQ(bubble->GetHintPosition().y, c.expectedY) << c.y;
  }
  // The first hint of a step that names no place shows at the starting place, moved in.
  auto fresh = std::make_shared<TestBubble>();
  fresh->SetGame(&game.Model());
  fresh->ShowHint(1);
  EXPECT_EQ(fresh->GetHintPosition().x, 150);
  EXPECT_EQ(fresh->GetHintPosition().y, 100);
}

// "Got it!" goes beside the bubble, below its right half, unless it would hide something of
// the gym there (an item on the floor here): then it moves to the nearest place that hides
// nothing, still in the bubble's row.
TEST_F(TutorialBubbleTest, TheContinueButtonGoesBesideTheBubbleUnlessItWouldHideSomething) {
  AddPicture("images/ui/common/hintbg", 300, 140);
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto bubble = MakeBubble(&game);
  bubble->SetHintPosition(KRTutorialManager::kLeftX, KRTutorialManager::kLeftY);
  bubble->ShowHint(1);
  bubble->ShowContinueButton();
  const TRect beside = game.GetButtonBounds("ContinueTutorial");
  ASSERT_GT(beside.right - beside.left, 0);
  EXPECT_EQ(beside.left, KRTutorialManager::kLeftX + KRTutorialManager::kContinueX);
  EXPECT_EQ(beside.top, KRTutorialManager::kLeftY + KRTutorialManager::kContinueY);

  auto bottle = TRequestItem::Create(str("images/items/bottle3.xml"), kItemWater, 503);
  bottle->SetGame(&game.Model());
  bottle->SetPosition(static_cast<float>(beside.left + 30), static_cast<float>(beside.top + 5), 0);
  bottle->SetVisible(true);
  game.Model().AddToRoot(bottle);
  game.Model().AddFloorItem(bottle);
  const TRect item = bottle->GetBounds(0);
  ASSERT_TRUE(item.left < beside.right && beside.left < item.right && item.top < beside.bottom &&
              beside.top < item.bottom);
  bubble->ShowContinueButton();
  const TRect moved = game.GetButtonBounds("ContinueTutorial");
  EXPECT_FALSE(item.left < moved.right && moved.left < item.right && item.top < moved.bottom &&
               moved.top < item.bottom);
  EXPECT_EQ(moved.top, beside.top) << "a place in the bubble's row was free";
  EXPECT_LE(std::abs(moved.left - beside.left), 100) << "and near";
}

// The game's tutorial texts, from its own string table, in their order.
std::vector<std::string> GameTutorialTexts() {
  const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  std::vector<std::string> texts;
  for (int i = 1;; ++i) {
    const str label = str::Format("tutorial_%d", i);
    if (!table.Has(label)) break;
    texts.emplace_back(table.GetString(label).c_str());
  }
  return texts;
}

// The text stays inside the bubble's picture, clear of its border, in the game's own font:
// each line of every tutorial text the game shows, and a word longer than a line, which
// breaks instead of running out on the right.
TEST_F(TutorialBubbleTest, TheTextStaysInsideTheBubble) {
  constexpr int kBubbleWidth = 300, kBubbleHeight = 140, kBorder = 16;
  EXPECT_GE(KRTutorialManager::kTextLeft, -kBubbleWidth / 2 + kBorder);
  EXPECT_LE(KRTutorialManager::kTextLeft + KRTutorialManager::kTextWidth, kBubbleWidth / 2 - kBorder);
  EXPECT_LE(KRTutorialManager::kTextTop + KRTutorialManager::kTextHeight, kBubbleHeight / 2 - 4);

  UseGameFont();
  ASSERT_NE(GetFont(str("fonts/rounded_sans.mvec")), GetFont(str("fonts/no_such_font.mvec")))
      << "the game's font was not read";
  std::vector<std::string> texts = GameTutorialTexts();
  ASSERT_GE(texts.size(), 10u) << "the game's tutorial texts were not found";
  texts.emplace_back("Strengthandcardioandstretchingallinonewordthatneverends");
  auto bubble = MakeBubble(nullptr);
  TTextSprite& text = *bubble->GetTextSprite();
  for (const std::string& words : texts) {
    text.SetText(str(words.c_str()));
    TTextBlock& block = *text.GetBlock();
    TRect bounds;
    block.GetBounds(bounds, 1.0f);
    ASSERT_GT(block.GetLineCount(), 1) << words;
    EXPECT_LE(bounds.right - bounds.left, KRTutorialManager::kTextWidth) << words;
    EXPECT_LE(block.GetTotalHeight(), KRTutorialManager::kTextHeight) << words;
  }
}

// What the heroine holds in her two hands: item kind and state, or none (kind 0).
struct Hand {
  int kind, state;
};
struct PickCase {
  const char* wanted;
  Hand first, second;
  int text;  // the step's text number afterwards (7 before; base 70000)
  std::vector<const char*> inserted;  // stations of the inserted "ClickStation"s, in order
};

class PickInStationTest : public TutorialBubbleTest, public testing::WithParamInterface<PickCase> {};

TEST_P(PickInStationTest, TheHandsDecideTheTextAndTheStationsToVisit) {
  const PickCase& c = GetParam();
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto kesh = game.Model().GetKesh();
  ASSERT_NE(kesh, nullptr);
  auto item = [](Hand hand) -> std::shared_ptr<TRequestItem> {
    if (hand.kind == 0) return nullptr;
    // Fresh and used are frames of the item's one animation, as on the gym floor.
    auto made = TRequestItem::Create(str("images/items/bottle3.xml"), hand.kind, 503);
    made->SetFrame(hand.state);
    return made;
  };
  kesh->PutInHand(TKeshHands::kFirst, item(c.first));
  kesh->PutInHand(TKeshHands::kSecond, item(c.second));

  TTutorialScript script;
  TTutorialStep step;
  step.textNumber = 7;
  TTutorialInstruction pick;
  pick.command = kCmdPickInStation;
  pick.stations = 1u << tutorial_names::StationWordBit(str(c.wanted));
  TTutorialInstruction pause;
  pause.command = kCmdPauseShowing;
  pause.value = 100;
  step.instructions = {pick, pause};
  script.steps.push_back(step);
  auto bubble = MakeBubble(&game);
  bubble->LoadScript(script);
  bubble->SetObservedState(kLevelPlay);
  bubble->Update(20);

  ASSERT_EQ(bubble->GetSteps().size(), 1u);
  const TTutorialStep& after = bubble->GetSteps().front();
  EXPECT_EQ(after.textNumber, c.text);
  ASSERT_EQ(after.instructions.size(), c.inserted.size() + 1);
  for (size_t i = 0; i < c.inserted.size(); ++i) {
    EXPECT_EQ(after.instructions[i].command, kCmdClickStation);
    EXPECT_EQ(after.instructions[i].stations, 1u << tutorial_names::StationWordBit(str(c.inserted[i]))) << i;
  }
  EXPECT_EQ(after.instructions.back().command, kCmdPauseShowing);
}

constexpr Hand kFree{0, 0}, kWater0{1, 0}, kWater1{1, 1}, kTowel0{2, 0}, kJuice0{4, 0};
INSTANTIATE_TEST_SUITE_P(
    Hands, PickInStationTest,
    testing::Values(PickCase{"WaterStation", kTowel0, kWater0, 75551, {}},
                    PickCase{"WaterStation", kWater1, kTowel0, 75552, {"WaterStation", "WaterStation"}},
                    PickCase{"WaterStation", kTowel0, kJuice0, 75552, {"TowelStation", "WaterStation"}},
                    PickCase{"TowelStation", kJuice0, kWater0, 75553, {"WaterStation", "TowelStation"}},
                    PickCase{"WaterStation", kWater0, kFree, 75551, {}},
                    PickCase{"WaterStation", kFree, kWater1, 75552, {"WaterStation", "WaterStation"}},
                    PickCase{"WaterStation", kTowel0, kFree, 7, {"WaterStation"}},
                    PickCase{"JuiceStation", kFree, kFree, 7, {"JuiceStation"}}));

}  // namespace
}  // namespace gym_test
