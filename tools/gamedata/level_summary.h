#pragma once
// The script behind level-table: after data.lua and one level script, LevelLine( level )
// answers the level's line of the table (level 0: the endless level; the global LevelName,
// when set, names it) and StationKey() the key of station letters printed under it.

// The script's source text, to run in a GameDataScripts.
const char* LevelSummaryScript();
