// The waiting line: arrivals by delay every 200 ms, the six-place entrance queue and its five
// spots, its customers walking up as it closes up, the carried customer left in place, the
// second line, and the last-customer sign.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "game/app/game_identity.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/level/game.h"
#include "game/profile/game_profile.h"
#include "game/sprite/brellum_sprite.h"
#include "tests/game/gym/customers/customer_fixture.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;
using Line = TWaitingLine;

class WaitingLineTest : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    root_ = TBrellumSprite::Create(0);
    line_ = Line::Create(root_);
  }
  void TearDown() override {
    line_.reset();
    customers_.clear();
    root_.reset();
    CustomerTest::TearDown();
  }
  // A customer of the level (which owns it, as the level's customer list does), scheduled.
  std::shared_ptr<C> Scheduled(int delaySeconds) {
    auto customer = MakeCustomer("Runner", "nDelaySecond = " + std::to_string(delaySeconds));
    customers_.push_back(customer);
    line_->Schedule(customer);
    return customer;
  }
  // One level tick of `ms` at play time `now`.
  void Step(int ms, uint32_t now) { line_->Update(ms, now); }

  std::shared_ptr<TBrellumSprite> root_;
  std::shared_ptr<Line> line_;
  // The line only links to its customers; these own them.
  std::vector<std::shared_ptr<C>> customers_;
};

TEST_F(WaitingLineTest, CustomersEnterWhenTheirDelayHasPassed) {
  auto first = Scheduled(0);
  auto second = Scheduled(0);
  auto third = Scheduled(5);
  EXPECT_EQ(line_->GetScheduledCount(), 3);
  Step(199, 199);
  EXPECT_TRUE(line_->GetQueue().empty());
  Step(1, 200);
  ASSERT_EQ(line_->GetQueue().size(), 2u);
  EXPECT_EQ(first->GetPosition(), (TGamePoint{410, 82}));
  EXPECT_EQ(second->GetPosition(), (TGamePoint{320, 82}));
  EXPECT_EQ(first->GetHome(), (TGamePoint{410, 82}));
  EXPECT_TRUE(first->IsVisible());
  EXPECT_TRUE(first->IsInLine());
  EXPECT_FALSE(third->IsVisible());
  EXPECT_EQ(line_->GetSchedule().size(), 1u);
  Step(200, 4999);
  EXPECT_EQ(line_->GetQueue().size(), 2u);
  Step(200, 5000);
  EXPECT_EQ(line_->GetQueue().size(), 3u);
  EXPECT_EQ(third->GetPosition(), (TGamePoint{220, 82}));
  EXPECT_TRUE(line_->GetSchedule().empty());
  EXPECT_EQ(line_->GetScheduledCount(), 3);
}

// A broken delay in the level data must neither keep a customer out for good (the level
// could never end) nor wrap around and bring it early.
TEST_F(WaitingLineTest, ANegativeDelayComesAtOnceAndAHugeOneNeverEarly) {
  auto negative = Scheduled(-3);
  EXPECT_EQ(negative->GetArrivalDelay(), 0);
  auto huge = Scheduled(5000000);  // its milliseconds pass the 32-bit range
  Step(200, 200);
  ASSERT_EQ(line_->GetQueue().size(), 1u);
  EXPECT_EQ(line_->GetQueue().front(), negative);
  Step(200, 800000000u);
  EXPECT_EQ(line_->GetQueue().size(), 1u) << "a wrapped delay would have let it in after nine days";
  (void)huge;
}

TEST_F(WaitingLineTest, TheLineActsOnlyOncePerTwoHundredMilliseconds) {
  Scheduled(0);
  Step(150, 150);
  EXPECT_TRUE(line_->GetQueue().empty());
  Step(150, 300);
  EXPECT_EQ(line_->GetQueue().size(), 1u);
  // The countdown started again from 200, the rest of the step dropped.
  Scheduled(0);
  Step(199, 499);
  EXPECT_EQ(line_->GetQueue().size(), 1u);
  Step(1, 500);
  EXPECT_EQ(line_->GetQueue().size(), 2u);
}

