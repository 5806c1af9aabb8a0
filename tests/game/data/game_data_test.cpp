// The game's authored data as the game reads it: data.lua's tables, every level script, the
// tutorials, the effect scripts and the string table. The scripts run in the game's own
// script language with stand-ins for the window functions (tools/gamedata), and
// check_game_data.lua (beside this file) checks the tables for the keys and ranges the
// game's code relies on.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/io/string_table.h"
#include "core/lua/lua.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/req_bubble.h"
#include "game/profile/story_progress.h"
#include "tests/support/temp_folder.h"
#include "tools/gamedata/game_data_scripts.h"
#include "tools/gamedata/story_days.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProject = FH_PROJECT_DIR;
const fs::path kAssets = kProject / "assets";
const fs::path kChecker = fs::path(FH_TEST_DATA_DIR) / "check_game_data.lua";

// The labels strings.xml defines.
std::set<std::string> DefinedLabels() {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  static const std::regex row(R"re(<Row><Cell><Data ss:Type="String">([^<]*)</Data>)re");
  std::set<std::string> labels;
  for (std::sregex_iterator it(xml.begin(), xml.end(), row), end; it != end; ++it) labels.insert((*it)[1]);
  return labels;
}

// The data scripts with the checks loaded, and the labels strings.xml defines in the global
// set "Labels" (the checks list each label they see named in "NamedLabels").
class GameScripts : public GameDataScripts {
 public:
  explicit GameScripts(bool withChecker = true, const fs::path& assets = kAssets) : GameDataScripts(assets) {
    if (withChecker) loadError_ = RunFile(kChecker);
  }

  const std::string& LoadError() const { return loadError_; }

  void SetLabels(const std::set<std::string>& labels) {
    lua_newtable(L());
    for (const std::string& label : labels) {
      lua_pushstring(L(), label.c_str());
      lua_pushboolean(L(), 1);
      lua_settable(L(), -3);
    }
    lua_setglobal(L(), "Labels");
    lua_newtable(L());
    lua_setglobal(L(), "NamedLabels");
  }

 private:
  std::string loadError_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Story levels of venue 1 and its endless level (level 0).
struct LevelCase {
  int venue;
  int level;
  std::string Script() const { return GameDataScripts::LevelScript(venue, level); }
};

// Every day the data has, then the endless level.
std::vector<LevelCase> VenueOneLevels() {
  std::vector<LevelCase> cases;
  for (const int level : VenueLevelsIn(kAssets)) cases.push_back({1, level});
  return cases;
}

// Runs data.lua and one level script; answers the checker's problems.
std::vector<std::string> CheckLevelScript(GameScripts& scripts, const LevelCase& c) {
  std::string error = scripts.RunAsset("scripts/data.lua");
  if (error.empty()) error = scripts.Run("Level = nil gScreen = nil", "=reset");
  if (error.empty()) error = scripts.RunAsset(c.Script());
  if (!error.empty()) return {"error: " + error};
  return scripts.Call("CheckLevel", {static_cast<double>(c.venue), static_cast<double>(c.level)});
}

TEST(GameDataTables, HoldEveryKeyTheGymReadsWithinItsRange) {
  GameScripts scripts;
  ASSERT_EQ(scripts.LoadError(), "");
  ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
  for (const char* check : {"CheckTuning", "CheckMachines", "CheckCustomers", "CheckHeroines"})
    EXPECT_TRUE(scripts.Call(check).empty()) << check << Joined(scripts.Call(check));
}

// Lists in gArt every file the tables point the gym at.
constexpr const char* kArtList = R"lua(
    local function Add( path ) table.insert( gArt, path ) end
    gArt = {}
    for name, def in pairs( Machines ) do
      local path = string.gsub( def.sAssetPath, "^assets/", "" )
      local kind, family = ObjectKind( def.nID )
      if string.find( name, "^shower" ) then
        for _, look in ipairs( { "normal", "running", "disaster" } ) do
          Add( path .. "/" .. look .. "_l0.xml" ) Add( path .. "/" .. look .. "_l1.xml" )
        end
      elseif family == "machine" and kind.goal == 4 then
        -- The mat rests a customer; its art changes with its upgrade only.
        Add( path .. "/normal.xml" )
        Add( string.sub( path, 1, -2 ) .. "2/normal.xml" )
        Add( string.sub( path, 1, -2 ) .. "3/normal.xml" )
      elseif family == "station" and kind.style ~= "bar" then
        Add( path .. "/normal.xml" ) Add( path .. "/running.xml" ) Add( path .. "/popup.xml" )
      elseif family == "station" then
        Add( path .. "/normal.xml" ) Add( path .. "/running.xml" )
      else
        for _, look in ipairs( { "normal", "running", "broken", "dirty" } ) do Add( path .. "/" .. look .. ".xml" ) end
        Add( string.sub( path, 1, -2 ) .. "2/normal.xml" )
      end
    end
    local states = { "stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "rollover/rollover1",
                     "strech/stretch1", "stand/runaway1", "stand/runaway2", "trendmill/treadmill1",
                     "trendmill/treadmill2", "trendmill/treadmill3", "bench/bench1", "bench/bench2",
                     "bench/bench3", "rowing/rowing1", "rowing/rowing2", "rowing/rowing3" }
    for name, def in pairs( Customers ) do
      -- The looks a type wears, as the game chooses them (CustomerArtName).
      local art = def.sArtName or name
      if name == "HungryManS" and not def.sArtName then art = "HungryManC" end
      for _, state in ipairs( states ) do
        Add( "images/characters/customers/" .. string.lower( art ) .. "/" .. state .. "_l0.xml" )
        Add( "images/characters/customers/" .. string.lower( art ) .. "/" .. state .. "_l1.xml" )
      end
    end
    for i = 0, MusicVenue1.sizeChunk - 1 do
      Add( DataHeader.path .. MusicVenue1.folder .. DataHeader.name .. i .. ".ogg" )
    end
    for _, level in pairs( IntroAnimOverview.Venue1 ) do
      for i = 1, level.nbLayer do Add( string.gsub( level["assetname" .. i], "^assets/", "" ) ) end
    end
  )lua";

// Every picture and animation the tables point the gym at is on disk.
TEST(GameDataTables, NameOnlyArtThatExists) {
  GameScripts scripts;
  ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
  ASSERT_EQ(scripts.Run(kArtList, "=art"), "");
  std::vector<std::string> missing;
  for (const std::string& file : scripts.StringList("gArt"))
    if (!fs::exists(kAssets / file)) missing.push_back(file);
  EXPECT_TRUE(missing.empty()) << "missing art:" << Joined(missing);
}

// The request bubble's icon is the frame of the strip numbered by the item's kind: every item a
// customer asks for needs its frame drawn (assets-src/art/icons/requests.svg and its pose).
TEST(GameDataTables, TheBubbleStripHasAnIconForEveryItemACustomerAsksFor) {
  const std::string strip = ReadTextFile(kAssets / "images/characters/icons/bubble_icons.xml");
  int frames = 0;
  for (size_t at = strip.find("<frame "); at != std::string::npos; at = strip.find("<frame ", at + 1)) ++frames;
  ASSERT_GT(frames, 0) << "no frames in bubble_icons.xml";
  for (const TItemKindInfo& item : AllItemKinds())
    if (item.requestEvent) EXPECT_LT(item.kind, frames) << item.name << " asks for icon frame " << item.kind;
  // After the items, the workouts a customer waits for a machine for.
  for (const int workout : {TReqBubble::kCardioIcon, TReqBubble::kStrengthIcon})
    EXPECT_LT(workout, frames) << "the workout bubble shows icon frame " << workout;
}

class GameDataLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GameDataLevel, BuildsItsScreenAndHoldsASoundLevel) {
  GameScripts scripts;
  ASSERT_EQ(scripts.LoadError(), "");
  scripts.SetLabels(DefinedLabels());
  const std::vector<std::string> problems = CheckLevelScript(scripts, GetParam());
  EXPECT_TRUE(problems.empty()) << GetParam().Script() << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(VenueOne, GameDataLevel, ::testing::ValuesIn(VenueOneLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return info.param.level == 0 ? std::string("arcade")
                                                        : "level" + std::to_string(info.param.level);
                         });

// The game knows the story's length by one constant; the tools and the tests walk the days of
// the data. A day added to the data is a day of the game once the constant says so.
TEST(GameDataLevels, TheGameKnowsEveryDayOfTheData) {
  const int days = StoryDaysIn(kAssets);
  ASSERT_GT(days, 0) << "no day scripts under " << kAssets;
  EXPECT_EQ(story_progress::kLastStoryDay, days)
      << "the data has " << days << " story days: set story_progress::kLastStoryDay in game/profile/story_progress.h";
}

// A day added after the last one, in a copy of the data: the walks of the days (the data
// checks, the level table, the bot and the tests that look at every day, all of which list
// them by VenueLevelsIn or StoryDaysIn) take it, before the endless level, and the checker
// checks it: a copy of the last day's gym, it lacks only its texts.
TEST(GameDataLevels, ADayAddedToTheDataIsWalkedWithTheOthers) {
  const int days = StoryDaysIn(kAssets);
  const test_support::TempFolder folder;
  const fs::path copy = folder.Path();
  fs::copy(kAssets / "scripts", copy / "scripts", fs::copy_options::recursive);
  fs::copy_file(copy / LevelScriptName(1, days), copy / LevelScriptName(1, days + 1));

  EXPECT_EQ(StoryDaysIn(copy), days + 1);
  const std::vector<int> levels = VenueLevelsIn(copy);
  ASSERT_EQ(levels.size(), static_cast<size_t>(days + 2));
  EXPECT_EQ(levels[days], days + 1);
  EXPECT_EQ(levels.back(), 0) << "the endless level comes last";

  GameScripts scripts(true, copy);
  ASSERT_EQ(scripts.LoadError(), "");
  scripts.SetLabels(DefinedLabels());
  const std::vector<std::string> problems = CheckLevelScript(scripts, {1, days + 1});
  const std::string suffix = "1." + std::to_string(days + 1);
  const std::vector<std::string> expected = {"level " + suffix + ": label 'introText" + suffix + "' is not in strings.xml",
                                             "level " + suffix + ": label 'winText" + suffix + "' is not in strings.xml",
                                             "level " + suffix + ": label 'loseText" + suffix + "' is not in strings.xml"};
  EXPECT_EQ(problems, expected) << Joined(problems);
}

// Showers break down from the first day whose schedule gives them a chance to: that day's
// intro card shows a broken shower beside its text, and the text says that showers break, so
// that the player knows the look and what to do before it happens in play.
TEST(GameDataLevels, TheFirstDayWhoseShowersBreakSaysSoOnItsCard) {
  GameScripts scripts(false);
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable strings;
  strings.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  int firstDay = 0;
  for (int level = 1; level <= StoryDaysIn(kAssets) && firstDay == 0; ++level) {
    ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
    ASSERT_EQ(scripts.Run("Level = nil gScreen = nil", "=reset"), "");
    ASSERT_EQ(scripts.RunAsset(GameDataScripts::LevelScript(1, level)), "") << "level 1." << level;
    ASSERT_EQ(scripts.Run("local d = Level.Disasters and Level.Disasters.Objects and Level.Disasters.Objects.Shower\n"
                          "gBreaks = {} if d and string.find( d, ',' ) then gBreaks = { d } end",
                          "=breaks"),
              "");
    if (!scripts.StringList("gBreaks").empty()) firstDay = level;
  }
  ASSERT_GT(firstDay, 0) << "no day's showers break";
  const std::string day = "day 1." + std::to_string(firstDay);
  ASSERT_EQ(scripts.Run("local o = IntroAnimOverview.Venue1[\"Level" + std::to_string(firstDay) +
                            "\"]\ngFigure = { o and o.assetname1 or '', o and o.TittleLabel or '' }",
                        "=figure"),
            "");
  const std::vector<std::string> figure = scripts.StringList("gFigure");
  ASSERT_EQ(figure.size(), 2u);
  EXPECT_NE(figure[0].find("images/showers/"), std::string::npos) << day << "'s card shows " << figure[0];
  EXPECT_NE(figure[0].find("/disaster_"), std::string::npos) << day << "'s card shows " << figure[0];
  EXPECT_FALSE(figure[1].empty() || std::string(strings.GetString(str(figure[1].c_str())).c_str()).empty())
      << day << "'s card has no caption under its figure";
  const std::string intro = strings.GetString(str(("introText1." + std::to_string(firstDay)).c_str())).c_str();
  EXPECT_NE(intro.find("shower breaks"), std::string::npos) << day << "'s intro: " << intro;
}

// A day that brings a new kind of thing into the gym (a customer, a machine, a station, a
// shower that breaks) shows one of them on its card, its caption under it: the player meets
// its look before play, as the text speaks of it. Or a customer no card has shown yet: the
// first day's card shows Hank, and joggers come in after its lesson.
TEST(GameDataLevels, ADayThatBringsSomethingNewShowsItOnItsCard) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable strings;
  strings.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  // The art folders of what the day has, and its card's figure and caption.
  const char* const kDayKinds = R"(
    gKinds = {}
    for _, place in ipairs( Level.WOMachines.Objects ) do
      local def = Machines[ place.sName ]
      if def then table.insert( gKinds, string.gsub( def.sAssetPath, "^assets/", "" ) .. "/" ) end
    end
    local d = Level.Disasters and Level.Disasters.Objects and Level.Disasters.Objects.Shower
    if d and string.find( d, "," ) then table.insert( gKinds, "images/showers/shower1/disaster_" ) end
    -- A customer kind by its name; a figure of her by the looks she wears.
    gLooks = {}
    for _, entry in ipairs( Level.CustomerEntry.Objects ) do
      local def = Customers[ entry.sName ]
      local art = ( def and def.sArtName ) or entry.sName
      table.insert( gKinds, "customer:" .. entry.sName )
      gLooks[ "customer:" .. entry.sName ] = "images/characters/customers/" .. string.lower( art ) .. "/"
    end
    local o = IntroAnimOverview.Venue1[ "Level" .. gDay ]
    gFigure = { o and string.gsub( o.assetname1, "^assets/", "" ) or "", o and o.TittleLabel or "" }
    gShown = {}
    for _, kind in ipairs( gKinds ) do
      local folder = gLooks[ kind ] or kind
      if string.sub( gFigure[ 1 ], 1, string.len( folder ) ) == folder then table.insert( gShown, kind ) end
    end
  )";
  const int days = StoryDaysIn(kAssets);
  ASSERT_GT(days, 0);
  std::set<std::string> seen, onCards;
  std::vector<std::string> faults;
  for (int day = 1; day <= days; ++day) {
    GameScripts scripts(false);
    ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
    ASSERT_EQ(scripts.RunAsset(GameDataScripts::LevelScript(1, day)), "") << day;
    ASSERT_EQ(scripts.Run("gDay = " + std::to_string(day) + kDayKinds, "=kinds"), "") << day;
    std::vector<std::string> brought;
    for (const std::string& kind : scripts.StringList("gKinds"))
      if (seen.insert(kind).second) brought.push_back(kind);
    if (brought.empty()) continue;
    const std::vector<std::string> figure = scripts.StringList("gFigure");
    ASSERT_EQ(figure.size(), 2u);
    const std::vector<std::string> shown = scripts.StringList("gShown");
    const auto shows = [&](const std::string& kind) {
      return std::find(shown.begin(), shown.end(), kind) != shown.end();
    };
    const bool customerNotOnACardYet = std::any_of(shown.begin(), shown.end(), [&](const std::string& kind) {
      return kind.rfind("customer:", 0) == 0 && !onCards.count(kind);
    });
    onCards.insert(shown.begin(), shown.end());
    const std::string name = "day 1." + std::to_string(day);
    if (std::none_of(brought.begin(), brought.end(), shows) && !customerNotOnACardYet)
      faults.push_back(name + " brings" + Joined(brought) + " but its card shows \"" + figure[0] + "\"");
    else if (std::string(strings.GetString(str(figure[1].c_str())).c_str()).empty())
      faults.push_back(name + "'s card has no caption under its figure");
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small sound level that each case breaks in one way; the checker must name the fault.
constexpr const char* kSoundLevel = R"lua(
Level = {
  LevelScore = { nScorePass = 100, nScoreExpert = 200 },
  WOMachines = { Objects = { Place( "bench1", 0, 1 ), Place( "trendmill1", 1, 1 ),
                             Place( "waterstation1", 4, 0 ), Place( "shower1", 5 ) } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = { Customer( "Jogger", 0 ), Customer( "HungryManC", 10 ) } },
}
gScreen = { name = "LevelDialogGenerator",
            { windowType = "GameWindow", name = "GameWindow", x = 0, y = 0, w = 800, h = 600 } }
)lua";

