#include "core/online/hiscore_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

HiscoreRow Row(const char* name, int score, const char* guid = "") {
  HiscoreRow row;
  row.name = name;
  row.score = score;
  row.guid = guid;
  return row;
}

std::vector<int> Ranks(const HiscoreTable& table) {
  std::vector<int> ranks;
  for (const HiscoreRow& row : table.rows) ranks.push_back(row.rank);
  return ranks;
}

std::vector<std::string> Names(const HiscoreTable& table) {
  std::vector<std::string> names;
  for (const HiscoreRow& row : table.rows) names.push_back(row.name);
  return names;
}

TEST(HiscoreTable, EqualScoresShareARankAndANewEqualScoreGoesAfterThem) {
  HiscoreTable table;
  InsertHiscoreRow(table, Row("ann", 100), false);
  InsertHiscoreRow(table, Row("bob", 100), false);
  InsertHiscoreRow(table, Row("cid", 90), false);
  EXPECT_EQ(Ranks(table), (std::vector<int>{1, 1, 3}));
  InsertHiscoreRow(table, Row("dan", 100), false);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"ann", "bob", "dan", "cid"}));
  EXPECT_EQ(Ranks(table), (std::vector<int>{1, 1, 1, 4}));
}

TEST(HiscoreTable, OneRowPerUserKeepsTheBestAndTheGuidOfTheRowItReplaces) {
  HiscoreTable table;
  InsertHiscoreRow(table, Row("ann", 80, "g-old"), true);
  InsertHiscoreRow(table, Row("bob", 85, "g-bob"), true);
  table.rows[1].sent = true;  // ann's row, now second

  EXPECT_FALSE(InsertHiscoreRow(table, Row("ann", 50, "g-low"), true));
  EXPECT_FALSE(InsertHiscoreRow(table, Row("ann", 80, "g-same"), true));
  ASSERT_EQ(table.rows.size(), 2u);

  EXPECT_TRUE(InsertHiscoreRow(table, Row("ann", 90, "g-new"), true));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].name, "ann");
  EXPECT_EQ(table.rows[0].guid, "g-old");
  EXPECT_FALSE(table.rows[0].sent);
  EXPECT_EQ(Ranks(table), (std::vector<int>{1, 2}));

  // Without the rule, a player may hold many rows.
  EXPECT_TRUE(InsertHiscoreRow(table, Row("ann", 10, "g-more"), false));
  EXPECT_EQ(table.rows.size(), 3u);
}

TEST(HiscoreTable, AFullTableIgnoresALowScoreAndDropsItsLastRowForAHigherOne) {
  HiscoreTable table;
  for (int i = 0; i < kHiscoreMaxRows; ++i)
    InsertHiscoreRow(table, Row(i == kHiscoreMaxRows - 1 ? "last" : "p", 10 + (kHiscoreMaxRows - 1 - i)), false);
  ASSERT_EQ(table.rows.size(), size_t(kHiscoreMaxRows));
  ASSERT_EQ(table.rows.back().score, 10);

  EXPECT_FALSE(InsertHiscoreRow(table, Row("low", 5), false));
  EXPECT_FALSE(InsertHiscoreRow(table, Row("tie", 10), false));
  EXPECT_EQ(table.rows.back().name, "last");

  EXPECT_TRUE(InsertHiscoreRow(table, Row("new", 20), false));
  EXPECT_EQ(table.rows.size(), size_t(kHiscoreMaxRows));
  EXPECT_EQ(table.rows.back().score, 11);
  const std::vector<std::string> names = Names(table);
  EXPECT_EQ(std::count(names.begin(), names.end(), "new"), 1);
}

}  // namespace
