// The level load: ten steps, one per frame update while the level is loading, each reading
// its part of the level script's tables.
#include <algorithm>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/render/texture.h"
#include "core/script/lua_table.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/script_tables.h"
#include "game/gym/machines/machine_definition.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_steps.h"
#include "game/music/music_playlist.h"
#include "game/profile/game_profile.h"
#include "game/sprite/state_anim.h"
#include "game/widgets/loading_box.h"

namespace {

using level_support::ScriptState;

using TablePtr = std::unique_ptr<TLuaTable>;

// "Level"[key]["Objects"], or null.
TablePtr LevelObjects(const char* key) {
  TablePtr level(ReadGlobalTable(ScriptState(), "Level"));
  TablePtr part(level ? level->GetTable(key) : nullptr);
  return TablePtr(part ? part->GetTable("Objects") : nullptr);
}

TGymObjectEntry ReadEntry(const TLuaTable& table) {
  TGymObjectEntry entry;
  entry.name = table.GetString("sName", str(""));
  entry.column = TruncateToInt(table.GetNumber("nColumn", 0));
  entry.row = TruncateToInt(table.GetNumber("nRow", 0));
  return entry;
}

constexpr int kStationColumn = 4;
constexpr int kShowerColumn = 5;
constexpr const char* kCursorImages[3] = {"assets/cursor/cursor_01?colorkeyed", "assets/cursor/cursor_02?colorkeyed",
                                          "assets/cursor/cursor_03?colorkeyed"};
constexpr const char* kPreloadedSound = "assets/audio/sfx/machine_fix.ogg";

}  // namespace

bool TGame::LoadStep() {
  if (loadingBox_) loadingBox_->SetProgress(TLoadingBox::FrameForLoadStep(loadStep_));
  switch (loadStep_) {
    case 0:
      ResetLevel();
      LoadLevelScore();
      break;
    case 1:
      if (model_->IsEndless()) LoadEndlessSettings();
      LoadMusic();
      CreateTutorial();
      break;
    case 2:
      CreateScoreBoard();
      break;
    case 3:
      LoadShowers();
      break;
    case 5:
      LoadMachines();
      break;
    case 6:
      LoadAssets();
      break;
    case 7:
      LoadHeroine();
      break;
    case 8:
      if (!model_->IsEndless()) LoadCustomers();
      break;
    case 9:
      // The first play step counts from here.
      lastTick_ = TPlatform::Timer();
      break;
    default:
      break;
  }
  if (loadStep_ < kLoadStepCount) ++loadStep_;
  return loadStep_ >= kLoadStepCount;
}

void TGame::ResetLevel() {
  for (const char* name : {"menu", "skiptutorial", "ContinueTutorial"}) HideButton(str(name));
  ClearLevel();
  lessonCustomers_.clear();
  matRestingMs_ = 0;
  if (model_->GetScoreBoard()) model_->GetScoreBoard()->SetScore(0);

  TGameProfile* profile = GetGameProfile();
  const int venue = profile ? profile->GetPlayerInt(prefs_key::kCurrentMap, 1) : 1;
  int level = profile ? profile->GetPlayerInt(prefs_key::kCurrentLevel, 2) : 2;
  if (profile && profile->GetCurrentGameMode() != 0) level = 1;
  model_->StartLevel(venue, level);

  if (TWindowManager* manager = GetInstalledWindowManager()) {
    TWindow* previous = manager->GetFocusWindow();
    manager->SetFocusWindow(this);
    OnFocus(previous);
  }
}

void TGame::LoadLevelScore() {
  TablePtr level(ReadGlobalTable(ScriptState(), "Level"));
  TablePtr score(level ? level->GetTable("LevelScore") : nullptr);
  int passGoal = score ? TruncateToInt(score->GetNumber("nScorePass", 0)) : 0;
  const int expertGoal = score ? TruncateToInt(score->GetNumber("nScoreExpert", 0)) : 0;
  // The score board keeps goals in whole hundreds: an endless goal below 100 would become 0,
  // be "reached" on every tick and raise the level every 20 ms.
  if (model_->IsEndless() && passGoal < 100) {
    DebugLog("Endless level %d: pass goal %d is below 100; 100 is used", model_->GetVenue(), passGoal);
    passGoal = 100;
  }
  model_->SetGoals(passGoal, expertGoal);
}