// What turns the sound level into a sound endless level.
constexpr const char* kEndlessSettings = R"lua(
Level.EndlessSettings = { nCreationTimeMlls = 20000, nDecrementMlls = 1000, nMinGuestCount = 1, nMaxGuestCount = 2,
                          fScorePercentage = 1.8, fScorePercentageDecrement = 0.1 }
Level.CustomerAlloc = { Objects = { Jogger = 0.6, HungryManC = 0.4 } }
)lua";

// A fault case's level: the day after the story's last, which has no texts.
constexpr int kDayAfterTheStory = -1;

struct FaultCase {
  const char* name;
  int level;  // 0: the endless level
  const char* change;
  const char* expected;  // with "%d" for the level when it is kDayAfterTheStory
};

const FaultCase kFaults[] = {
    {"UnknownCustomerType", 5, R"(Level.CustomerEntry.Objects[1].sName = "Bride")", "no such type in Customers"},
    // A name no kind will take: a real one ("bicycle1") stops being unknown once its kind is added.
    {"UnknownMachine", 5, R"(Level.WOMachines.Objects[1].sName = "nosuchmachine1")",
     "'nosuchmachine1' is not in Machines"},
    {"TwoMachinesInOneCell", 5, R"(Level.WOMachines.Objects[2].nRow = 1 Level.WOMachines.Objects[2].nColumn = 0)",
     "overlaps bench1"},
    {"MachinesOverlapInColumnsTwoAndThree", 5,
     R"(local objects = Level.WOMachines.Objects
        table.insert( objects, Place( "rowing1", 2, 2 ) ) table.insert( objects, Place( "bench1", 3, 2 ) ))",
     "overlaps rowing1"},
    {"MachineOffTheGrid", 5, R"(Level.WOMachines.Objects[1].nRow = 4)", "is off the grid"},
    {"TwoStationsInOneRow", 5, R"(table.insert( Level.WOMachines.Objects, Place( "towelstation1", 4, 0 ) ))",
     "two stations in row 0"},
    {"NoShower", 5, R"(table.remove( Level.WOMachines.Objects, 4 ))", "no shower"},
    {"EventWithoutTrailingComma", 5, R"(Level.CustomerEntry.Objects[1].sTowelEvent = "10")", "needs a comma"},
    {"TowelEventWithoutTowelStation", 5, R"(Level.CustomerEntry.Objects[1].sTowelEvent = "10,")",
     "needs a towelstation"},
    {"SweatWithoutTowelStation", 5, R"(Level.CustomerEntry.Objects[2].sSweatEvent = "10,")",
     "sSweatEvent needs a towelstation"},
    {"EventNoKindAsksFor", 5, R"(Level.CustomerEntry.Objects[1].sJuiseEvent = "10,")",
     "sJuiseEvent is no event the game reads"},
    // A word no kind will ever be named by: the gym's guide adds a kind under a real word.
    {"LevelHelperKeepsAnEventWordItDoesNotKnow", 5,
     R"(Level.CustomerEntry.Objects[1] = Customer( "Jogger", 0, { notAnItem = "4," } ))",
     "sNotAnItemEvent is no event the game reads"},
    {"LevelHelperKeepsEveryRequestEvent", 5,
     R"(Level.CustomerEntry.Objects[1] = Customer( "Jogger", 0, { juice = "4," } ))",
     "sJuiceEvent needs a juicestation"},
    {"BrokenMachineEvent", 5, R"(Level.CustomerEntry.Objects[1].sBrokenEvent = "5,")", "without a toolbox"},
    {"ExpertGoalBelowPass", 5, R"(Level.LevelScore.nScoreExpert = 50)", "nScoreExpert must be above"},
    {"GoalNotInWholeHundreds", 5, R"(Level.LevelScore.nScorePass = 250)",
     "nScorePass must be whole hundreds (the player is shown 200)"},
    {"NoHeroine", 5, R"(Level.Kesh = nil)", "names no heroine"},
    {"BadShowerSchedule", 5, R"(Level.Disasters.Objects.Shower = "20,50")", "is not 'seconds,chance,'"},
    {"ScreenWithoutGameWindow", 5, R"(gScreen = { name = "LevelDialogGenerator" })", "no GameWindow"},
    {"ScreenNamedOtherwise", 5, R"(gScreen.name = "level")", "not named LevelDialogGenerator"},
    {"EndlessWithoutPassGoal", 0, "Level.LevelScore.nScorePass = 0", "nScorePass must be > 0"},
    {"EndlessShareWithoutTemplate", 0, "Level.CustomerAlloc.Objects.HungryManS = 1", "no CustomerEntry has it"},
    {"EndlessWithoutShares", 0, "Level.CustomerAlloc.Objects = { Jogger = 0, HungryManC = -1 }",
     "gives no type a share"},
    {"EndlessArrivalsTooOften", 0, "Level.EndlessSettings.nCreationTimeMlls = 5000", "at least 10000"},
    {"MissingLevelText", kDayAfterTheStory, "", "label 'introText1.%d' is not in strings.xml"},
    // A customer asks only while a goal is left to fill: a threshold at or past 17 a goal
    // never comes (here HungryManC's two goals, and the jogger's one).
    {"RequestAtTheWholeWorkout", 5,
     R"(table.insert( Level.WOMachines.Objects, Place( "towelstation1", 4, 1 ) )
        Level.CustomerEntry.Objects[2].sTowelEvent = "10,34,")",
     "sTowelEvent 34 never comes"},
    {"RequestPastTheWholeWorkout", 5,
     R"(table.insert( Level.WOMachines.Objects, Place( "juicestation1", 4, 1 ) )
        Level.CustomerEntry.Objects[1].sJuiceEvent = "40,")",
     "sJuiceEvent 40 never comes"},
    {"SweatAtTheWholeWorkout", 5,
     R"(table.insert( Level.WOMachines.Objects, Place( "towelstation1", 4, 1 ) )
        Level.CustomerEntry.Objects[2].sSweatEvent = "34,")",
     "sSweatEvent 34 never comes"},
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class GameDataChecker : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GameDataChecker, NamesTheFaultOfABrokenLevel) {
  const FaultCase& fault = GetParam();
  GameScripts scripts;
  ASSERT_EQ(scripts.LoadError(), "");
  scripts.SetLabels(DefinedLabels());
  ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
  ASSERT_EQ(scripts.RunAsset("scripts/leveltools.lua"), "");
  ASSERT_EQ(scripts.Run(kSoundLevel, "=level"), "");
  if (fault.level == 0) {
    ASSERT_EQ(scripts.Run(kEndlessSettings, "=endless"), "");
  }
  const int level = fault.level == kDayAfterTheStory ? StoryDaysIn(kAssets) + 1 : fault.level;
  std::string expected = fault.expected;
  if (fault.level == kDayAfterTheStory) expected = std::regex_replace(expected, std::regex("%d"), std::to_string(level));
  // The level as it stands is sound (the day after the story has no texts: that is its fault).
  if (fault.level != kDayAfterTheStory) {
    const std::vector<std::string> before = scripts.Call("CheckLevel", {1, static_cast<double>(level)});
    ASSERT_TRUE(before.empty()) << Joined(before);
  }
  ASSERT_EQ(scripts.Run(fault.change, "=change"), "");
  const std::vector<std::string> problems = scripts.Call("CheckLevel", {1, static_cast<double>(level)});
  bool found = false;
  for (const std::string& line : problems) found = found || line.find(expected) != std::string::npos;
  EXPECT_TRUE(found) << "expected '" << expected << "' among:" << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Faults, GameDataChecker, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A one-step tutorial for the sound level (played as level 1.5), which the cases break.
constexpr const char* kSmallTutorial = R"lua(
      T = { nbCommand = 1, tutorial1 = { nbInstructions = 1, position = "Left", tutorialNumber = 1,
            instruction1 = { command = "Overview", param1 = "Jogger", param2 = "" } } }
      tutorial = { Venue1 = { Level5 = T } }
    )lua";

