#pragma once
// Placing a new score in a local table: best score first, equal scores in the order they
// came, at most kHiscoreMaxRows rows, ranks shared by equal scores.

#include <string>
#include <vector>

#include "core/online/hiscore_records.h"

// Puts `row` into `table` (row.name is the player). With `oneRowPerUser`, a player's
// earlier row is replaced only by a higher score, and the new row keeps that row's guid.
// False when the row was not inserted (a lower score of the same player, or a full table
// the score does not get into).
bool InsertHiscoreRow(HiscoreTable& table, HiscoreRow row, bool oneRowPerUser);

// A row's rank is one more than the number of rows with a higher score: 100, 100, 90
// rank 1, 1, 3. The rows must be ordered best first.
void RankHiscoreRows(std::vector<HiscoreRow>& rows);
