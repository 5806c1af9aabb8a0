-- Checks of the game's tables, run by game_data_test.cpp in the game's script dialect after
-- data.lua and (for the level checks) one level script. Each check answers a list of
-- problems, one line each; an empty list means the data is sound.
--
-- The test hands in `Labels` (a set of the labels strings.xml defines) and `NamedLabels`, a
-- list that the checks append every label they see named, so that the test can report them.
-- The gym's kinds (their numbers, words, stations and request events) and the tuning keys
-- it reads come from the game's own table, `GymKinds` (tools/gamedata/game_kinds.h).

-- Where the code places objects: the grid of machines (x of column, y of row) and the
-- sizes of a machine's clickable area.
local kMachineX = { 60, 260, 460, 500 }
local kMachineY = { 270, 380, 490, 530 }
local kMachineWidth, kMachineHeight = 120, 110

local function Problems()
  local list = {}
  local add = function( text ) table.insert( list, text ) end
  return list, add
end

local function IsNumber( v ) return type( v ) == "number" end

local function NameLabel( label, where, add )
  table.insert( NamedLabels, label )
  if not Labels[label] then add( where .. ": label '" .. label .. "' is not in strings.xml" ) end
end

-- The least each tuning key may be: timers and the training factor must be positive (0
-- makes them fire every tick or stall a goal); points may not be negative. Points count at
-- least 1 and other keys at least 0 unless listed.
local kLeastTuning = {
  Scoring_TV = 0, Scoring_Chaining_Bonus = 0, Scoring_Favotie_Machine = 0,
  Kesh_Personal_Training_Modifier = 1, Sweating_Timer = 500,
  Tv_Disaster_Timer_Initial = 500, Tv_Disaster_Timer_After_5Sec = 500,
  Shower_Disaster_Timer_Initial = 500, Shower_Disaster_Timer_After_5Sec = 500,
  Other_Disaster_Timer_Initial = 500, Other_Disaster_Timer_After_5Sec = 500,
  Request_Timer_Delay = 500, Heart_Lost_On_Request_Delay = 1, Flee_In_Panic_Timer_Delay = 500,
  UpgradeCostModifier_Venue1 = 0.1, UpgradeCostModifier_Venue2 = 0.1, UpgradeCostModifier_Venue3 = 0.1,
  UpgradeCostModifier_Venue4 = 0.1, UpgradeCostModifier_Venue5 = 0.1,
}

local function LeastTuning( key )
  if kLeastTuning[key] then return kLeastTuning[key] end
  if string.find( key, "^Scoring_" ) then return 1 end
  return 0
end

function CheckTuning()
  local list, add = Problems()
  local tuning = KRBrellum_Setting and KRBrellum_Setting.Scoring_Define
  if type( tuning ) ~= "table" then
    add( "KRBrellum_Setting.Scoring_Define is missing" )
    return list
  end
  local read = {}
  for _, key in ipairs( GymKinds.tuningKeys ) do
    read[key] = true
    local v, least = tuning[key], LeastTuning( key )
    if not IsNumber( v ) then
      add( "tuning key " .. key .. " is missing" )
    elseif v < least then
      add( "tuning key " .. key .. " is " .. v .. ", below " .. least )
    end
  end
  for key in pairs( tuning ) do
    if not read[key] then add( "tuning key " .. key .. " is not one the game reads" ) end
  end
  for key in pairs( kLeastTuning ) do
    if not read[key] then add( "the checker bounds tuning key " .. key .. ", which the game does not read" ) end
  end
  return list
end

-- The kinds table's row of a definition number: the machine or station row whose range holds
-- it, and which of the two it is ("machine" or "station"); nil for a number no kind has.
function ObjectKind( id )
  for _, machine in ipairs( GymKinds.machines ) do
    if id >= machine.first and id <= machine.last then return machine, "machine" end
  end
  for _, station in ipairs( GymKinds.stations ) do
    if id >= station.first and id <= station.last then return station, "station" end
  end
  return nil
