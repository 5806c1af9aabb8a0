// Reading customer types and level entries: event strings, missing keys, wild numbers, and
// what a customer is made of when it is created.
#include <gtest/gtest.h>

#include "core/script/lua_table.h"
#include "game/gym/customers/customer_definition.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/stations/req_bubble.h"
#include "tests/game/gym/customers/customer_fixture.h"
#include "tests/support/image_files.h"
#include "tests/support/str_print.h"

namespace customer_test {
namespace {

TEST(EventThresholds, EachNumberCountsOnlyWhenACommaFollowsIt) {
  struct Case {
    const char* text;
    TThresholds expected;
  } const cases[] = {
      {"10,20,", {10, 20, -1}},
      {"10,20", {10, -1, -1}},
      {"", {-1, -1, -1}},
      {"5,6,7,8,", {5, 6, 7}},
      {" 12 ,x3,-4,", {12, 0, -4}},
      {",,", {0, 0, -1}},
      {"99999999999,", {2147483647, -1, -1}},
      {"-99999999999,", {-2147483647 - 1, -1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEventThresholds(c.text), c.expected) << c.text;
  EXPECT_EQ(ParseEventThresholds(nullptr), (TThresholds{-1, -1, -1}));
}

TEST_F(CustomerTest, TablesReadMissingKeysAsZeroAndTruncateWildNumbers) {
  const TLuaTable type =
      Table("nID = 7.9, nMaxEnergy = -2.5, fGoalFillRate = 1.5, fTimerDecayWaiting = 1e300, nPayment = 0/0");
  const TCustomerDefinition d = ReadCustomerDefinition(type);
  EXPECT_EQ(d.id, 7);
  EXPECT_EQ(d.maxEnergy, -2);
  EXPECT_FLOAT_EQ(d.goalFillRate, 1.5f);
  EXPECT_EQ(d.waitDecayMs, 2147483647);
  EXPECT_EQ(d.payment, 0);
  EXPECT_EQ(d.goals, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(d.sweaty, 0);

  const TLuaTable entryTable =
      Table("sName = 'Runner', nDelaySecond = 4, sTowelEvent = '3,9,', sJuiceEvent = 12, nColorMatchColor = 3");
  const TCustomerEntry e = ReadCustomerEntry(entryTable);
  EXPECT_EQ(e.typeName, str("Runner"));
  EXPECT_EQ(e.arrivalDelaySeconds, 4);
  EXPECT_EQ(e.requestAt[kItemTowel], (TThresholds{3, 9, -1}));
  EXPECT_EQ(e.requestAt[kItemJuice], (TThresholds{-1, -1, -1}));  // a number, read as "12": no comma
  EXPECT_EQ(e.requestAt[kItemToolbox], (TThresholds{-1, -1, -1}));
  EXPECT_EQ(e.colour, 3);
}

TEST_F(CustomerTest, AnEntryGivesItsEventsColourAndDelayOverTheTypesDefinition) {
  auto customer = MakeCustomer("Lifter", "nDelaySecond = 5, sTowelEvent = '10,20,', sBrokenEvent = '4,', "
                                         "sSweatEvent = '6,', sTvEvent = '1,', sJuiceEvent = '8,', nColorMatchColor = 2");
  EXPECT_EQ(customer->GetKind(), kTagCustomer);
  EXPECT_EQ(customer->GetTypeName(), str("Lifter"));
  EXPECT_EQ(customer->GetName(), str("Lifter"));
  EXPECT_EQ(customer->GetId(), 9);
  EXPECT_EQ(customer->GetArrivalDelay(), 5);
  EXPECT_EQ(customer->GetTowelThresholds(), (TThresholds{10, 20, -1}));
  EXPECT_EQ(customer->GetBrokenThresholds(), (TThresholds{4, -1, -1}));
  EXPECT_EQ(customer->GetSweatThresholds(), (TThresholds{6, -1, -1}));
  EXPECT_EQ(customer->GetTvThresholds(), (TThresholds{1, -1, -1}));
  EXPECT_EQ(customer->GetJuiceThresholds(), (TThresholds{8, -1, -1}));
  EXPECT_EQ(customer->GetColour(), 2);
  EXPECT_EQ(customer->GetUnderLayer()->GetLayer(), TBrellumCustomer::kEntryLayer - 1);
  EXPECT_EQ(customer->GetTaskBadge()->GetLayer(), TBrellumCustomer::kEntryLayer + 1);
  EXPECT_EQ(customer->GetWaitDecay(), 1500);  // truncated
  EXPECT_EQ(customer->GetWaitCountdown(), 1500);
  EXPECT_EQ(customer->GetEnergy(), 10);
  EXPECT_FALSE(customer->IsVisible());
  EXPECT_EQ(customer->GetState(), TBrellumCustomer::kStateWaiting);
  EXPECT_EQ(customer->GetSelf().get(), customer.get());
}

TEST_F(CustomerTest, ATypeNameAloneGivesNoEventsColourOrDelay) {
  auto customer = TBrellumCustomer::CreateByType("Runner");
  EXPECT_EQ(customer->GetLayer(), 1);
  EXPECT_EQ(customer->GetArrivalDelay(), 0);
  EXPECT_EQ(customer->GetColour(), 0);
  for (const TThresholds& t : {customer->GetTowelThresholds(), customer->GetBrokenThresholds(),
                               customer->GetSweatThresholds(), customer->GetJuiceThresholds()})
    EXPECT_EQ(t, (TThresholds{-1, -1, -1}));
  EXPECT_EQ(customer->GetEnergy(), 8);
}

TEST_F(CustomerTest, EveryStateHasBothLayersFromTheLowerCasedArtFolder) {
  auto customer = MakeCustomer("HungryManS");
  EXPECT_EQ(customer->GetTypeName(), str("HungryManS"));
  EXPECT_EQ(customer->GetName(), str("HungryManC"));
  ASSERT_EQ(customer->GetStateCount(), TBrellumCustomer::kStateCount);
  ASSERT_EQ(customer->GetUnderLayer()->GetStateCount(), TBrellumCustomer::kStateCount);
  // The art exists only under "hungrymanc": every state loaded from there.
  EXPECT_EQ(LogLinesWith("hungrymans"), 0);
  for (int state = 0; state < TBrellumCustomer::kStateCount; ++state) {
    customer->SetState(state);
    EXPECT_NE(customer->GetCurrentAnimation(), nullptr) << state;
    EXPECT_EQ(customer->GetUnderLayer()->GetState(), state);
    EXPECT_NE(customer->GetUnderLayer()->GetCurrentAnimation(), customer->GetCurrentAnimation()) << state;
  }
}

// A type's definition names the art it wears ("sArtName"): a new kind can wear another's
// looks with no art of its own. HungryManS wears HungryManC's even when its data names none.
TEST_F(CustomerTest, ATypeWearsTheArtItsDefinitionNames) {
  ASSERT_EQ(Run(R"(Customers.Sprinter = { nID = 2, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 1,
                   nBrellumGoal2 = -1, nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 2.0,
                   fTimerDecayWaiting = 2000, sArtName = "Runner" }
                 Customers.Tall = { nID = 4, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 2,
                   nBrellumGoal2 = -1, nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0,
                   fTimerDecayWaiting = 2000, sArtName = "Lifter" }
                 Customers.HungryManS.sArtName = nil)"),
            0);
  struct Case {
    const char* type;
    const char* art;
  } const cases[] = {{"Sprinter", "Runner"}, {"Tall", "Lifter"}, {"Runner", "Runner"}, {"HungryManS", "HungryManC"}};
  for (const Case& c : cases) {
    auto customer = MakeCustomer(c.type);
    EXPECT_EQ(customer->GetTypeName(), str(c.type));
    EXPECT_EQ(customer->GetName(), str(c.art)) << c.type;
    customer->SetState(TBrellumCustomer::kStateCardio);
    EXPECT_NE(customer->GetCurrentAnimation(), nullptr) << c.type;
  }
  // No look was asked for under the types' own names.
  EXPECT_EQ(LogLinesWith("sprinter"), 0);
  EXPECT_EQ(LogLinesWith("/tall/"), 0);
}

TEST_F(CustomerTest, StateChangesKeepTheUnderLayerInStepAtFrameZero) {
  auto customer = MakeCustomer("Runner");
  customer->SetState(TBrellumCustomer::kStateCardio);
  Advance(100);
  Advance(100);
  EXPECT_EQ(customer->GetFrame(), 2);
  customer->PlayOnce(TBrellumCustomer::kStateAngry, 3);
  EXPECT_EQ(customer->GetState(), TBrellumCustomer::kStateAngry);
  EXPECT_EQ(customer->GetUnderLayer()->GetState(), TBrellumCustomer::kStateAngry);
  EXPECT_EQ(customer->GetUnderLayer()->GetFrame(), 0);
  Advance(100);
  customer->ShowStateFrame(TBrellumCustomer::kStateStrength, 2);
  EXPECT_EQ(customer->GetUnderLayer()->GetState(), TBrellumCustomer::kStateStrength);
  EXPECT_EQ(customer->GetUnderLayer()->GetFrame(), 2);
  // Drawing puts the under-layer on the customer's frame.
  customer->SetState(TBrellumCustomer::kStateWaiting);
  Advance(100);
  Advance(100);
  ASSERT_EQ(customer->GetFrame(), 2);
  customer->Draw(TDrawSpec());
  EXPECT_EQ(customer->GetUnderLayer()->GetFrame(), customer->GetFrame());
}

// Fixture art of flat frames: the figure fills its frame, so the hearts (30 x 6) stand on
// the frame's top from 5 pixels left of it, with the goal bars (8 x 20) piled over them.
TEST_F(CustomerTest, BarsAreLaidOutOverTheFirstFrame) {
  auto customer = MakeCustomer("Lifter");  // goals 1, -1, 2
  ASSERT_NE(customer->GetNeedsBar(0), nullptr);
  EXPECT_EQ(customer->GetNeedsBar(1), nullptr);
  ASSERT_NE(customer->GetNeedsBar(2), nullptr);
  const int left = -5;
  EXPECT_EQ(customer->GetEnergyBar()->GetPosition(), (TGamePoint{left, -6}));
  // The cardio bar just over the hearts, the strength bar over it.
  EXPECT_EQ(customer->GetNeedsBar(0)->GetPosition(), (TGamePoint{left, -6 - kNeedsBarHeight}));
  EXPECT_EQ(customer->GetNeedsBar(2)->GetPosition(), (TGamePoint{left, -6 - 2 * kNeedsBarHeight}));
  EXPECT_EQ(customer->GetNeedsBar(0)->GetFrame(), 0);
  EXPECT_TRUE(customer->GetNeedsBar(0)->IsVisible());
  EXPECT_EQ(customer->GetEnergyBar()->GetFrame(), 10);
  EXPECT_FALSE(customer->GetTaskBadge()->IsVisible());
  EXPECT_EQ(customer->GetTaskBadge()->GetPosition(), (TGamePoint{0, 15}));
}

// A frame has empty rows above the head and empty columns beside the figure, more in one
// pose than in another. The hearts stand on what is drawn (either layer, the highest of the
// state's frames), from 5 pixels left of her frame, and follow the figure from pose to pose;
// the bubble keeps its place beside the frame.
TEST_F(CustomerTest, TheHeartsStandOnTheDrawnHeadInEveryPose) {
  // Redraws a state's strip of the lifter (4 frames of 40 x 80) with its figure drawn in
  // columns [left, right) from row `top` down; frame 1 reaches `bob` rows higher.
  const auto inset = [&](const std::string& file, const char* layer, int top, int left, int right, int bob) {
    std::vector<uint32_t> pixels(static_cast<size_t>(4 * kCustomerWidth * kCustomerHeight), 0x00000000u);
    for (int frame = 0; frame < 4; ++frame)
      for (int y = top - (frame == 1 ? bob : 0); y < kCustomerHeight; ++y)
        for (int x = left; x < right; ++x)
          pixels[static_cast<size_t>(y * 4 * kCustomerWidth + frame * kCustomerWidth + x)] = 0xFFFFFFFFu;
    files_.Add("assets/images/characters/customers/lifter/" + file + layer + ".png",
               test_support::EncodeRgbaPng(4 * kCustomerWidth, kCustomerHeight, pixels));
  };
  inset("stand/idle1", "_l1", 12, 6, 34, 3);
  inset("stand/idle1", "_l0", 20, 2, 30, 0);  // the body layer reaches further left
  inset("trendmill/treadmill1", "_l1", 30, 10, 30, 0);  // lower down, and narrower
  inset("trendmill/treadmill1", "_l0", 40, 12, 28, 0);
  auto customer = ShownCustomer("Lifter", 100, 100);  // goals 1, -1, 2
  const TGamePoint bubble = customer->GetBubble()->GetPosition();

  struct Pose {
    const char* name;
    int state;
    TRect figure;  // relative to the customer's position
  } const poses[] = {
      {"waiting", TBrellumCustomer::kStateWaiting, TRect(2, 9, 34, 80)},
      {"on a treadmill", TBrellumCustomer::kStateCardio, TRect(10, 30, 30, 80)},
      {"panicking, with a flat frame", TBrellumCustomer::kStatePanic, TRect(0, 0, kCustomerWidth, kCustomerHeight)},
      {"waiting again", TBrellumCustomer::kStateWaiting, TRect(2, 9, 34, 80)},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    customer->SetState(pose.state);
    const TRect hearts = customer->GetEnergyBar()->GetScreenBounds(0);
    const TRect figure(100 + pose.figure.left, 100 + pose.figure.top, 100 + pose.figure.right, 100 + pose.figure.bottom);
    EXPECT_EQ(hearts.bottom, figure.top);
    EXPECT_EQ(hearts.left, 100 - 5);
    const TRect cardio = customer->GetNeedsBar(0)->GetScreenBounds(0);
    const TRect strength = customer->GetNeedsBar(2)->GetScreenBounds(0);
    EXPECT_EQ(cardio, TRect(hearts.left, hearts.top - kNeedsBarHeight, hearts.left + kNeedsBarWidth, hearts.top));
    EXPECT_EQ(strength, TRect(hearts.left, cardio.top - kNeedsBarHeight, hearts.left + kNeedsBarWidth, cardio.top));
    EXPECT_EQ(customer->GetBubble()->GetPosition(), bubble);
  }
}

TEST_F(CustomerTest, AnUnknownTypeIsLoggedAndHasNoGoals) {
  auto customer = MakeCustomer("Nobody");
  EXPECT_EQ(LogLinesWith("\"Nobody\": no such type"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(customer->GetNeedsBar(i), nullptr);
  EXPECT_EQ(customer->GetEnergy(), 0);
}

}  // namespace
}  // namespace customer_test