TEST_F(WaitingLineTest, AFullQueueKeepsTheSeventhWaitingUntilAPlaceFrees) {
  std::vector<std::shared_ptr<C>> customers;
  for (int i = 0; i < 7; ++i) customers.push_back(Scheduled(0));
  customers[5]->SetPosition(700, 500);  // where the level put it
  Step(200, 200);
  EXPECT_EQ(line_->GetQueue().size(), 6u);
  EXPECT_EQ(line_->GetSchedule().size(), 1u);
  EXPECT_FALSE(customers[6]->IsInLine());
  // The sixth has no spot: it stays where it was, and hidden.
  EXPECT_EQ(customers[5]->GetPosition(), (TGamePoint{700, 500}));
  EXPECT_FALSE(customers[5]->IsVisible());
  EXPECT_EQ(customers[4]->GetPosition(), (TGamePoint{30, 82}));

  // A machine seats the first: the line closes up (the sixth comes into sight on her spot,
  // the others walk up to theirs), and the seventh comes in next time.
  line_->RemoveFromQueue(customers[0]);
  line_->LayoutQueue();
  EXPECT_EQ(customers[1]->GetHome(), (TGamePoint{410, 82}));
  EXPECT_EQ(customers[5]->GetPosition(), (TGamePoint{30, 82}));
  EXPECT_TRUE(customers[5]->IsVisible());
  Step(200, 400);
  Step(200, 600);
  EXPECT_EQ(customers[1]->GetPosition(), (TGamePoint{410, 82}));
  EXPECT_EQ(line_->GetQueue().size(), 6u);
  EXPECT_TRUE(customers[6]->IsInLine());
  EXPECT_TRUE(line_->GetSchedule().empty());
}

// The line does not own its customers: one the level lets go of while still listed is freed
// there and then, and holds neither a place in the queue nor a spot on the floor.
TEST_F(WaitingLineTest, ACustomerFreedWhileInLineHoldsNoPlace) {
  std::vector<std::weak_ptr<C>> customers;
  for (int i = 0; i < 7; ++i) customers.push_back(Scheduled(0));
  Step(200, 200);
  ASSERT_EQ(line_->GetQueue().size(), 6u);

  std::erase(customers_, customers[0].lock());
  EXPECT_TRUE(customers[0].expired()) << "the line kept a customer the level let go of";
  EXPECT_TRUE(line_->GetQueue().front() == nullptr);
  line_->LayoutQueue();
  EXPECT_EQ(customers[1].lock()->GetHome(), (TGamePoint{410, 82})) << "the gone customer's spot is free";
  EXPECT_EQ(customers[5].lock()->GetPosition(), (TGamePoint{30, 82}));

  Step(200, 400);
  EXPECT_EQ(line_->GetQueue().size(), 6u);
  EXPECT_TRUE(customers[6].lock()->IsInLine()) << "the seventh takes the freed place";
  EXPECT_TRUE(line_->GetSchedule().empty());
}

// When the line closes up, the customers already in it walk up to their new spots, a quarter of
// a pixel every millisecond (five pixels a tick), rather than jump there: the player sees
// where each goes. Their home points are their new spots from the start.
TEST_F(WaitingLineTest, AClosingLineWalksItsCustomersUpToTheirSpots) {
  auto first = Scheduled(0);
  auto second = Scheduled(0);
  auto third = Scheduled(0);
  Step(200, 200);
  ASSERT_EQ(second->GetPosition(), (TGamePoint{320, 82}));
  line_->RemoveFromQueue(first);
  line_->LayoutQueue();
  EXPECT_EQ(second->GetPosition(), (TGamePoint{320, 82}));
  EXPECT_EQ(second->GetHome(), (TGamePoint{410, 82}));
  EXPECT_EQ(third->GetHome(), (TGamePoint{320, 82}));

  Step(20, 220);
  EXPECT_EQ(second->GetPosition(), (TGamePoint{325, 82}));
  EXPECT_EQ(third->GetPosition(), (TGamePoint{225, 82}));
  // A long tick takes a longer stride, never past the spot.
  Step(100, 320);
  EXPECT_EQ(second->GetPosition(), (TGamePoint{350, 82}));
  for (int t = 340; t <= 1000; t += 20) Step(20, static_cast<uint32_t>(t));
  EXPECT_EQ(second->GetPosition(), (TGamePoint{410, 82}));
  EXPECT_EQ(third->GetPosition(), (TGamePoint{320, 82}));
  EXPECT_EQ(second->GetHome(), (TGamePoint{410, 82}));
}