end

-- The machine goal that makes a customer rest rather than work (the mat).
local kRestGoal = 4
-- The most items a station without a layout of its own can show.
local kMostItemsWithoutPlaces = 6

-- The kinds table's row with this field's value, from one of its lists; nil for none.
local function RowWith( list, field, value )
  for _, row in ipairs( list ) do
    if row[field] == value then return row end
  end
  return nil
end

-- The definition a level name reads: a name ending in 0 reads the one ending in 1, and
-- one ending in 9 is stored as 1.
function DefinitionOf( name )
  local last = string.sub( name, -1 )
  if last == "0" or last == "9" then name = string.sub( name, 1, -2 ) .. "1" end
  return Machines[name], name
end

function CheckMachines()
  local list, add = Problems()
  if type( Machines ) ~= "table" then
    add( "Machines is missing" )
    return list
  end
  for name, def in pairs( Machines ) do
    local where = "Machines." .. name
    if not string.find( string.sub( name, -1 ), "%d" ) then add( where .. ": the name must end in its upgrade digit" ) end
    if type( def.sAssetPath ) ~= "string" or def.sAssetPath == "" then add( where .. ": no sAssetPath" ) end
    if not IsNumber( def.nID ) then
      add( where .. ": no nID" )
    else
      local kind, family = ObjectKind( def.nID )
      local isShower = string.find( name, "^shower" ) ~= nil
      if kind == nil and not isShower then add( where .. ": nID " .. def.nID .. " is no machine or station" ) end
      if family == "machine" and def.nWorkOutType ~= kind.goal then
        add( where .. ": nWorkOutType " .. tostring( def.nWorkOutType ) .. " does not fit nID " .. def.nID )
      end
      if family == "machine" and kind.goal ~= kRestGoal and not ( IsNumber( def.fModifierLvl ) and def.fModifierLvl > 0 ) then
        add( where .. ": a machine needs fModifierLvl > 0 or its goals never fill" )
      end
      if family == "station" then
        local most = kind.places or kMostItemsWithoutPlaces
        if not ( IsNumber( def.nNumberUnit ) and def.nNumberUnit >= 1 and def.nNumberUnit <= most ) then
          add( where .. ": nNumberUnit must be 1 to " .. most )
        end
      end
      if family == "station" and not kind.makesItems and not ( IsNumber( def.fModifierLvl ) and def.fModifierLvl >= 1 ) then
        add( where .. ": its items would give no energy (fModifierLvl)" )
      end
      if ( ( family == "station" and kind.makesItems ) or isShower )
         and not ( IsNumber( def.nTimeAction ) and def.nTimeAction > 0 ) then
        add( where .. ": needs nTimeAction > 0" )
      end
    end
  end
  return list
end

function CheckCustomers()
  local list, add = Problems()
  if type( Customers ) ~= "table" then
    add( "Customers is missing" )
    return list
  end
  for name, def in pairs( Customers ) do
    local where = "Customers." .. name
    -- The energy bar has frames 0 to 10.
    if not ( IsNumber( def.nMaxEnergy ) and def.nMaxEnergy >= 4 and def.nMaxEnergy <= 10 ) then
      add( where .. ": nMaxEnergy must be 4 to 10" )
    elseif not ( IsNumber( def.nStartingEnergy ) and def.nStartingEnergy >= 1 and def.nStartingEnergy <= def.nMaxEnergy ) then
      add( where .. ": nStartingEnergy must be 1 to nMaxEnergy" )
    end
    local goals = 0
    for i = 1, 3 do
      local g = def["nBrellumGoal" .. i]
      if g ~= 1 and g ~= 2 and g ~= -1 then add( where .. ": nBrellumGoal" .. i .. " must be 1, 2 or -1" ) end
      if g == 1 or g == 2 then goals = goals + 1 end
    end
    if goals == 0 then add( where .. ": has no goal" ) end
    if not ( IsNumber( def.fGoalFillRate ) and def.fGoalFillRate > 0 ) then add( where .. ": fGoalFillRate must be > 0" ) end
    if not ( IsNumber( def.fTimerDecayWaiting ) and def.fTimerDecayWaiting >= 500 ) then
      add( where .. ": fTimerDecayWaiting must be at least 500 ms" )
    end
    if not ( IsNumber( def.nPayment ) and def.nPayment > 0 ) then add( where .. ": nPayment must be > 0" ) end
    if not IsNumber( def.nID ) then add( where .. ": no nID" ) end
    if def.sArtName ~= nil and not ( type( def.sArtName ) == "string" and string.find( def.sArtName, "^%w+$" ) ) then
      add( where .. ": sArtName must be a type's name (letters and digits)" )
    end
  end
  return list
