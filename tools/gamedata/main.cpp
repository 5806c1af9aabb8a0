// level-table [ASSETS] [VENUE]: one line per level of a venue (default: assets/ here, venue 1):
// its goals, its gym and its customers, and what a careful player might earn there, to
// compare the goals with. The estimate is a yardstick for tuning, not a promise: the bot's
// played scores decide.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/gamedata/game_data_scripts.h"

namespace {

// One line for the level in `Level`, as a list of one string. A careful player: every
// customer served on each machine it needs, a water and each request answered, paid at four
// stars of five, the machines cleaned after it.
constexpr const char* kSummary = R"lua(
function StationNamed( name )
  for _, station in ipairs( GymKinds.stations ) do
    if station.name == name then return station end
  end
  return nil
end

-- The key under the table: each station by the letter it has in the "stat" column.
function StationKey()
  local key = "stations:"
  for i, station in ipairs( GymKinds.stations ) do
    if i > 1 then key = key .. "," end
    key = key .. " " .. string.sub( station.name, 1, 1 ) .. " " .. string.gsub( station.name, "station$", "" )
  end
  return { key .. "; guess: what a careful player earns" }
end

function LevelLine( level )
  local tuning = KRBrellum_Setting.Scoring_Define
  local L = Level
  local machines, stations, showers = 0, "", 0
  for _, entry in ipairs( L.WOMachines.Objects ) do
    if entry.nColumn == 5 then showers = showers + 1
    elseif entry.nColumn == 4 then stations = stations .. string.sub( entry.sName, 1, 1 )
    else machines = machines + 1 end
  end
  local count, kinds, estimate, requests = 0, {}, 0, 0
  for _, entry in ipairs( L.CustomerEntry.Objects ) do
    count = count + 1
    kinds[entry.sName] = ( kinds[entry.sName] or 0 ) + 1
    local def = Customers[entry.sName]
    local goals = 0
    for i = 1, 3 do
      if def["nBrellumGoal" .. i] ~= -1 then goals = goals + 1 end
    end
    local value = def.nPayment * 0.8 + goals * ( tuning.Scoring_Seating + tuning.Scoring_Clean_Manchine )
                  + tuning.Scoring_Shower + tuning.Scoring_Water + tuning.Scoring_Recycle_Bottle
    -- Each request a station answers: the item's points and the recycling of the used one.
    for _, item in ipairs( GymKinds.items ) do
      local station = item.station and StationNamed( item.station )
      if station and ( entry[item.requestEvent or ""] or "" ) ~= "" then
        value = value + ( tuning[item.pointsKey or ""] or 0 ) + ( tuning[station.recycleKey or ""] or 0 )
        requests = requests + 1
      end
    end
    -- Sweat is dried with a towel, which goes back to its shelf.
    if ( entry.sSweatEvent or "" ) ~= "" then value = value + tuning.Scoring_Recycle_Towel requests = requests + 1 end
    estimate = estimate + value
  end
  local types = ""
  for name, n in pairs( kinds ) do types = types .. " " .. n .. " " .. name end
  local pass, expert = L.LevelScore.nScorePass, L.LevelScore.nScoreExpert
  local name = "1." .. level
  if level == 0 then name = "endless" end
  local shower = L.Disasters.Objects.Shower
  if shower == "" then shower = "-" end
  return { string.format( "%-8s %6d %6d %6d %5.2f %5.2f %3d %-4s %2d %-9s %3d %3d %s", name, pass, expert,
                          estimate, pass / estimate, expert / estimate, machines, stations, showers, shower,
                          count, requests, types ) }
end
)lua";

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
  const int venue = argc > 2 ? std::atoi(argv[2]) : 1;
  std::printf("%-8s %6s %6s %6s %5s %5s %3s %-4s %2s %-9s %3s %3s %s\n", "level", "pass", "expert", "guess", "p/g",
              "e/g", "mac", "stat", "sh", "disaster", "cus", "req", "customers");
  int failures = 0;
  for (int level = 1; level <= 11; ++level) {
    // The endless level comes last.
    const int number = level == 11 ? 0 : level;
    GameDataScripts scripts(assets);
    std::string error = scripts.RunAsset("scripts/data.lua");
    if (error.empty()) error = scripts.Run(kSummary, "=summary");
    if (error.empty()) error = scripts.RunAsset(GameDataScripts::LevelScript(venue, number));
    if (!error.empty()) {
      std::printf("%s: %s\n", GameDataScripts::LevelScript(venue, number).c_str(), error.c_str());
      ++failures;
      continue;
    }
    for (const std::string& line : scripts.Call("LevelLine", {static_cast<double>(number)}))
      std::printf("%s\n", line.c_str());
  }
  GameDataScripts scripts(assets);
  scripts.Run(kSummary, "=summary");
  for (const std::string& line : scripts.Call("StationKey")) std::printf("%s\n", line.c_str());
  return failures == 0 ? 0 : 1;
}