TEST(GameDataTutorial, ACommandOrWordTheGameDoesNotKnowIsNamed) {
  struct Case {
    const char* change;
    const char* expected;
  };
  const Case cases[] = {
      {R"(T.tutorial1.instruction1.command = "Jump")", "'Jump' is no command"},
      {R"(T.tutorial1.instruction1.param1 = "Hank")", "'Hank' is no customer type"},
      {R"(T.tutorial1.nbInstructions = 2)", "nbInstructions is 2 for 1 instructions"},
      {R"(T.tutorial1.tutorialNumber = 999)", "label 'tutorial_999'"},
      {R"(T.tutorial1.position = "Top")", "is no placement"},
      {R"(T.tutorial1.instruction1 = { command = "ClickStation", param1 = "JuiceStation", param2 = "" })",
       "this level has no JuiceStation"},
  };
  for (const Case& c : cases) {
    GameScripts scripts;
    scripts.SetLabels(DefinedLabels());
    ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
    ASSERT_EQ(scripts.RunAsset("scripts/leveltools.lua"), "");
    ASSERT_EQ(scripts.Run(kSoundLevel, "=level"), "");
    ASSERT_EQ(scripts.Run(kSmallTutorial, "=tutorial"), "");
    ASSERT_TRUE(scripts.Call("CheckLevel", {1, 5}).empty()) << Joined(scripts.Call("CheckLevel", {1, 5}));
    ASSERT_EQ(scripts.Run(c.change, "=change"), "");
    const std::vector<std::string> problems = scripts.Call("CheckLevel", {1, 5});
    bool found = false;
    for (const std::string& line : problems) found = found || line.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.change << ": expected '" << c.expected << "' among:" << Joined(problems);
  }
}

// The effect scripts the game plays (it names them from the scripts folder), each run alone
// as the game runs it.
const char* const kEffectScripts[] = {
    "fx/fx_cleanup_time.lua",
    "fx/fx_mat_reminder.lua",
    "fx/fx_end_of_level_1_fullscreen.lua",
    "fx/fx_end_of_level_1_fullscreen_expert.lua",
    "fx/fx_end_of_game_fullscreen.lua",
    "fx/fx_end_of_game_fullscreen_expert.lua",
    "fx/fx_sweating.lua",
    "fx/fx_goal_reached.lua",
    "fx/fx_goal_lost.lua",
    "fx/fx_expert_goal_reached.lua",
    "fx/fx_snack.lua",
    "fx/fx_shower.lua",
    "fx/fx_shower_more.lua",
};

// Lists in gTexts the labels an effect script shows.
constexpr const char* kEffectTexts = R"lua(
      gTexts = {}
      for _, piece in ipairs( sfx_list or {} ) do
        if piece.type == "text" then table.insert( gTexts, piece.text ) end
      end
    )lua";

// The labels the effect scripts show (collected by the effect test, checked by the label test).
std::vector<std::string> EffectLabels() {
  std::vector<std::string> labels;
  for (const char* name : kEffectScripts) {
    GameScripts scripts(false);
    if (!scripts.RunAsset(std::string("scripts/") + name).empty()) continue;
    scripts.Run(kEffectTexts, "=texts");
    for (const std::string& label : scripts.StringList("gTexts")) labels.push_back(label);
  }
  return labels;
}

// Lists in gProblems what the game could not show of an effect script, and in gFiles the
// pictures and sounds it names.
constexpr const char* kEffectCheck = R"lua(
      gProblems = {}
      gFiles = {}
      local kinds = { sprite = true, text = true, sound = true, particles = true }
      if type( sfx_list ) ~= "table" or table.getn( sfx_list ) == 0 then
        table.insert( gProblems, "no sfx_list" )
      end
      for i, piece in ipairs( sfx_list or {} ) do
        if not kinds[piece.type] then
          table.insert( gProblems, "piece " .. i .. ": type " .. tostring( piece.type ) )
        end
        if piece.type == "sprite" then
          table.insert( gFiles, string.gsub( piece.texture_name or "", "^assets/", "" ) .. ".png" )
        end
        if piece.type == "sound" then
          table.insert( gFiles, ( string.gsub( piece.sound_name or "", "^assets/", "" ) ) )
        end
        if piece.type == "text" and type( piece.text ) ~= "string" then
          table.insert( gProblems, "piece " .. i .. ": a text needs a label" )
        end
        if piece.type ~= "sound" and type( piece.duration ) ~= "number" then
          table.insert( gProblems, "piece " .. i .. ": without a duration it never ends" )
        end
        if piece.fadeout_point and ( piece.fadeout_point < 0 or piece.fadeout_point > 1 ) then
          table.insert( gProblems, "piece " .. i .. ": fadeout_point is 0 to 1" )
        end
      end
    )lua";

TEST(GameDataEffects, EveryEffectScriptLeavesPiecesTheGameCanShow) {
  for (const char* name : kEffectScripts) {
    GameScripts scripts(false);
    ASSERT_EQ(scripts.RunAsset(std::string("scripts/") + name), "") << name;
    ASSERT_EQ(scripts.Run(kEffectCheck, "=check"), "") << name;
    std::vector<std::string> problems = scripts.StringList("gProblems");
    for (const std::string& file : scripts.StringList("gFiles"))
      if (!fs::exists(kAssets / file)) problems.push_back("missing file " + file);
    EXPECT_TRUE(problems.empty()) << name << Joined(problems);
  }
}

// Labels the game's code names, as the game's parts give them (the level texts and the
// tutorial texts follow from the levels and are collected from them).
const char* const kCodeLabels[] = {
    "windowtitle",
    "current_level2",
    "endless.brellum.intro.easy",
    "ui.endless.intro.title.brellum",
    "wintitle",
    "winsubtitle",
    "losetitle",
    "losesubtitle",
    "scorelabel",
    "goal",
    "expertgoal",
    "levelend.expertreached",
    "levelend.lostgoal",
    "totalscore",
    "ui.intro.endless.bestscore",
    "happylabel",
    "sadlabel",
    "lets_workout",
    "continue",
    "ui.dialog.restartlevel.title",
    "loading",
    "brokenMachine",
    "dirtyMachine",
    "beingCleaned",
    "fullofWater",
    "lastCustomer",
    "current_level_header",
    "hud.label.score",
    "hud.label.goal",
    "hud.label.expertgoal",
    "hud.label.round",
    "hud.label.lives",
    "hud.label.customers",
    "workout",
    "color.matching",
    "scoreRelationship",
    "scoreTowel",
    "scoreWater",
    "scoreJuice",
    "scoreSnack",
    "workoutComplete",
    "scoreShower",
    "customer.leaving",
    "customer.thanks",
    "scoreCleaning",
    "scoreFixing",
    "scorePersonalTraining",
    "noWater",
    "noTowel",
    "handsFull",
    "powerBarPutBack",
    "powerBarsPutBack",
    "snackCartMaking",
    "dropTaken",
    "machineLeaving",
    "dropNeedsCardio",
    "dropNeedsStrength",
    "dropNeedsWorkout",
    "dropNeedsShower",
    "cardioDone",
    "strengthDone",
    "wantsTowel",
    "wantsJuice",
    "wantsToolbox",
    "wantsShower",
    "doneWantsShower",
    "fullOfEnergy",
    "towelForSweat",
    "nothingToDo",
    "noRequestYet",
    "holdsOneAlready",
    "scoreRecyBottle",
    "scoreRecyTowel",
    "scoreDisasterAverted",
    "gamemode0",
    "gamemode1",
    "gamemode2",
    "gamemode4",
    "gamemode5",
    "gamemode6",
    "yourrank",
    "ui.dialog.mainmenu",
    "entername_full",
    "storydone_title",
    "storydone_text",
};

// Label literals in the game's C++: constants named k...Label, the literal arguments of the
// label look-up helpers (both sides of a choice between two labels too), string-table
// look-ups with the label alone (a script table's GetString always has a default), and the
// label fields of the kinds table's rows (.scoreLabel = "..."). Formats (with a '%') are
// left out: their expansions are checked above.
std::set<std::string> LabelsInTheCode() {
  static const std::regex calls[] = {
      std::regex(R"re(\b(?:Label|LabelText|ShowLabelText|Text|LookUpLabel)\(([^()]*)\))re"),
      std::regex(R"re(\b\w+\s*->\s*GetString\(\s*("[^"]*")\s*\))re"),
      std::regex(R"re(\bk\w*Label\w*\s*=\s*("[^"]*"))re"),
      std::regex(R"re(\.\w*Label\s*=\s*("[^"]*"))re"),
  };
  static const std::regex literal(R"re("([^"%/\\]+)")re");
  std::set<std::string> labels;
  for (const auto& entry : fs::recursive_directory_iterator(kProject / "game")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string text = ReadTextFile(entry.path());
    for (const std::regex& call : calls) {
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string arguments = (*it)[1];
        for (std::sregex_iterator word(arguments.begin(), arguments.end(), literal); word != end; ++word)
          labels.insert((*word)[1]);
      }
    }
  }
  return labels;
}