end

function CheckHeroines()
  local list, add = Problems()
  if type( Kesh ) ~= "table" then
    add( "Kesh is missing" )
    return list
  end
  for name, def in pairs( Kesh ) do
    if not ( IsNumber( def.nSpeed ) and def.nSpeed >= 50 ) then add( "Kesh." .. name .. ": nSpeed must be at least 50" ) end
  end
  return list
end

-- Words the tutorial's commands take, per parameter kind.
local kCustomerWords = { AuntEthel = 1, BodyBuilder = 1, Bookworm = 1, Bride = 1, BusinessWoman = 1, Celebrity = 1,
                         HungryManC = 1, HungryManS = 1, Jogger = 1, Senior = 1, TeenageBoy = 1, UncleErnie = 1,
                         YoungLady = 1 }
-- Besides the items, a customer may ask for these.
local kOtherRequestWords = { Shower = 1, TV = 1 }
local kPlacements = { Right = 1, Left = 1, BottomRight = 1, BottomLeft = 1 }

-- Per command, what its two parameters must be: "customer", "machine", "station", "item",
-- "request", "number", "flag" (true or false), "shower" (1 to 3), "disaster", or nil.
local kCommands = {
  Overview = { "customer" }, GoMachine = { "customer", "machine" }, ShowMachine = { "machine" },
  CardioPause = { "customer", "number" }, ClickStation = { "station" }, ClickCustomer = { "customer" },
  ClickMachine = { "machine" }, PauseShowing = { "number", "flag" }, ClickObject = { "item" },
  PickFloorItem = { "item" }, GoShower = { "machine" }, ReadyToPay = { "customer" }, IsLevelDirty = {},
  RequestStop = { "customer", "request" }, IsSweat = { "customer", "flag" }, IsDisaster = { "disaster", "flag" },
  ClickShower = { "flag", "shower" }, ShowStation = { "station", "flag" }, OverviewMachine = { "machine", "flag" },
  ClickDisaster = { "disaster" }, ClickTV = {}, PickInStation = { "station" }, RepairShower = {},
  ShinyToolBox = { "flag" }, UnShinyToolBox = {},
}

-- The name of the objects a machine or station word of the tutorial stands for; nil for none.
local function ObjectNameOfWord( list, word )
  local row = RowWith( list, "word", word )
  return row and row.name
end

local function ParameterProblem( kind, word )
  if kind == "customer" and not kCustomerWords[word] then return "is no customer type" end
  if kind == "machine" and not RowWith( GymKinds.machines, "word", word ) then return "is no machine kind" end
  if kind == "station" and not RowWith( GymKinds.stations, "word", word ) then return "is no station kind" end
  if kind == "item" and not RowWith( GymKinds.items, "word", word ) then return "is no item" end
  if kind == "request" and not ( kOtherRequestWords[word] or RowWith( GymKinds.items, "word", word ) ) then
    return "is no request kind"
  end
  if kind == "number" and not string.find( word, "^%d+$" ) then return "is no whole number" end
  if kind == "flag" and word ~= "true" and word ~= "false" then return "is neither true nor false" end
  if kind == "shower" and word ~= "1" and word ~= "2" and word ~= "3" then return "is no shower number" end
  if kind == "disaster" and word ~= "Shower" then return "is no disaster this game has" end
  return nil
