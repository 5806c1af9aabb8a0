// The clickable-object interface: slots an object does not override take nothing and keep
// no reference to what is carried; lists are offered an event up to the first taker, moves
// reach every object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sprite/clickable_object.h"

namespace {

// What the player carries belongs to the level; a stand-in gives the pointer a body.
struct CarriedFigure {};
using TClickableObject = TClickableObjectOf<CarriedFigure>;
using TCustomerPtr = TClickableObject::CarriedPtr;

// Takes presses and moves inside its square, notes what it was offered.
class SquareObject : public TClickableObject {
 public:
  SquareObject(int left, int top, std::vector<std::string>* log, std::string name)
      : left_(left), top_(top), log_(log), name_(std::move(name)) {}
  bool OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) override {
    log_->push_back(name_ + (carried ? " down+" : " down"));
    return Inside(point);
  }
  bool OnMouseMove(const TGamePoint& point) override {
    log_->push_back(name_ + " move");
    return Inside(point);
  }

 private:
  bool Inside(const TGamePoint& p) const { return p.x >= left_ && p.x < left_ + 10 && p.y >= top_ && p.y < top_ + 10; }
  int left_, top_;
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(ClickableObject, SlotsNotOverriddenTakeNothingAndKeepNoCustomer) {
  TClickableObject plain;
  auto customer = std::make_shared<CarriedFigure>();
  const TGamePoint point{5, 5};
  EXPECT_FALSE(plain.OnMouseDownCarrying(point, customer));
  EXPECT_FALSE(plain.OnMouseDownSpare(point, customer));
  EXPECT_FALSE(plain.OnMouseDown(point));
  EXPECT_FALSE(plain.OnMouseUpCarrying(point, customer));
  EXPECT_FALSE(plain.OnMouseUpSpare(point, customer));
  EXPECT_FALSE(plain.OnMouseUp(point));
  EXPECT_FALSE(plain.OnMouseMoveCarrying(point, customer));
  EXPECT_FALSE(plain.OnMouseMoveSpare(point, customer));
  EXPECT_FALSE(plain.OnMouseMove(point));
  EXPECT_EQ(customer.use_count(), 1);
}

TEST(ClickableObject, APressEndsAtTheFirstTakerAndMovesReachEveryObject) {
  std::vector<std::string> log;
  // Two overlapping machines and one apart.
  std::vector<std::shared_ptr<SquareObject>> machines{std::make_shared<SquareObject>(0, 0, &log, "a"),
                                                      std::make_shared<SquareObject>(5, 5, &log, "b"),
                                                      std::make_shared<SquareObject>(50, 50, &log, "c")};
  const TGamePoint overlap{7, 7};
  auto taker = OfferUntilTaken(machines, [&](const auto& m) { return m->OnMouseDownCarrying(overlap, nullptr); });
  ASSERT_NE(taker, nullptr);
  EXPECT_EQ(taker->get(), machines[0].get());
  EXPECT_EQ(log, (std::vector<std::string>{"a down"}));

  log.clear();
  const TGamePoint nowhere{30, 30};
  auto customer = std::make_shared<CarriedFigure>();
  EXPECT_EQ(OfferUntilTaken(machines, [&](const auto& m) { return m->OnMouseDownCarrying(nowhere, customer); }),
            nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a down+", "b down+", "c down+"}));
  EXPECT_EQ(customer.use_count(), 1);

  log.clear();
  EXPECT_EQ(OfferToAll(machines, [&](const auto& m) { return m->OnMouseMove(overlap); }), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a move", "b move", "c move"}));
}

}  // namespace