// Labels the screen scripts name: "label" keys, the captions of the shared widgets, texts
// looked up by GetString and the labels handed to the question card.
std::set<std::string> LabelsInTheScreenScripts() {
  static const std::regex patterns[] = {
      std::regex(R"re(\blabel\s*=\s*"([^"]+)")re"),
      std::regex(R"re(\b(?:Caption|MenuButton|ToggleButton|LevelButton)\(\s*"[^"]*"\s*,\s*"([^"]+)")re"),
      std::regex(R"re(\bGetString\(\s*"([^"]+)")re"),
      std::regex(R"re(\b(?:question|note|yes|no)\s*=\s*"([^"]+)")re"),
  };
  std::set<std::string> labels;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "scripts")) {
    if (entry.path().extension() != ".lua") continue;
    const std::string text = ReadTextFile(entry.path());
    for (const std::regex& pattern : patterns)
      for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) labels.insert((*it)[1]);
  }
  return labels;
}

TEST(GameDataLabels, EveryLabelTheCodeAndTheScriptsNameIsInTheStringTable) {
  const std::set<std::string> defined = DefinedLabels();
  ASSERT_FALSE(defined.empty());
  std::set<std::string> named(std::begin(kCodeLabels), std::end(kCodeLabels));
  const std::set<std::string> inCode = LabelsInTheCode();
  // The scan finds the labels it should: a constant, a look-up, a helper and a table row.
  for (const char* sample : {"loading", "windowtitle", "scorelabel", "noTowel"})
    EXPECT_TRUE(inCode.count(sample)) << "the scan of the game's code missed " << sample;
  for (const std::string& label : inCode) named.insert(label);
  for (const std::string& label : LabelsInTheScreenScripts()) named.insert(label);
  for (const std::string& label : EffectLabels()) named.insert(label);
  for (const LevelCase& c : VenueOneLevels()) {
    GameScripts scripts;
    scripts.SetLabels(defined);
    CheckLevelScript(scripts, c);
    for (const std::string& label : scripts.StringList("NamedLabels")) named.insert(label);
  }
  std::vector<std::string> missing;
  for (const std::string& label : named)
    if (!label.empty() && !defined.count(label)) missing.push_back(label);
  EXPECT_TRUE(missing.empty()) << "labels named but not in strings.xml:" << Joined(missing);
  // The walk saw the level texts (the last day's too), the tutorial texts and the effect texts.
  const std::string lastDayIntro = "introText1." + std::to_string(StoryDaysIn(kAssets));
  for (const std::string& sample : {lastDayIntro, std::string("arcadeLoseText1"), std::string("tutorial_1"),
                                    std::string("fx.levelcomplete"), std::string("menu_story"),
                                    std::string("players_delete_question")})
    EXPECT_TRUE(named.count(sample)) << sample;
}

// A text that shows a number takes it through "%d", written "%%d" in the table so that the
// look-up leaves a "%d" for the caller to fill.
TEST(GameDataLabels, NumberFormatsSurviveTheLookUp) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  for (const char* label : {"hud.label.goal", "hud.label.expertgoal", "yourrank"}) {
    const std::regex row(std::string(R"re(<Data ss:Type="String">)re") +
                         std::regex_replace(label, std::regex(R"(\.)"), R"(\.)") +
                         R"re(</Data></Cell><Cell><Data ss:Type="String">([^<]*)</Data>)re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(xml, match, row)) << label;
    EXPECT_NE(match[1].str().find("%%d"), std::string::npos) << label << ": " << match[1];
  }
}

// The level dialog writes a number straight after these texts ("Goal 200"): each ends in a
// space, which the table keeps only when written as "&#32;" (the reader joins words by one space).
TEST(GameDataLabels, TextsANumberFollowsEndInASpace) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  for (const char* label : {"goal", "expertgoal", "ui.intro.endless.bestscore"}) {
    const std::string text = table.GetString(str(label)).c_str();
    ASSERT_FALSE(text.empty()) << label;
    EXPECT_EQ(text.back(), ' ') << label << ": '" << text << "'";
    EXPECT_NE(text[text.size() - 2], ' ') << label << ": '" << text << "'";
  }
}

// Where the game explains one of its rules (a card, a question, the README), the words say it
// as the game applies it. Each case names the rule, where it is said, words that must be there
// for it and a claim the game does not keep (words it had once said).
TEST(GameDataWords, EachRuleIsSaidAsTheGameAppliesIt) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const std::string readme = ReadTextFile(kProject / "README.md");
  const auto text = [&](const char* label) { return std::string(table.GetString(str(label)).c_str()); };
  // README lines are wrapped: words are compared with every run of blanks read as one space.
  const auto flat = [](std::string words) {
    words = std::regex_replace(words, std::regex(R"(\s+)"), " ");
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
  };
  struct Case {
    const char* rule;
    std::string where;
    std::string words;
    std::vector<const char*> says;
    const char* neverClaims;
  };
  const Case cases[] = {
      // The level makes its lesson on every start of the day, so a skipped one plays again.
      {"a skipped lesson plays again", "tutorial.skip.note", text("tutorial.skip.note"), {"again"},
       "won't come back"},
      // Kesh hands a power bar only to a customer on a machine (not the mat) who asks for nothing.
      {"a power bar for a customer without a request", "introText1.8", text("introText1.8"),
       {"no bubble", "machine"}, "goal a customer has left, at once"},
      // A click anywhere on the snack cart sends Kesh for its power bar; it is the snack cart
      // wherever the player reads of it.
      {"a click on the snack cart takes its power bar", "introText1.8", text("introText1.8"),
       {"snack cart", "click it and kesh takes one"}, "snack bar"},
      {"a power bar for a customer without a request", "arcadeNoteText1", text("arcadeNoteText1"),
       {"no bubble", "machine"}, "finish all of a customer's goals"},
      {"a power bar for a customer without a request", "README.md", readme, {"who asks for nothing"},
       "a power bar finishes it."},
      // A workout waited for shows in the bubble, asks nothing of Kesh: a power bar still serves.
      {"a power bar for a customer without a request", "README.md", readme, {"or one showing a workout"},
       "working out on a machine who asks for nothing (no bubble)"},
      {"a power bar for a customer without a request", "introText1.8", text("introText1.8"),
       {"or one showing a workout"}, "working out on a machine"},
      {"a power bar for a customer without a request", "arcadeNoteText1", text("arcadeNoteText1"),
       {"no bubble or a workout in it"}, "machine with no bubble."},
      // A customer whose machine is done with her while a goal of another kind is left shows
      // that workout in her bubble until she is seated where it is worked; her hearts run down
      // at the waiting pace meanwhile, not a request's.
      {"the workout waited for shows in the bubble", "README.md", readme,
       {"shows that workout in her bubble", "until she is on a machine that works it", "as in line",
        "and their bubble keeps showing it"},
       "half a heart every 4 seconds until she is on"},
      {"the workout waited for shows in the bubble", "tutorial_5", text("tutorial_5"), {"bubble", "cardio"},
       "drag hank to the treadmill for his cardio"},
      // A seat pays when the customer's colour is the machine's own, which the ring shows; the
      // first customer on a machine is matched against the colour it starts with.
      {"a colour match against the machine's ring", "introText1.1", text("introText1.1"), {"ring the colour of"},
       "the next one in that colour"},
      {"a colour match against the machine's ring", "introText1.7", text("introText1.7"), {"ring"},
       "where the last one wore"},
      {"a colour match against the machine's ring", "README.md", readme, {"ring under each machine", "the first one too"},
       "seat the next customer in that colour"},
      // A visit that hands nothing over lets the rest of Kesh's list go, and says so.
      {"a fruitless visit drops her other jobs", "introText1.2", text("introText1.2"),
       {"fetch first, then click who asked", "drops kesh's other jobs"}, "closing time"},
      {"a fruitless visit drops her other jobs", "README.md", readme, {"other jobs dropped"}, "closing time"},
      // A job whose customer went before Kesh came is no mistake of the player's: the jobs after
      // it stand, and so they do after a visit to the juice bar.
      {"a customer gone costs only that job", "README.md", readme,
       {"costs only that job", "goes on with the rest", "juice bar that takes nothing"}, "drops every job"},
      // At a station a free hand takes another of its items; full hands give its items back.
      {"a free hand takes another, full hands give back", "introText1.2", text("introText1.2"),
       {"with a hand free a click on a station takes one more", "a used one goes back instead: click again for a fresh one",
        "full hands give its items back"},
       "take it back to its station"},
      {"a free hand takes another, full hands give back", "README.md", readme,
       {"a second one too", "with both hands full it gives back", "a used bottle or towel always goes back",
        "that visit taking nothing: a click more fetches a clean one"},
       "take it back to its station"},
      // The day's end waits for used bottles and towels only: clean ones still in Kesh's hands
      // from a station do not hold it, so the call to tidy up must not ask them back.
      {"only used items hold the day's end", "fx.cleanuptime", text("fx.cleanuptime"),
       {"used bottles and towels are back"}, "clean and bottles and towels are back"},
      {"only used items hold the day's end", "README.md", readme,
       {"used bottles and towels back", "clean ones still in kesh's hands"}, "machines clean, bottles and towels back"},
      // An empty bar with no order standing pours nothing: said the same whether nobody has
      // asked yet or the ones who asked have walked out.
      {"no order standing at the bar", "noRequestYet", text("noRequestYet"), {"no juice order"}, "asked yet"},
      {"no order standing at the bar", "README.md", readme, {"every one gone with its customer"}, "nobody asked yet"},
      // The bar gives a glass back only onto a bar with one standing on it: pouring, or empty,
      // it leaves her hands as they are.
      {"the bar takes glasses back only with one on it", "README.md", readme,
       {"the juice bar takes glasses back only while a glass stands on it"}, "gives back every glass"},
      // A day has no clock: it ends once the last customer has left.
      {"the day ends with its last customer", "introText1.1", text("introText1.1"), {"last customer leaves"},
       "before closing time"},
      // The bar's data gives it a glass at the start: the first click takes that one.
      {"the juice bar opens with a glass ready", "introText1.5", text("introText1.5"), {"glass ready", "with none ready"},
       "click the bar and kesh starts a glass"},
      {"the juice bar opens with a glass ready", "README.md", readme, {"opens the day with a glass"},
       "the juice bar takes two clicks"},
      // The bar gives her no more glasses than there are orders: her word says so, not that
      // her hands take one thing at a time.
      {"a glass for each order", "introText1.5", text("introText1.5"), {"one per order"}, "holding one"},
      {"a glass for each order", "holdsOneAlready", text("holdsOneAlready"), {"glass for every order"},
       "holding one"},
      {"a glass for each order", "README.md", readme,
       {"no more glasses than there are orders: \"has a glass for every order!\""}, "already holding one"},
      // A dirty machine Kesh is cleaning refuses a customer until it is clean, and says why.
      // Kesh's cleaning of a dirty machine scores, with its word.
      {"a machine cleaned pays", "README.md", readme, {"each one cleaned pays: \"sparkling\""}, "cleaning is free"},
      // Like jobs one after another pay the chain's bonus on each link, and their word counts them.
      {"like jobs in a row pay more", "README.md", readme,
       {"jobs of one kind done one after another", "pay $5 more each time", "\"+10 bottle back x2\""},
       "a second bottle pays less"},
      {"a machine being cleaned refuses a drop", "README.md", readme,
       {"\"too dirty!\" (\"being cleaned: a moment\" while kesh cleans it)"}, "cleaned machines take"},
      {"a machine being cleaned refuses a drop", "beingCleaned", text("beingCleaned"), {"being cleaned: a moment"},
       "too dirty"},
      // A day is won on the cash it ends with: a goal reached can be lost again to walk-outs.
      {"a goal reached must stand at the day's end", "fx.goalreached", text("fx.goalreached"),
       {"goal reached!", "until the day ends"}, "the day is won"},
      {"a goal reached must stand at the day's end", "fx.goallost", text("fx.goallost"),
       {"below the goal again!", "before the day ends"}, "the day is lost"},
      {"a goal reached must stand at the day's end", "README.md", readme,
       {"must still stand when the day ends", "\"below the goal again!\""}, "a goal reached wins the day"},
      // A click that sets the bar pouring leaves without the glass: Kesh says so, with the
      // click that takes the glass once it is poured.
      {"a pour she starts is hers at the next click", "introText1.5", text("introText1.5"),
       {"comes away without it", "click the bar again"}, "and a second click takes it once poured"},
      {"a pour she starts is hers at the next click", "README.md", readme,
       {"comes away without it, saying \"pouring: click the bar again\""},
       "and a second click takes it once it is poured"},
      // The bar clicked and then the customer who asked: she waits for the glass she starts.
      {"a pour for the customer sent to next is waited for", "introText1.5", text("introText1.5"),
       {"and waits for it if the one who asked is next"}, "she brings the glass she starts"},
      {"a pour for the customer sent to next is waited for", "README.md", readme,
       {"on the customer who asked, she waits at the bar for the glass at once (\"pouring: a moment\")"},
       "she brings the glass she starts"},
      // A customer clicked again while Kesh is on her way to him gives no second visit, unless
      // she brings him a second thing.
      {"a second click on a customer she goes to", "README.md", readme,
       {"clicked again before she gets there, she says \"kesh is on her way!\""}, "she coaches him twice"},
      // A machine takes a customer for any goal left, in any order.
      {"goals in any order", "intro.newcustomer.hungrymanc", text("intro.newcustomer.hungrymanc"), {"two goals, in any order"},
       "strength first"},
      // The lost card's tip on showers cannot know whether the player mended them.
      {"a lost card's advice holds either way", "levelend.tip.showers", text("levelend.tip.showers"), {"sooner"},
       "at once"},
      // Joggers come on the first day, after the lesson: its last bubble says so first.
      {"joggers come on the first day", "tutorial_9", text("tutorial_9"), {"joggers come later", "quick run"},
       "now earn the goal. a jogger"},
      // The mat spares a customer the hearts waiting costs; a sweaty neighbour's nuisance still
      // reaches it, as it reaches a machine.
      {"the mat spares waiting, not a sweaty neighbour", "introText1.7", text("introText1.7"),
       {"waiting there", "sweaty neighbour"}, "calm spot"},
      // A sweaty neighbour's nuisance costs one point of energy ("Energy_Bonus_Sweat"); the
      // hearts show two points each.
      {"a sweaty neighbour costs half a heart", "introText1.4", text("introText1.4"), {"half a heart"},
       "just lost a heart"},
      {"the mat spares waiting, not a sweaty neighbour", "README.md", readme,
       {"waiting there costs no hearts", "sweaty customer on a machine next to the mat"}, "they lose no hearts there"},
      // A lost day's tip is advice, whatever the day came to: the card marks it as a tip.
      {"a lost card's tip reads as a tip", "levelend.tip", text("levelend.tip"), {"tip:"}, "try again"},
      {"a lost card's tip reads as a tip", "levelend.tip.towels", text("levelend.tip.towels"), {"towel"}, "try again"},
      // Away from play the quit question is a plain quit: no day is under way to leave.
      {"a plain quit speaks of no day", "quit_question", text("quit_question"), {"quit"}, "today"},
      {"a quit mid-day speaks of the day", "quit_question_day", text("quit_question_day"), {"day"}, "today"},
      {"a quit mid-run speaks of the run", "quit_question_run", text("quit_question_run"), {"run"}, "today"},
      // The pause card's "Main menu" ends what is under way as quitting does, and asks alike.
      {"leaving a day for the menu speaks of the day", "leave_question_day", text("leave_question_day"),
       {"day", "main menu"}, "today"},
      {"leaving a run for the menu speaks of the run", "leave_question_run", text("leave_question_run"),
       {"run", "main menu"}, "today"},
      {"the pause card's main menu asks first", "README.md", readme,
       {"**start again** and **main menu** ask first, as quitting does"}, "goes back to the menu at once"},
      // So does its "Start again": a stray click wiped a day half played.
      {"starting a day again speaks of the day", "restart_question_day", text("restart_question_day"),
       {"day", "again"}, "today"},
      {"starting a run again speaks of the run", "restart_question_run", text("restart_question_run"),
       {"run"}, "today"},
      // A run left before its end enters its best cash in the hiscores, as a run that ends does.
      {"a run left keeps its best in the hiscores", "quit_note_run", text("quit_note_run"), {"hiscores"}, "lost"},
      {"a run left keeps its best in the hiscores", "README.md", readme,
       {"and of the hiscores' endless list"}, "only finished runs"},
      // Quitting mid-day drops the day under way; Story starts it again.
      {"a day quit is not kept", "quit_note_day", text("quit_note_day"), {"not kept", "from its beginning"}, "saved"},
      {"an endless run quit keeps its best", "quit_note_run", text("quit_note_run"), {"best cash is kept"}, "lost"},
      // An endless run that ends in its first round reached no round.
      {"an endless run ends in a round", "levelend.endless.reached", text("levelend.endless.reached"),
       {"ended in round"}, "reached round"},
      {"an endless run ends in a round", "ui.endless.roundreached", text("ui.endless.roundreached"), {"round"},
       "round reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + ", in " + c.where);
    const std::string words = flat(c.words);
    ASSERT_FALSE(words.empty());
    for (const char* needed : c.says) EXPECT_NE(words.find(needed), std::string::npos) << needed << " in: " << words.substr(0, 300);
    EXPECT_EQ(words.find(flat(c.neverClaims)), std::string::npos) << c.neverClaims;
  }
}

// How fast hearts go in the waiting line, and what gives them back, said on the first day's
// card and in the README as the data sets them. Five hearts show ten points of energy; a
// customer in line loses one point every fTimerDecayWaiting ms of its type, a bottle of water
// gives the water station's fModifierLvl, a colour match Energy_Bonus_ColorMatching_*.
TEST(GameDataWords, TheHeartsPaceInLineIsSaidAsTheDataSetsIt) {
  GameScripts scripts(false);
  ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
  ASSERT_EQ(scripts.RunAsset(GameDataScripts::LevelScript(1, 1)), "");
  const auto number = [&](const std::string& expression) {
    if (!scripts.Run("gN = { tostring( " + expression + " ) }", "=number").empty()) return -1.0;
    const std::vector<std::string> value = scripts.StringList("gN");
    return value.empty() || value[0] == "nil" ? -1.0 : std::atof(value[0].c_str());
  };
  // What the words call each type; every type in the data has a name.
  const std::map<std::string, std::string> names = {
      {"Jogger", "a jogger"}, {"HungryManC", "hank"}, {"HungryManS", "big hank"}};
  ASSERT_EQ(scripts.Run("gTypes = {} for name in pairs( Customers ) do table.insert( gTypes, name ) end", "=all"), "");
  for (const std::string& type : scripts.StringList("gTypes")) EXPECT_EQ(names.count(type), 1u) << type << " is unnamed";
  // The seconds a heart (two points) lasts a type in line.
  const auto heartSeconds = [&](const std::string& type) {
    EXPECT_EQ(number("Customers." + type + ".nMaxEnergy"), 10) << type << ": five hearts of two points";
    const double ms = 2 * number("Customers." + type + ".fTimerDecayWaiting");
    EXPECT_GT(ms, 0) << type;
    EXPECT_EQ(std::fmod(ms, 1000.0), 0.0) << type << ": a heart lasts a whole number of seconds";
    return std::to_string(static_cast<int>(ms / 1000));
  };
  const auto hearts = [](double points) -> std::string {
    if (points == 1) return "half a heart";
    if (points == 2) return "a whole one";
    if (points == 3) return "one and a half hearts";
    return "(" + std::to_string(points) + " points)";
  };
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const auto flat = [](std::string words) {
    words = std::regex_replace(words, std::regex(R"(\s+)"), " ");
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
  };

  // The first day's card: each of the day's customer types, in the order they come.
  ASSERT_EQ(scripts.Run("gTypes = {} local seen = {}\n"
                        "for _, e in ipairs( Level.CustomerEntry.Objects ) do\n"
                        "  if not seen[ e.sName ] then seen[ e.sName ] = true table.insert( gTypes, e.sName ) end\n"
                        "end",
                        "=day"),
            "");
  const std::vector<std::string> dayTypes = scripts.StringList("gTypes");
  ASSERT_FALSE(dayTypes.empty());
  std::string cardSays = "in line, a heart lasts ";
  for (size_t i = 0; i < dayTypes.size(); ++i)
    cardSays += (i == 0 ? "" : ", ") + heartSeconds(dayTypes[i]) + (i == 0 ? " seconds for " : " for ") +
                names.at(dayTypes[i]);
  const std::string card = flat(table.GetString(str("introText1.1")).c_str());
  EXPECT_NE(card.find(cardSays), std::string::npos) << cardSays << "\n in: " << card;

  // The README: every type's pace, and what gives hearts back.
  const std::string readme = flat(ReadTextFile(kProject / "README.md"));
  const std::string pace = "a heart lasts " + heartSeconds("Jogger") + " seconds for a jogger, " +
                           heartSeconds("HungryManC") + " for hank and " + heartSeconds("HungryManS") + " for big hank";
  EXPECT_NE(readme.find(pace), std::string::npos) << pace;
  // ... and the hearts each type comes in with.
  const auto heartsIn = [&](const std::string& type) {
    static const char* const kWords[] = {"no", "one", "two", "three", "four", "five"};
    const int points = static_cast<int>(number("Customers." + type + ".nStartingEnergy"));
    if (points < 0 || points > 10) return std::string("(") + std::to_string(points) + " points)";
    return std::string(kWords[points / 2]) + (points % 2 ? " and a half" : "") + " hearts";
  };
  const std::string comeIn = "a jogger comes in with " + heartsIn("Jogger") + ", hank with " + heartsIn("HungryManC") +
                             " and big hank with " + heartsIn("HungryManS");
  EXPECT_NE(readme.find(comeIn), std::string::npos) << comeIn;
  const double machineMatch = number("KRBrellum_Setting.Scoring_Define.Energy_Bonus_ColorMatching_Machine");
  EXPECT_EQ(number("KRBrellum_Setting.Scoring_Define.Energy_Bonus_ColorMatching_Shower"), machineMatch)
      << "the words say one figure for a match on a machine or a shower";
  const std::string refills =
      "a bottle of water gives " + hearts(number("Machines.waterstation1.fModifierLvl")) + " back, and a colour match " +
      hearts(machineMatch) + " (" + hearts(number("KRBrellum_Setting.Scoring_Define.Energy_Bonus_ColorMatching_Mat")) +
      " on the mat)";
  EXPECT_NE(readme.find(refills), std::string::npos) << refills;
  // A bubble left waiting (an item asked for, or the shower once every goal is done) costs
  // Heart_Lost_On_Request_Delay points every Request_Timer_Delay ms.
  const double requestMs = number("KRBrellum_Setting.Scoring_Define.Request_Timer_Delay");
  ASSERT_EQ(std::fmod(requestMs, 1000.0), 0.0) << "the words say whole seconds";
  const std::string bubble = "loses " + hearts(number("KRBrellum_Setting.Scoring_Define.Heart_Lost_On_Request_Delay")) +
                             " every " + std::to_string(static_cast<int>(requestMs / 1000)) + " seconds until she has it";
  EXPECT_NE(readme.find(bubble), std::string::npos) << bubble;
}

// A jogger taking her first machine cheers on the Hanks beside it: each gains
// Energy_Bonus_BodyBuilder_Women points (two to a heart) and Scoring_Relationship_Bonus. The
// word over him says who cheered; the README and the card of the first day with a Hank and a
// jogger on machines side by side (the first whose card has room) say what it gives.
TEST(GameDataWords, AJoggersCheerIsSaidAsTheDataSetsIt) {
  GameScripts scripts(false);
  ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
  const auto number = [&](const std::string& expression) {
    if (!scripts.Run("gN = { tostring( " + expression + " ) }", "=number").empty()) return -1;
    const std::vector<std::string> value = scripts.StringList("gN");
    return value.empty() || value[0] == "nil" ? -1 : std::atoi(value[0].c_str());
  };
  // The jogger starts it (id 1); both Hanks take it (ids 7 to 12).
  EXPECT_EQ(number("Customers.Jogger.nID"), 1);
  for (const char* hank : {"HungryManC", "HungryManS"}) {
    const int id = number(std::string("Customers.") + hank + ".nID");
    EXPECT_TRUE(id >= 7 && id <= 12) << hank << " " << id;
  }
  const int points = number("KRBrellum_Setting.Scoring_Define.Energy_Bonus_BodyBuilder_Women");
  const int cash = number("KRBrellum_Setting.Scoring_Define.Scoring_Relationship_Bonus");
  ASSERT_EQ(points, 2) << "the words below say a whole heart";
  const std::string dollars = "$" + std::to_string(cash);

  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const auto flat = [](std::string words) {
    words = std::regex_replace(words, std::regex(R"(\s+)"), " ");
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
  };
  // Said on two lines over him, read as one.
  const std::string word =
      flat(std::regex_replace(std::string(table.GetString(str("scoreRelationship")).c_str()), std::regex("<br>"), " "));
  EXPECT_EQ(word, "cheered on by the jogger beside him!");
  const std::string card = flat(table.GetString(str("introText1.3")).c_str());
  EXPECT_NE(card.find("a jogger on her first machine cheers on any hank on a machine beside hers: a heart and " + dollars),
            std::string::npos)
      << card;
  // The mat's card: only a Hank there is cheered, not whoever waits on it.
  const std::string matCard = flat(table.GetString(str("introText1.7")).c_str());
  EXPECT_NE(matCard.find("a jogger's cheer still reaches a hank there"), std::string::npos) << matCard;
  const std::string readme = flat(ReadTextFile(kProject / "README.md"));
  EXPECT_NE(readme.find("a jogger taking her first machine cheers on any hank on a machine (or the mat) next to it: \"" + word +
                        "\" over him, a whole heart back and " + dollars),
            std::string::npos);
}

// A rule is said to the player by the first day it can touch her: on that day's card (or its
// new customer's caption), in a hint of that day's lesson, or on an earlier day. Each rule
// names the first day it can happen, read from the data, and words one text must hold.
// The jogger's cheer may instead explain itself where it happens: the word over the Hank it
// reaches names who cheered him on.
TEST(GameDataWords, EachRuleIsSaidByTheFirstDayItCanHappen) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const auto flat = [](std::string words) {
    words = std::regex_replace(words, std::regex(R"(\s+)"), " ");
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
  };
  const auto text = [&](const std::string& label) { return flat(table.GetString(str(label.c_str())).c_str()); };

  // Per day: the labels it shows, and what its data lets happen. A customer asks for an item
  // when an event other than sweating names a threshold; a jogger (id 1) cheers on a Hank
  // (ids 7 to 12) on a machine beside the cardio machine she takes first (beside: a grid cell
  // up, down, left or right, machines standing in columns and rows 0 to 2).
  const char* const kDayFacts = R"(
    gLabels = { "introText1." .. gDay }
    local overview = IntroAnimOverview.Venue1[ "Level" .. gDay ]
    if overview then table.insert( gLabels, overview.TittleLabel ) end
    local lesson = tutorial.Venue1[ "Level" .. gDay ]
    for i = 1, ( lesson and lesson.nbCommand or 0 ) do
      table.insert( gLabels, "tutorial_" .. lesson[ "tutorial" .. i ].tutorialNumber )
    end
    local requests, starters, takers = false, false, false
    for _, entry in ipairs( Level.CustomerEntry.Objects ) do
      for key, value in pairs( entry ) do
        if string.find( key, "^s%u%w*Event$" ) and key ~= "sSweatEvent" and value ~= "" then requests = true end
      end
      local id = Customers[ entry.sName ].nID
      if id == 1 then starters = true end
      if id >= 7 and id <= 12 then takers = true end
    end
    local cells = {}
    for _, place in ipairs( Level.WOMachines.Objects ) do
      local def = Machines[ place.sName ]
      if def and place.nColumn <= 2 and place.nRow <= 2 then
        table.insert( cells, { x = place.nColumn, y = place.nRow, cardio = def.nWorkOutType == 1 or def.nWorkOutType == 3 } )
      end
    end
    local besides = false
    for _, a in ipairs( cells ) do
      for _, b in ipairs( cells ) do
        if a.cardio and math.abs( a.x - b.x ) + math.abs( a.y - b.y ) == 1 then besides = true end
      end
    end
    gFacts = { requests and "requests" or "", ( starters and takers and besides ) and "cheer" or "" }
  )";
  const int days = StoryDaysIn(kAssets);
  ASSERT_GT(days, 0);
  std::vector<std::vector<std::string>> saidBy(static_cast<size_t>(days) + 1);  // the texts shown up to each day
  int firstRequestDay = 0, firstCheerDay = 0;
  for (int day = 1; day <= days; ++day) {
    GameScripts scripts(false);
    ASSERT_EQ(scripts.RunAsset("scripts/data.lua"), "");
    ASSERT_EQ(scripts.RunAsset(GameDataScripts::LevelScript(1, day)), "") << day;
    ASSERT_EQ(scripts.Run("gDay = " + std::to_string(day) + kDayFacts, "=facts"), "") << day;
    saidBy[static_cast<size_t>(day)] = saidBy[static_cast<size_t>(day) - 1];
    for (const std::string& label : scripts.StringList("gLabels")) saidBy[static_cast<size_t>(day)].push_back(text(label));
    const std::vector<std::string> facts = scripts.StringList("gFacts");
    ASSERT_EQ(facts.size(), 2u);
    if (firstRequestDay == 0 && facts[0] == "requests") firstRequestDay = day;
    if (firstCheerDay == 0 && facts[1] == "cheer") firstCheerDay = day;
  }
  ASSERT_GT(firstRequestDay, 0) << "no day has a customer ask for anything";
  ASSERT_GT(firstCheerDay, 0) << "no day has a jogger beside a Hank";

  const auto said = [&](int day, const std::vector<std::string>& words) {
    for (const std::string& shown : saidBy[static_cast<size_t>(day)]) {
      bool all = true;
      for (const std::string& word : words) all = all && shown.find(word) != std::string::npos;
      if (all) return true;
    }
    return false;
  };
  const std::string sparkling = text("scoreCleaning");
  ASSERT_FALSE(sparkling.empty());
  struct Rule {
    const char* rule;
    int firstDay;
    std::vector<std::string> words;
  } const rules[] = {
      // Every day has machines, which customers leave dirty; Kesh's cleaning scores its word.
      {"a machine cleaned pays, with its word", 1, {sparkling, "clean", "pays"}},
      // A customer done with every goal shows the shower's bubble and loses hearts till she has it.
      {"waiting for the shower costs hearts", 1, {"shower", "waiting", "costs hearts"}},
      // An item asked for: the bubble costs her hearts while it waits.
      {"a request left waiting costs hearts", firstRequestDay, {"bubble", "waits", "loses hearts"}},
  };
  for (const Rule& rule : rules)
    EXPECT_TRUE(said(rule.firstDay, rule.words))
        << rule.rule << ": not said by day 1." << rule.firstDay << ", the first it can happen";
  const std::string cheer = text("scoreRelationship");
  EXPECT_TRUE(said(firstCheerDay, {"cheers on", "hank"}) || cheer.find("jogger beside him") != std::string::npos)
      << "a jogger's cheer can happen on day 1." << firstCheerDay << "; no text by then says it, nor its word: " << cheer;
}