end

-- The tutorial of one level: counts that match, commands and words the game knows, texts
-- that exist, and (given the level) objects the steps can find.
function CheckTutorial( venue, level, levelTable )
  local list, add = Problems()
  local venueTable = tutorial and tutorial["Venue" .. venue]
  local t = venueTable and venueTable["Level" .. level]
  if t == nil then return list end
  local where = "tutorial.Venue" .. venue .. ".Level" .. level
  local present = {}
  if levelTable then
    for _, entry in pairs( levelTable.WOMachines.Objects ) do
      present[string.sub( entry.sName, 1, -2 )] = true
    end
    for _, entry in pairs( levelTable.CustomerEntry.Objects ) do
      present[entry.sName] = true
    end
  end
  if not IsNumber( t.nbCommand ) or t.nbCommand < 1 then add( where .. ": nbCommand must be at least 1" ) end
  for i = 1, ( t.nbCommand or 0 ) do
    local step = t["tutorial" .. i]
    local at = where .. ".tutorial" .. i
    if type( step ) ~= "table" then
      add( at .. " is missing" )
    else
      if not kPlacements[step.position] then add( at .. ": position '" .. tostring( step.position ) .. "' is no placement" ) end
      NameLabel( "tutorial_" .. tostring( step.tutorialNumber ), at, add )
      local n = 0
      while step["instruction" .. ( n + 1 )] do n = n + 1 end
      if step.nbInstructions ~= n then add( at .. ": nbInstructions is " .. tostring( step.nbInstructions ) .. " for " .. n .. " instructions" ) end
      for k = 1, n do
        local instruction = step["instruction" .. k]
        local spec = kCommands[instruction.command]
        if spec == nil then
          add( at .. ": '" .. tostring( instruction.command ) .. "' is no command" )
        else
          for p = 1, 2 do
            local word = instruction["param" .. p] or ""
            local problem = spec[p] and ParameterProblem( spec[p], word )
            if problem then add( at .. ": " .. instruction.command .. " param" .. p .. " '" .. word .. "' " .. problem ) end
            if levelTable and spec[p] == "customer" and not present[word] then
              add( at .. ": no " .. word .. " comes to this level" )
            end
            if levelTable and spec[p] == "machine" and not present[ObjectNameOfWord( GymKinds.machines, word ) or ""] then
              add( at .. ": this level has no " .. word )
            end
            if levelTable and spec[p] == "station" and not present[ObjectNameOfWord( GymKinds.stations, word ) or ""] then
              add( at .. ": this level has no " .. word )
            end
          end
        end
      end
    end
  end
  return list
end