// The line closes up after the customer at its head has gone: a press on the floor just
// ahead of the one walking up into the freed spot, where the player aimed at the one who
// left, does not pick her up; a press on her picture does. At her spot, the room beside her
// takes a press again.
TEST_F(WaitingLineTest, ACustomerWalkingUpIsPickedUpOnlyWhereSheIsDrawn) {
  TGame game;
  line_->SetGame(&game.Model());
  auto first = Scheduled(0);
  auto second = Scheduled(0);
  Step(200, 200);
  line_->RemoveFromQueue(first);
  first->SetVisible(false);
  line_->LayoutQueue();
  struct Case {
    const char* where;
    bool arrived;  // pressed once she stands at her spot
    int fromFrameRight;  // the press's distance right of her frame's right edge (below 0: on it)
    bool picked;
  } const cases[] = {
      {"ahead of her, on the way", false, 10, false},
      {"on her picture, on the way", false, -20, true},
      {"beside her, at her spot", true, 10, true},
  };
  uint32_t now = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    if (!c.arrived) {
      Step(20, now += 20);
      ASSERT_NE(second->GetPosition(), second->GetHome()) << "she is on her way";
    } else {
      for (int t = 0; t < 50; ++t) Step(20, now += 20);
      ASSERT_EQ(second->GetPosition(), second->GetHome()) << "she stands at her spot";
    }
    const TRect frame = second->GetBounds(0);
    const TGamePoint press{frame.right + c.fromFrameRight, (frame.top + frame.bottom) / 2};
    EXPECT_EQ(second->OnMouseDown(press), c.picked);
    if (c.picked) {
      EXPECT_TRUE(second->OnMouseUp(press));
      ASSERT_FALSE(second->IsCarried());
    }
  }
  line_->SetGame(nullptr);
}

// A customer the player holds does not walk; let go where she was picked up, half way, she
// walks on to her spot, which is her home again.
TEST_F(WaitingLineTest, AQueuedCustomerHeldAsSheWalksUpWalksOnOnceLetGo) {
  TGame game;
  line_->SetGame(&game.Model());
  auto first = Scheduled(0);
  auto second = Scheduled(0);
  Step(200, 200);
  line_->RemoveFromQueue(first);
  line_->LayoutQueue();
  for (int t = 220; t <= 400; t += 20) Step(20, static_cast<uint32_t>(t));
  const TGamePoint halfWay = second->GetPosition();
  ASSERT_GT(halfWay.x, 320);
  ASSERT_LT(halfWay.x, 410);
  const TRect hit = second->GetHitRect();
  ASSERT_TRUE(second->OnMouseDown(TGamePoint{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2}));
  game.Model().SetSelectedCustomer(second);
  for (int t = 420; t <= 600; t += 20) Step(20, static_cast<uint32_t>(t));
  EXPECT_EQ(second->GetPosition(), halfWay) << "she walked out of the player's hand";

  EXPECT_TRUE(second->OnMouseUp(TGamePoint{400, 300}));
  game.Model().SetSelectedCustomer(nullptr);
  EXPECT_EQ(second->GetPosition(), halfWay);
  for (int t = 620; t <= 1000; t += 20) Step(20, static_cast<uint32_t>(t));
  EXPECT_EQ(second->GetPosition(), (TGamePoint{410, 82}));
  EXPECT_EQ(second->GetHome(), (TGamePoint{410, 82}));
  line_->SetGame(nullptr);
}