void TGame::LoadEndlessSettings() {
  model_->SetWaitingLine(TWaitingLine::Create(model_->GetSceneRoot()));
  model_->GetWaitingLine()->SetGame(model_.get());

  TablePtr level(ReadGlobalTable(ScriptState(), "Level"));
  TablePtr settings(level ? level->GetTable("EndlessSettings") : nullptr);
  TEndlessSettings& e = endlessSettings_;
  if (settings) {
    e.creationIntervalMs = TruncateToInt(settings->GetNumber("nCreationTimeMlls", 0));
    e.intervalDecrementMs = TruncateToInt(settings->GetNumber("nDecrementMlls", 0));
    e.minArrivals = TruncateToInt(settings->GetNumber("nMinGuestCount", 0));
    e.maxArrivals = TruncateToInt(settings->GetNumber("nMaxGuestCount", 0));
    e.goalFactor = static_cast<float>(settings->GetNumber("fScorePercentage", 0));
    e.goalFactorDecrement = static_cast<float>(settings->GetNumber("fScorePercentageDecrement", 0));
  }
  // Without an interval customers would arrive on every update.
  if (e.creationIntervalMs <= 0) {
    DebugLog("Endless level %d: arrival interval %d ms is not above 0; %d ms is used", model_->GetVenue(),
             e.creationIntervalMs, TEndlessSettings::kMinCreationIntervalMs);
    e.creationIntervalMs = TEndlessSettings::kMinCreationIntervalMs;
  }
  e.shares.clear();
  TablePtr alloc(LevelObjects("CustomerAlloc"));
  for (const TTableEntry& entry : TableEntries(alloc.get())) {
    TCustomerShare share;
    share.typeName = entry.key->GetString();
    share.percent = TruncateToInt(atof(entry.value->GetString().c_str()) * 100.0);
    e.shares.push_back(share);
    // Loads the type's definition and art ahead of play.
    if (share.percent >= 0) TBrellumCustomer::CreateByType(share.typeName);
  }
  e.arrivalTimerMs = e.creationIntervalMs;
  e.nextShare = 0;
}

void TGame::LoadMusic() {
  lua_State* L = ScriptState();
  TablePtr header(ReadGlobalTable(L, "DataHeader"));
  str venueTable;
  venueTable.Printf("MusicVenue%d", model_->GetVenue());
  TablePtr music(ReadGlobalTable(L, venueTable.c_str()));
  const str base = (header ? header->GetString("path", str("")) : str("")) +
                   (music ? music->GetString("folder", str("")) : str("")) +
                   (header ? header->GetString("name", str("")) : str(""));
  const int songs = music ? TruncateToInt(music->GetNumber("sizeChunk", 0)) : 0;
  KRMusicManager& playlist = KRMusicManager::Get();
  for (int i = 0; i < songs; ++i) {
    str song;
    song.Printf("%d.ogg", i);
    playlist.AddSong(base + song);
  }
  playlist.LoadEndSong();
}

void TGame::CreateTutorial() {
  if (model_->IsEndless()) return;
  tutorial_ = FTutorialManager::Create();
  tutorial_->Load(model_->GetVenue(), model_->GetLevel());
  tutorial_->SetGame(model_.get());
  model_->SetTutorialFilter(tutorial_->IsFilterOn());
}

void TGame::CreateScoreBoard() {
  const std::shared_ptr<TScoreBoard> board = TScoreBoard::Create(kObjectLayer, model_->GetVenue(), model_->GetLevel());
  model_->SetScoreBoard(board);
  board->SetGame(model_.get());
  board->Init(kObjectLayer);
  board->SetExpertGoal(model_->GetExpertGoal());
  board->SetGoal(model_->GetPassGoal());
  model_->AddToRoot(board);
  board->ShowScore(false);
}

void TGame::LoadShowers() {
  TablePtr level(ReadGlobalTable(ScriptState(), "Level"));
  TablePtr disasters(level ? level->GetTable("Disasters") : nullptr);
  TablePtr disasterObjects(disasters ? disasters->GetTable("Objects") : nullptr);
  const str schedule = disasterObjects ? disasterObjects->GetString("Shower", str("")) : str("");

  int x = kFirstShowerX;
  TablePtr objects(LevelObjects("WOMachines"));
  for (const TTableEntry& item : TableEntries(objects.get())) {
    const TGymObjectEntry entry = ReadEntry(*item.value);
    if (entry.column != kShowerColumn) continue;
    std::shared_ptr<TShower> shower = TShower::Create(entry, schedule, kObjectLayer);
    if (!shower) continue;
    shower->SetGame(model_.get());
    shower->Setup(kObjectLayer);
    shower->SetPosition(static_cast<float>(x), 0, kAnchorTopLeft);
    model_->AddShower(shower);
    x += kShowerSpacing;
  }
}