local function CheckPlacement( objects, add )
  local machines, stationRows, showers = {}, {}, 0
  for i, entry in ipairs( objects ) do
    local where = "WOMachines entry " .. i .. " (" .. tostring( entry.sName ) .. ")"
    local def, definitionName = DefinitionOf( entry.sName or "" )
    if def == nil then
      add( where .. ": '" .. tostring( definitionName ) .. "' is not in Machines" )
    else
      local _, family = ObjectKind( def.nID or -1 )
      local isStation = family == "station"
      local isShower = string.find( definitionName, "^shower" ) ~= nil
      if entry.nColumn == 5 then
        if not isShower then add( where .. ": only a shower goes in column 5" ) end
        showers = showers + 1
      elseif entry.nColumn == 4 then
        if not isStation then add( where .. ": only a station goes in column 4" ) end
        if not ( entry.nRow >= 0 and entry.nRow <= 3 ) then add( where .. ": a station row is 0 to 3" )
        elseif stationRows[entry.nRow] then add( where .. ": two stations in row " .. entry.nRow )
        else stationRows[entry.nRow] = true end
      else
        if isStation or isShower then add( where .. ": a station or shower is placed as a machine" ) end
        if not ( entry.nColumn >= 0 and entry.nColumn <= 3 and entry.nRow >= 0 and entry.nRow <= 3 ) then
          add( where .. ": cell " .. tostring( entry.nColumn ) .. "," .. tostring( entry.nRow ) .. " is off the grid" )
        else
          local x, y = kMachineX[entry.nColumn + 1], kMachineY[entry.nRow + 1]
          for _, other in pairs( machines ) do
            if math.abs( other.x - x ) < kMachineWidth and math.abs( other.y - y ) < kMachineHeight then
              add( where .. ": overlaps " .. other.name .. " at cell " .. other.column .. "," .. other.row )
            end
          end
          table.insert( machines, { x = x, y = y, name = entry.sName, column = entry.nColumn, row = entry.nRow } )
        end
      end
    end
  end
  if table.getn( machines ) == 0 then add( "the level has no machine" ) end
  if showers == 0 then add( "the level has no shower, so no customer can finish" ) end
  if showers > 3 then add( "the gym has room for three showers" ) end
end

-- The events of a customer entry that are no item's request: sweating (which an item that
-- dries ends) and the television.
local kSweatEvent, kTvEvent = "sSweatEvent", "sTvEvent"

-- What each event of a customer entry needs the gym to have: the station of the item asked for
-- (nil for an item no station gives), by event key.
local function EventStations()
  local stations = {}
  for _, item in ipairs( GymKinds.items ) do
    if item.requestEvent then stations[item.requestEvent] = { item = item, station = item.station } end
    if item.use == "dry" and item.station then stations[kSweatEvent] = { station = item.station } end
  end
  return stations
end

local function CheckEvent( text, where, add )
  if text == "" then return 0 end
  local count = 0
  for number, comma in string.gfind( text, "(%d+)(,?)" ) do
    if comma ~= "," then add( where .. ": '" .. text .. "' needs a comma after each number" ) end
    count = count + 1
  end
  if count == 0 or count > 3 or string.find( text, "[^%d,]" ) then
    add( where .. ": '" .. text .. "' is not up to three numbers each followed by a comma" )
  end
  return count
end

-- An event's threshold is a total of the customer's workout progress, 17 for each full goal.
-- She asks (and sweats) only while she works out, and she stops once every goal is full: a
-- threshold at or past her whole workout never comes.
local kFullGoal = 17

local function WholeWorkout( def )
  local goals = 0
  for i = 1, 3 do
    local g = def["nBrellumGoal" .. i]
    if g == 1 or g == 2 then goals = goals + 1 end
  end
  return goals * kFullGoal
end

local function CheckThresholds( text, key, typeName, def, where, add )
  local whole = WholeWorkout( def )
  for number in string.gfind( text, "(%d+)" ) do
    if tonumber( number ) >= whole then
      add( where .. ": " .. key .. " " .. number .. " never comes: the whole workout of a " .. typeName .. " is "
           .. whole .. " (17 a goal), and nobody asks once it is done" )
    end
  end
end