// A result card states only what holds for the day it ends. A day is won on its cash, with
// walk-outs, missed towels and broken showers as they came: a won card's text claims none of
// them away. A lost card tips on towels or showers only when the day missed a towel or saw a
// shower break (the level chooses those tips), so a day's own tip speaks of neither.
TEST(GameDataWords, AResultCardClaimsNothingTheDayMayNotHaveSeen) {
  const std::string xml = ReadTextFile(kAssets / "strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const auto lowered = [&](const std::string& label) {
    std::string words = table.GetString(str(label.c_str())).c_str();
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
  };
  struct Card {
    const char* prefix;
    std::vector<const char*> neverClaims;
  } const cards[] = {
      {"winText1.", {"everyone", "everybody", "nobody", "no one", "all round", "every customer", "loved", "happy",
                     "smiling", "dry", "calm", "will be back"}},
      {"loseText1.", {"towel", "broke", "break", "mend"}},
  };
  const int days = StoryDaysIn(kAssets);
  ASSERT_GT(days, 0);
  for (const Card& card : cards)
    for (int day = 1; day <= days; ++day) {
      const std::string label = card.prefix + std::to_string(day);
      const std::string words = lowered(label);
      ASSERT_FALSE(words.empty()) << label;
      for (const char* claim : card.neverClaims)
        EXPECT_EQ(words.find(claim), std::string::npos) << label << " claims \"" << claim << "\": " << words;
    }
}

}  // namespace
