#include "game/gym/model/object_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every definition number belongs to at most one machine or station kind: a number claimed
// twice would make one kind's objects behave as the other's.
TEST(ObjectKindsTest, DefinitionNumbersBelongToOneKindAtMost) {
  for (int number = -1; number <= 60; ++number) {
    const bool machine = MachineKindOfNumber(number) != nullptr;
    const bool station = StationKindOfNumber(number) != nullptr;
    EXPECT_FALSE(machine && station) << number;
  }
}

// A station hands out an item that has art to show, and each station kind is listed once,
// under the number range it answers for.
TEST(ObjectKindsTest, EveryStationGivesAnItemWithArt) {
  std::set<int> tags;
  for (StationKind kind : {kStationWater, kStationTowel, kStationJuice, kStationSnack}) {
    const TStationKindInfo* station = StationKindInfo(kind);
    ASSERT_NE(station, nullptr) << kind;
    EXPECT_EQ(StationKindOfNumber(station->firstNumber), station) << kind;
    EXPECT_EQ(StationKindOfNumber(station->lastNumber), station) << kind;
    const TItemKindInfo* item = ItemKindInfo(station->item);
    ASSERT_NE(item, nullptr) << kind;
    EXPECT_NE(item->art, nullptr) << kind;
    EXPECT_TRUE(tags.insert(station->objectTag).second) << "tag shared by station kind " << kind;
    // Recycling needs all three of its values, or none.
    EXPECT_EQ(station->recyclePoints != nullptr, station->recycleLabel != nullptr) << kind;
  }
  EXPECT_EQ(StationKindInfo(kStationNone), nullptr);
}

TEST(ObjectKindsTest, UnknownKindsHaveNoEntry) {
  const int unknown[] = {kItemNone, 5, 7, -1};
  for (int kind : unknown) EXPECT_EQ(ItemKindInfo(kind), nullptr) << kind;
  EXPECT_EQ(MachineKindOfNumber(40), nullptr);  // a shower
  EXPECT_EQ(StationKindOfNumber(36), nullptr);
}

}  // namespace