local function CheckCustomerEntries( level, isEndless, add )
  local entries = level.CustomerEntry and level.CustomerEntry.Objects
  if type( entries ) ~= "table" or table.getn( entries ) == 0 then
    add( "the level has no customer entries" )
    return
  end
  local stations = {}
  for _, entry in pairs( level.WOMachines.Objects ) do
    local def = DefinitionOf( entry.sName or "" )
    local kind = def and ObjectKind( def.nID or -1 )
    if kind then stations[kind.name] = true end
  end
  local eventStations = EventStations()
  local lastDelay = -1
  for i, entry in ipairs( entries ) do
    local where = "customer " .. i .. " (" .. tostring( entry.sName ) .. ")"
    local def = Customers[entry.sName or ""]
    if def == nil then add( where .. ": no such type in Customers" ) end
    if not ( IsNumber( entry.nDelaySecond ) and entry.nDelaySecond >= 0 ) then add( where .. ": nDelaySecond must be >= 0" ) end
    if not isEndless and IsNumber( entry.nDelaySecond ) then
      if entry.nDelaySecond < lastDelay then add( where .. ": arrives before the customer listed above it" ) end
      lastDelay = entry.nDelaySecond
    end
    if ( entry[kTvEvent] or "" ) ~= "" then add( where .. ": this gym has no television" ) end
    for key, value in pairs( entry ) do
      local need = eventStations[key]
      if type( key ) == "string" and string.find( key, "^s%u%w*Event$" ) and not need and key ~= kTvEvent then
        add( where .. ": " .. key .. " is no event the game reads" )
      elseif need and type( value ) ~= "string" then
        add( where .. ": " .. key .. " must be a text" )
      elseif need and need.station == nil and value ~= "" then
        -- An item no station gives (the toolbox) is the level's to bring; no level does.
        if need.item.breaksMachine then
          add( where .. ": a broken machine cannot be mended without a " .. string.lower( need.item.word ) )
        else
          add( where .. ": " .. key .. " asks for a " .. need.item.name .. ", which no station gives" )
        end
      elseif need and CheckEvent( value, where .. " " .. key, add ) > 0 and not stations[need.station] then
        add( where .. ": " .. key .. " needs a " .. need.station .. " in the level" )
      end
      if need and def and type( value ) == "string" then
        CheckThresholds( value, key, entry.sName, def, where, add )
      end
    end
    if ( entry[kSweatEvent] or "" ) ~= "" and def and def.nSweaty ~= 1 then add( where .. ": sweats, but its type never does" ) end
    if not ( entry.nColorMatchColor >= 0 and entry.nColorMatchColor <= 5 ) then add( where .. ": colour must be 0 to 5" ) end
  end
end

