#include "tools/gamedata/level_summary.h"

namespace {

// LevelLine: one line for the level in `Level`, as a list of one string. A careful player: every
// customer served on each machine it needs, a water and each request answered, paid at four
// stars of five, the machines cleaned after it.
constexpr const char* kSummary = R"lua(
function StationNamed( name )
  for _, station in ipairs( GymKinds.stations ) do
    if station.name == name then return station end
  end
  return nil
end

-- Each station kind's letter in the "stat" column: the first letter of its name that no
-- kind before it took (snack "s", then shake "h"), or a digit when every one is taken, so
-- that no two kinds share one.
function StationLetters()
  local letters, taken = {}, {}
  for _, station in ipairs( GymKinds.stations ) do
    local letter
    local candidates = station.name .. "123456789"
    for i = 1, string.len( candidates ) do
      local c = string.sub( candidates, i, i )
      if string.find( c, "[%a%d]" ) and not taken[c] then letter = c break end
    end
    letter = letter or "?"
    taken[letter] = true
    letters[station.name] = letter
  end
  return letters
end

-- The letter of a level's station entry, by the kind its definition's number makes ("?" for
-- a name no definition or kind has).
function StationLetterOf( entryName, letters )
  local def = Machines[entryName or ""]
  for _, station in ipairs( GymKinds.stations ) do
    if def and def.nID and def.nID >= station.first and def.nID <= station.last then return letters[station.name] end
  end
  return "?"
end

-- The key under the table: each station by its letter.
function StationKey()
  local key = "stations:"
  local letters = StationLetters()
  for i, station in ipairs( GymKinds.stations ) do
    if i > 1 then key = key .. "," end
    key = key .. " " .. letters[station.name] .. " " .. string.gsub( station.name, "station$", "" )
  end
  return { key .. "; guess: what a careful player earns" }
end

function LevelLine( level )
  local tuning = KRBrellum_Setting.Scoring_Define
  local L = Level
  local machines, stations, showers = 0, "", 0
  local letters = StationLetters()
  for _, entry in ipairs( L.WOMachines.Objects ) do
    if entry.nColumn == 5 then showers = showers + 1
    elseif entry.nColumn == 4 then stations = stations .. StationLetterOf( entry.sName, letters )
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
  local name = LevelName or ( "1." .. level )
  if level == 0 then name = LevelName or "endless" end
  local shower = L.Disasters.Objects.Shower
  if shower == "" then shower = "-" end
  return { string.format( "%-8s %6d %6d %6d %5.2f %5.2f %3d %-4s %2d %-9s %3d %3d %s", name, pass, expert,
                          estimate, pass / estimate, expert / estimate, machines, stations, showers, shower,
                          count, requests, types ) }
end
)lua";

}  // namespace

const char* LevelSummaryScript() { return kSummary; }