void TGame::LoadMachines() {
  TablePtr objects(LevelObjects("WOMachines"));
  for (const TTableEntry& item : TableEntries(objects.get())) {
    const TGymObjectEntry entry = ReadEntry(*item.value);
    if (entry.column == kShowerColumn) continue;
    if (entry.column == kStationColumn) {
      std::shared_ptr<TStations> station = TStations::Create(entry, kObjectLayer);
      if (!station) continue;
      station->SetGame(model_.get());
      station->Setup(kObjectLayer);
      station->AddItemsToParent();
      model_->AddStation(station);
    } else {
      std::shared_ptr<TMachines> machine = TMachines::Create(entry, kObjectLayer);
      if (!machine) continue;
      machine->SetGame(model_.get());
      machine->Setup(kObjectLayer);
      machine->KeepBadgeClearOf(TScoreBoard::CoveredFloor());
      model_->AddMachine(machine);
    }
  }
  for (const auto& machine : model_->GetMachines()) {
    machine->UpdateHitRect();
    model_->AddObstacle(machine->GetObstacleRect());
  }
  // The stations stand in a row along the wall: each one's obstacle reaches left to the
  // one before it.
  int limit = 1000;
  for (const auto& station : model_->GetStations()) {
    TRect r = station->TBrellumAnimSprite::GetBounds(-1);
    r.left = std::min(r.left, limit);
    r.top += station->GetHeight() / 2;
    model_->AddObstacle(r);
    limit = r.left;
  }
  // The waiting line is the same on every day: she walks round its rope, not through it.
  model_->AddObstacle(TWaitingLine::RopedOffFloor());
}

void TGame::LoadAssets() {
  popupBackground_ = TSprite::Create(0, GetGameTexture(kPopupBackground));
  popupBackground_->SetVisible(true);
  popupBackground_->SetSpec(TDrawSpec(TVec2{400, 300}, 0.5f, 1.0f, 0));

  const std::shared_ptr<TBrellumStateAnim> cleanEffect = TBrellumStateAnim::Create(kCleanEffectLayer);
  cleanEffect->AddState(kCleanEffectAnimation);
  model_->SetCleanEffect(cleanEffect);
  cleanEffect->SetVisible(false);
  cleanEffect->SetPosition(0, 0);

  for (int kind = 0; kind < 3; ++kind) cursors_[kind] = TTexture::GetSimple(kCursorImages[kind]);
  preloadedSound_ = GetGameSound(kPreloadedSound, true, 1001);
}

void TGame::LoadHeroine() {
  TablePtr objects(LevelObjects("Kesh"));
  for (const TTableEntry& item : TableEntries(objects.get())) {
    std::shared_ptr<TBrellumKesh> kesh = TBrellumKesh::Create(item.value->GetString(), kObjectLayer);
    if (!kesh) continue;
    kesh->SetGame(model_.get());
    kesh->Init();
    kesh->SetObstacles(model_->GetObstacles());
    kesh->KeepOutOf(TScoreBoard::CoveredFloor());
    model_->AddHeroine(kesh);
  }
  if (model_->GetHeroines().empty()) {
    DebugLog("Level %d.%d names no heroine: the level cannot be played", model_->GetVenue(), model_->GetLevel());
    return;
  }
}

void TGame::LoadCustomers() {
  model_->SetWaitingLine(TWaitingLine::Create(model_->GetSceneRoot()));
  model_->GetWaitingLine()->SetGame(model_.get());
  TablePtr objects(LevelObjects("CustomerEntry"));
  const int count = ArrayLength(objects.get());
  // The last entry first: the schedule then holds the entries in reverse.
  for (int i = count; i >= 1; --i) {
    TablePtr entry(objects->GetTableAt(i));
    if (!entry) continue;
    std::shared_ptr<TBrellumCustomer> customer = TBrellumCustomer::CreateFromEntry(*entry, kObjectLayer);
    if (!customer) continue;
    customer->SetGame(model_.get());
    model_->AddCustomer(customer);
    if (model_->GetVenue() == 1 && model_->GetLevel() == 1 && customer->GetName() == "HungryManC") {
      lessonCustomers_.push_back({customer, customer->GetEnergy() - kLessonEnergy});
      customer->SetEnergy(kLessonEnergy);
    }
    model_->GetWaitingLine()->Schedule(customer);
  }
  // The story gauge shows how many of the level's customers have come in so far.
  if (const std::shared_ptr<TScoreBoard> board = model_->GetScoreBoard())
    board->SetCustomerCount(static_cast<int>(model_->GetCustomers().size()));
}