-- One level script's "Level" table and screen. `venue` and `level` name the story level;
-- level 0 is the endless level of the venue.
function CheckLevel( venue, level )
  local list, add = Problems()
  local L = Level
  if type( L ) ~= "table" then
    add( "the script defines no Level table" )
    return list
  end
  local isEndless = level == 0
  local score = L.LevelScore or {}
  if not ( IsNumber( score.nScorePass ) and score.nScorePass > 0 ) then add( "nScorePass must be > 0" ) end
  if not isEndless and not ( IsNumber( score.nScoreExpert ) and IsNumber( score.nScorePass )
                             and score.nScoreExpert > score.nScorePass ) then
    add( "nScoreExpert must be above nScorePass" )
  end
  -- The board and the level dialog show a goal rounded down to whole hundreds, and the level
  -- is graded against what they show: any other goal is not the one the player reads.
  for _, key in ipairs( { "nScorePass", "nScoreExpert" } ) do
    local goal = score[key]
    if IsNumber( goal ) and goal > 0 and math.mod( goal, 100 ) ~= 0 then
      add( key .. " must be whole hundreds (the player is shown " .. goal - math.mod( goal, 100 ) .. ")" )
    end
  end
  if type( L.WOMachines ) ~= "table" or type( L.WOMachines.Objects ) ~= "table" then
    add( "WOMachines.Objects is missing" )
    return list
  end
  CheckPlacement( L.WOMachines.Objects, add )
  local shower = L.Disasters and L.Disasters.Objects and L.Disasters.Objects.Shower
  if type( shower ) ~= "string" then
    add( "Disasters.Objects.Shower must be a text (\"\" for none)" )
  elseif shower ~= "" and not string.find( shower, "^%d+,0?%.%d+,$" ) then
    add( "the shower schedule '" .. shower .. "' is not 'seconds,chance,'" )
  end
  local heroines = 0
  for _, name in pairs( ( L.Kesh and L.Kesh.Objects ) or {} ) do
    heroines = heroines + 1
    if not ( Kesh and Kesh[name] ) then add( "heroine '" .. tostring( name ) .. "' is not in Kesh" ) end
  end
  if heroines == 0 then add( "the level names no heroine" ) end
  CheckCustomerEntries( L, isEndless, add )

  if isEndless then
    local e = L.EndlessSettings or {}
    if not ( IsNumber( e.nCreationTimeMlls ) and e.nCreationTimeMlls >= 10000 ) then add( "nCreationTimeMlls must be at least 10000" ) end
    if not ( IsNumber( e.nDecrementMlls ) and e.nDecrementMlls >= 0 ) then add( "nDecrementMlls must be >= 0" ) end
    if not ( IsNumber( e.nMinGuestCount ) and e.nMinGuestCount >= 1 ) then add( "nMinGuestCount must be at least 1" ) end
    if not ( IsNumber( e.nMaxGuestCount ) and IsNumber( e.nMinGuestCount ) and e.nMaxGuestCount >= e.nMinGuestCount ) then
      add( "nMaxGuestCount must be at least nMinGuestCount" )
    end
    if not ( IsNumber( e.fScorePercentage ) and e.fScorePercentage >= 1.5 ) then add( "fScorePercentage must be at least 1.5" ) end
    if not ( IsNumber( e.fScorePercentageDecrement ) and e.fScorePercentageDecrement >= 0 ) then
      add( "fScorePercentageDecrement must be >= 0" )
    end
    local templates = {}
    for _, entry in pairs( L.CustomerEntry.Objects ) do templates[entry.sName] = true end
    local anyShare = false
    for name, share in pairs( ( L.CustomerAlloc and L.CustomerAlloc.Objects ) or {} ) do
      if not Customers[name] then add( "CustomerAlloc names '" .. name .. "', not in Customers" ) end
      if not templates[name] then add( "CustomerAlloc names '" .. name .. "' but no CustomerEntry has it" ) end
      if IsNumber( share ) and share * 100 >= 1 then anyShare = true end
    end
    if not anyShare then add( "CustomerAlloc gives no type a share of at least 0.01" ) end
    NameLabel( "arcadeNoteText" .. venue, "endless level", add )
    NameLabel( "arcadeLoseText" .. venue, "endless level", add )
  else
    local suffix = venue .. "." .. level
    NameLabel( "introText" .. suffix, "level " .. suffix, add )
    NameLabel( "winText" .. suffix, "level " .. suffix, add )
    NameLabel( "loseText" .. suffix, "level " .. suffix, add )
    local t = CheckTutorial( venue, level, L )
    for _, line in ipairs( t ) do add( line ) end
    local overview = IntroAnimOverview and IntroAnimOverview["Venue" .. venue]
    overview = overview and overview["Level" .. level]
    if overview then NameLabel( overview.TittleLabel or "", "intro of level " .. suffix, add ) end
  end

  -- The screen the script built.
  local screen = gScreen
  if type( screen ) ~= "table" then
    add( "the script builds no screen" )
    return list
  end
  if screen.name ~= "LevelDialogGenerator" then add( "the screen is not named LevelDialogGenerator" ) end
  local game = nil
  for _, child in pairs( screen ) do
    if type( child ) == "table" and child.windowType == "GameWindow" then game = child end
    if type( child ) == "table" and child.label then NameLabel( child.label, "level screen", add ) end
  end
  if not game then
    add( "the screen has no GameWindow" )
  elseif not ( game.name == "GameWindow" and game.x == 0 and game.y == 0 and game.w == 800 and game.h == 600 ) then
    add( "the GameWindow must be named GameWindow at 0,0,800,600" )
  end
  return list
end
