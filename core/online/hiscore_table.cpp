#include "core/online/hiscore_table.h"

bool InsertHiscoreRow(HiscoreTable& table, HiscoreRow row, bool oneRowPerUser) {
  std::vector<HiscoreRow>& rows = table.rows;
  if (oneRowPerUser) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].name != row.name) continue;
      if (rows[i].score >= row.score) return false;
      // The better score takes the old one's place in the player's history.
      row.guid = rows[i].guid;
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  size_t position = 0;
  while (position < rows.size() && rows[position].score >= row.score) ++position;
  if (position >= static_cast<size_t>(kHiscoreMaxRows)) return false;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
  if (rows.size() > static_cast<size_t>(kHiscoreMaxRows)) rows.resize(kHiscoreMaxRows);
  RankHiscoreRows(rows);
  return true;
}

void RankHiscoreRows(std::vector<HiscoreRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows are best first, so the rows with a higher score are exactly those before the
    // first row of an equal score.
    if (i > 0 && rows[i].score == rows[i - 1].score)
      rows[i].rank = rows[i - 1].rank;
    else
      rows[i].rank = static_cast<int>(i) + 1;
  }
}