TEST_F(WaitingLineTest, TheCarriedCustomerKeepsItsPositionButHoldsItsSpot) {
  TGame game;
  line_->SetGame(&game.Model());
  auto first = Scheduled(0);
  auto second = Scheduled(0);
  auto third = Scheduled(0);
  Step(200, 200);
  first->SetPosition(600, 400);
  game.Model().SetSelectedCustomer(first);
  line_->LayoutQueue();
  EXPECT_EQ(first->GetPosition(), (TGamePoint{600, 400}));
  EXPECT_EQ(second->GetPosition(), (TGamePoint{320, 82}));
  EXPECT_EQ(third->GetPosition(), (TGamePoint{220, 82}));
  // Nor does a carried customer still in the schedule come in.
  auto fourth = Scheduled(0);
  game.Model().SetSelectedCustomer(fourth);
  Step(200, 400);
  EXPECT_FALSE(fourth->IsInLine());
  game.Model().SetSelectedCustomer(nullptr);
  Step(200, 600);
  EXPECT_TRUE(fourth->IsInLine());
  line_->SetGame(nullptr);
}

TEST_F(WaitingLineTest, TheSecondLineHasThreeSpotsAndLeavesVisibilityAlone) {
  std::vector<std::shared_ptr<C>> customers;
  for (int i = 0; i < 4; ++i) {
    customers.push_back(MakeCustomer("Runner"));
    customers.back()->SetPosition(5, 5);
    line_->AddToSecondLine(customers.back());
  }
  line_->LayoutSecondLine();
  EXPECT_EQ(customers[0]->GetPosition(), (TGamePoint{675, 100}));
  EXPECT_EQ(customers[1]->GetPosition(), (TGamePoint{600, 100}));
  EXPECT_EQ(customers[2]->GetPosition(), (TGamePoint{525, 100}));
  EXPECT_EQ(customers[2]->GetHome(), (TGamePoint{525, 100}));
  EXPECT_EQ(customers[3]->GetPosition(), (TGamePoint{5, 5}));
  EXPECT_FALSE(customers[0]->IsVisible());
  // Removing keeps the order of the others; a customer listed twice goes entirely.
  line_->AddToSecondLine(customers[1]);
  line_->RemoveFromSecondLine(customers[1]);
  line_->LayoutSecondLine();
  ASSERT_EQ(line_->GetSecondLine().size(), 3u);
  EXPECT_EQ(customers[2]->GetPosition(), (TGamePoint{600, 100}));
  EXPECT_EQ(customers[3]->GetPosition(), (TGamePoint{525, 100}));
}

TEST_F(WaitingLineTest, TheLastCustomerSignShowsOnlyInStoryMode) {
  test_support::TempFolder user;
  SetUserFolder(user.Path().c_str());
  TPlatform::SetConfig("encryptionkey", kDefaultEncryptionKey);
  game_test::HostRecord record;
  CreateGameProfile(
      std::make_unique<game_test::RecordingProfileHost>(record, manager_.get(), script_->GetState()), nullptr);
  ASSERT_NE(GetGameProfile(), nullptr);

  EXPECT_EQ(line_->GetSign()->GetParent(), root_.get());
  Scheduled(3);
  Step(200, 200);
  EXPECT_FALSE(line_->GetSign()->IsVisible());  // someone is still to come
  Step(200, 3000);
  EXPECT_TRUE(line_->GetSign()->IsVisible());
  EXPECT_EQ(line_->GetSign()->GetPosition(), (TGamePoint{10, 82}));
  Scheduled(9);
  Step(200, 3200);
  EXPECT_FALSE(line_->GetSign()->IsVisible());

  GetGameProfile()->SetCurrentGameMode(1);
  Step(200, 9000);
  EXPECT_TRUE(line_->GetSchedule().empty());
  EXPECT_FALSE(line_->GetSign()->IsVisible());

  DeleteGameProfile();
  SetUserFolder("");
}

}  // namespace
}  // namespace customer_test
