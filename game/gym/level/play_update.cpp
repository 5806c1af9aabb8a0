// What the level does once it is loaded: the intro, the play update in its fixed order,
// endless arrivals and goal raises, the tutorial and interlude updates, the level-end test,
// the clean-up guidance and the reminder of customers left on the mat.
#include <algorithm>
#include <cstdlib>

#include "core/base/log.h"
#include "core/script/lua_table.h"
#include "core/ui/window_manager.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/script_tables.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/scoring/scoring.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/music/music_playlist.h"
#include "game/profile/story_progress.h"
#include "game/sprite/moving_particle.h"
#include "game/widgets/game_button.h"
#include "game/widgets/loading_box.h"

using level_support::Text;

namespace {

constexpr const char* kCleanupEffect = "fx/fx_cleanup_time.lua";
constexpr const char* kMatReminderEffect = "fx/fx_mat_reminder.lua";

// The station name without its upgrade digit.
str BaseName(const str& name) { return name.length() > 0 ? name.Substr(0, name.length() - 1) : name; }

}  // namespace

void TGame::PrepareIntro() {
  str texts[4];
  if (!model_->IsEndless()) {
    texts[0] = Text(str::Format("introText%d.%d", model_->GetVenue(), model_->GetLevel()));
    texts[1] = Text(str::Format("winText%d.%d", model_->GetVenue(), model_->GetLevel()));
    // The story's last day says that the season ends, whichever day that is: a day's own
    // text need not know whether another comes after it.
    if (model_->GetVenue() == story_progress::kStoryVenue && model_->GetLevel() == story_progress::kLastStoryDay)
      texts[1] = Text("winTextLastDay") + " " + texts[1];
    texts[2] = Text(str::Format("loseText%d.%d", model_->GetVenue(), model_->GetLevel()));
  } else {
    texts[0] = Text(str::Format("arcadeNoteText%d", model_->GetVenue()));
    texts[2] = Text(str::Format("arcadeLoseText%d", model_->GetVenue()));
  }
  // A level without an expert goal (endless play) shows no expert line: "0" would only puzzle.
  dialog_->SetupTexts(kPopupBackground, texts[0], texts[1], texts[2], texts[3], model_->IsEndless(),
                      model_->GetExpertGoal() <= 0);
  dialog_->SetPosition(0, 0);
  if (!model_->IsEndless())
    dialog_->SetTitle(Text("current_level2") + str::Format(" %d.%d\n\n", model_->GetVenue(), model_->GetLevel()));
  // The HUD under the card shows the cash the day starts with, story and endless alike.
  if (model_->GetScoreBoard()) model_->GetScoreBoard()->ShowScore(true);
  dialog_->ShowMode(TLevelDialog::kIntro);
  dialog_->SetScores(0, model_->GetPassGoal(), model_->GetExpertGoal(), false);
  loadingBox_.reset();
}

void TGame::IntroUpdate(int32_t step) {
  if (!dialog_->GetParent()) {
    dialog_->SetFlags(dialog_->GetFlags() | kWindowVisible);
    AddChild(std::move(dialogHolder_), false);
    loadingBox_.reset();
    model_->GetRootSprite()->SetVisible(true);
    return;
  }
  dialog_->Animate(step);
}

void TGame::PlayUpdate(int32_t step) {
  TakeFocus();
  model_->AdvancePlayTime(step);
  if (model_->IsEndless()) {
    if (model_->GetEndlessLives() > 0) EndlessArrivals(step);
    RaiseEndlessGoal();
  }
  if (model_->GetKesh()) model_->GetKesh()->Update(step);
  if (model_->GetWaitingLine()) model_->GetWaitingLine()->Update(step, static_cast<uint32_t>(model_->GetPlayTime()));
  // Copies: an object's update may take itself out of the level's lists.
  const CustomerList customers = model_->GetCustomers();
  for (const auto& customer : customers) customer->Update(step);
  LetGoOfCustomerOutOfPlay();
  for (const auto& shower : TLevelModel::ShowerList(model_->GetShowers())) shower->DisasterUpdate(step);
  for (const auto& station : TLevelModel::StationList(model_->GetStations())) station->Update(step);
  if (model_->GetScoreBoard()) model_->GetScoreBoard()->Update(step);
  UpdateFloatingTexts(step);
  for (const auto& machine : TLevelModel::MachineList(model_->GetMachines())) machine->Update(step);
  if (!CheckLevelEnd()) {
    UpdateCleanupGuidance();
    UpdateMatReminder(step);
  }
  if (model_->IsTutorialRunning() && tutorial_) {
    tutorial_->SetObservedState(model_->GetState());
    TutorialTick(step);
  }
  KeepFloorTicksClear();
}

void TGame::KeepFloorTicksClear() {
  // Once the customers' bubbles have taken their places for this tick.
  for (const auto& item : TLevelModel::ItemList(model_->GetFloorItems())) item->KeepFloorBadgeClear();
}

void TGame::StopPlay() {
  // A customer in the player's hand goes back where it was picked up rather than hang over
  // the gym, under the card, until some later release.
  PutBackCarried();
  // Nothing of play goes on through the day's end: the jobs still on Kesh's list (their
  // ticks with them) are dropped and she stands where she is, so that no job given in the
  // day's last moment is done, or answered with a word, over the cheer or the card.
  if (const std::shared_ptr<TBrellumKesh> kesh = model_->GetKesh()) {
    kesh->ResetTasks();
    kesh->Halt();
  }
  // Nobody is the last one to come in once the day is over: the tag by the door comes down
  // before the cheer and the card.
  if (model_->GetWaitingLine()) model_->GetWaitingLine()->CloseForTheDay();
}

bool TGame::CheckLevelEnd() {
  if (!model_->IsEndless()) {
    if (!model_->GetCustomers().empty() || model_->GetCleanupCount() != 0 || model_->IsTutorialRunning()) return false;
    StopPlay();
    floatingMessage_->SetVisible(false);
    HideButton("menu");
    dialog_->SetScores(GetScore(), model_->GetPassGoal(), model_->GetExpertGoal(), false);
    if (model_->IsCleanupHintOn()) {
      model_->GetSpecialEffects().FadeOutGroup(cleanupEffectId_ / 100 * 100, 2.0f);
      model_->SetCleanupHint(false);
    }
    KRMusicManager::Get().Stop();
    // Graded against the goal the player was shown: the board and the level dialog show it
    // rounded down to whole hundreds, and the board cheers once that is reached.
    if (GetScore() >= model_->GetPassGoal() / 100 * 100) {
      PlayEndEffect();
      stateAfterInterlude_ = kLevelWon;
      interludeMs_ = kWonInterludeMs;
    } else {
      KRMusicManager::Get().PlayEndSong();
      stateAfterInterlude_ = kLevelLost;
      interludeMs_ = kLostInterludeMs;
    }
    model_->MoveToState(kLevelInterlude);
    return true;
  }
  if (model_->GetEndlessLives() > 0) return false;
  StopPlay();
  KRMusicManager::Get().Stop();
  KRMusicManager::Get().PlayEndSong();
  dialog_->SetScores(GetScore(), model_->GetPassGoal(), model_->GetExpertGoal(), false);
  stateAfterInterlude_ = kLevelLost;
  interludeMs_ = kLostInterludeMs;
  model_->MoveToState(kLevelInterlude);
  return true;
}

void TGame::UpdateCleanupGuidance() {
  if (model_->IsEndless() || !model_->GetCustomers().empty() || model_->GetCleanupCount() <= 0) return;
  const bool firstTick = !model_->IsCleanupHintOn();
  if (firstTick) {
    model_->SetCleanupHint(true);
    cleanupEffectId_ = model_->GetSpecialEffects().PlayScript(kCleanupEffect, nullptr);
  }
  // The arrows keep clear of the call's words: placed anew when it has moved.
  if (KeepTidyUpCallClearOfKesh() && !firstTick && tutorial_)
    tutorial_->PlaceArrows(tutorial_->GetLeftArrowTarget(), tutorial_->GetDownArrowTarget());
  if (model_->GetFloorItems().empty()) {
    guideFreesHand_ = false;
    // The call to tidy up shows first: the arrows are placed anew, clear of its words.
    if (!firstTick && guideMachine_ && guideMachine_->IsDirty()) return;
    FindDirtyMachine();
    return;
  }
  // With both hands full of other things, a floor item she is shown could not be picked up
  // (a click on it says "Hands full!"): the arrows show where a hand is freed first, and go
  // back to the floor once one is.
  if (HandsFullOfOtherItems() != guideFreesHand_) {
    ChooseGuideItem();
    return;
  }
  // The snack cart's next power-up shows up while the arrows point at the cart: they move to
  // it, as that is what takes the click.
  if (guideFreesHand_) {
    if (!(guideFreeTarget_ == WhereAHandIsFreed())) ChooseGuideItem();
    return;
  }
  std::shared_ptr<TRequestItem> first = model_->GetKesh() ? model_->GetKesh()->GetHands().First() : nullptr;
  std::shared_ptr<TRequestItem> second = model_->GetKesh() ? model_->GetKesh()->GetHands().Second() : nullptr;
  const auto holds = [&](const std::shared_ptr<TRequestItem>& item) { return item && (item == first || item == second); };
  if (firstTick || !guideItem_) {
    ChooseGuideItem();
    return;
  }
  if (guideItem_ != model_->GetFloorItems().front() && !guideItemHeld_) {
    ChooseGuideItem();
  } else if (holds(guideItem_) && !guideItemHeld_) {
    ChooseGuideItem();
  } else if (!holds(guideItem_) && guideItem_ != model_->GetFloorItems().front()) {
    guideItem_.reset();
    guideItemHeld_ = false;
  }
}

bool TGame::KeepTidyUpCallClearOfKesh() {
  // The call stands across the gym for seconds while Kesh walks to the first job: where she
  // comes under it, it steps above or below her, the nearer way that stays on the screen
  // above the HUD, so that neither hides the other.
  constexpr int kGap = 6;
  TSpecialEffectMap& effects = model_->GetSpecialEffects();
  const int32_t group = cleanupEffectId_ / 100 * 100;
  const TRect call = effects.GroupTextArea(group);
  const auto kesh = model_->GetKesh();
  if (!kesh || !kesh->IsVisible() || call.right <= call.left) return false;
  const TRect her = kesh->GetBounds(-1);
  if (!her.Overlaps(call)) return false;
  const int up = her.top - kGap - call.bottom;
  const int down = her.bottom + kGap - call.top;
  const bool upFits = call.top + up >= 0;
  const bool downFits = call.bottom + down <= TScoreBoard::CoveredFloor().top;
  if (!upFits && !downFits) return false;
  const int by = upFits && (!downFits || -up <= down) ? up : down;
  effects.MoveGroup(group, TVec2(0, static_cast<float>(by)));
  return true;
}

void TGame::UpdateMatReminder(int32_t step) {
  // Customers not yet arrived and customers in the shower are hidden: somebody is still busy.
  const bool allResting = !model_->IsEndless() && !model_->IsTutorialRunning() && !model_->GetCustomers().empty() &&
                          std::all_of(model_->GetCustomers().begin(), model_->GetCustomers().end(),
                                      [](const std::shared_ptr<TBrellumCustomer>& customer) {
                                        return customer->IsVisible() && customer->IsStretching() &&
                                               !customer->IsCarried() && customer->GetMachine();
                                      });
  if (!allResting) {
    matRestingMs_ = 0;
    if (model_->IsMatReminderOn()) EndMatReminder();
    return;
  }
  matRestingMs_ += step;
  if (model_->IsMatReminderOn() || matRestingMs_ < TLevelModel::kMatReminderDelayMs) return;
  model_->SetMatReminder(true);
  matReminderEffectId_ = model_->GetSpecialEffects().PlayScript(kMatReminderEffect, nullptr);
  if (!tutorial_) return;
  tutorial_->SetArrowsEnabled(true);
  tutorial_->PlaceArrows(model_->GetCustomers().front()->GetMachine(), nullptr);
}

void TGame::EndMatReminder() {
  model_->SetMatReminder(false);
  model_->GetSpecialEffects().FadeOutGroup(matReminderEffectId_ / 100 * 100, 1.0f);
  if (!tutorial_ || model_->IsCleanupHintOn()) return;
  tutorial_->SetArrowsEnabled(false);
  tutorial_->HideArrows();
}

void TGame::FindDirtyMachine() {
  if (!tutorial_) return;
  tutorial_->SetArrowsEnabled(false);
  guideMachine_.reset();
  for (const auto& machine : model_->GetMachines())
    if (machine->IsDirty()) {
      guideMachine_ = machine;
      break;
    }
  if (!guideMachine_) return;
  tutorial_->SetArrowsEnabled(true);
  tutorial_->PlaceArrows(guideMachine_.lock(), nullptr);
}

bool TGame::HandsFullOfOtherItems() const {
  const std::shared_ptr<TBrellumKesh> kesh = model_->GetKesh();
  if (!kesh || !kesh->GetHands().IsFull()) return false;
  const TLevelModel::ItemList& floor = model_->GetFloorItems();
  for (const std::shared_ptr<TRequestItem>& held : kesh->GetHands().Items())
    if (std::find(floor.begin(), floor.end(), held) != floor.end()) return false;
  return true;
}

std::shared_ptr<TStations> TGame::StationThatFreesAHand() const {
  const std::shared_ptr<TBrellumKesh> kesh = model_->GetKesh();
  if (!kesh) return nullptr;
  // A shelf or a bar takes its item back; the snack cart only lets her put down the
  // power-ups, which are lost: it is shown only when nothing else frees a hand.
  std::shared_ptr<TStations> counter;
  for (const std::shared_ptr<TRequestItem>& held : kesh->GetHands().Items()) {
    const TStationKindInfo* home = held ? StationKindOfItem(held->GetItemKind()) : nullptr;
    if (!home) continue;
    for (const auto& station : model_->GetStations()) {
      if (station->GetKind() != home->objectTag || !station->IsVisible()) continue;
      if (home->style != TStationStyle::kCounter) return station;
      if (!counter) counter = station;
    }
  }
  return counter;
}

std::shared_ptr<TBrellumStateAnim> TGame::WhereAHandIsFreed() const {
  const std::shared_ptr<TStations> station = StationThatFreesAHand();
  if (!station) return nullptr;
  // The cart itself is never a job: a click on it goes to the power-up waiting on it, and
  // reaching for that with full hands is her visit to the cart. While it makes the next one,
  // the cart is shown.
  const TStationKindInfo* info = StationKindOfTag(station->GetKind());
  if (info && info->style == TStationStyle::kCounter)
    for (const auto& item : station->GetItems())
      if (item->IsVisible() && item->GetFrame() == TRequestItem::kFrameWaiting) return item;
  return station;
}

void TGame::ChooseGuideItem() {
  std::shared_ptr<TRequestItem> first = model_->GetKesh() ? model_->GetKesh()->GetHands().First() : nullptr;
  std::shared_ptr<TRequestItem> second = model_->GetKesh() ? model_->GetKesh()->GetHands().Second() : nullptr;
  guideItem_.reset();
  guideItemHeld_ = false;
  guideFreesHand_ = HandsFullOfOtherItems();
  guideFreeTarget_.reset();
  if (guideFreesHand_ && tutorial_) {
    if (const std::shared_ptr<TBrellumStateAnim> target = WhereAHandIsFreed()) {
      guideFreeTarget_ = target;
      tutorial_->SetArrowsEnabled(true);
      if (TRequestItem::Cast(target))
        tutorial_->PlaceArrows(nullptr, target);
      else
        tutorial_->PlaceArrows(target, nullptr);
      return;
    }
  }
  for (const auto& item : model_->GetFloorItems())
    if (item == first) guideItem_ = item;
  if (!guideItem_)
    for (const auto& item : model_->GetFloorItems())
      if (item == second) guideItem_ = item;
  if (!guideItem_ && !model_->GetFloorItems().empty()) guideItem_ = model_->GetFloorItems().front();
  if (!guideItem_ || !tutorial_) return;

  const bool held = guideItem_ == first || guideItem_ == second;
  guideItemHeld_ = held;
  if (!held) {
    tutorial_->SetArrowsEnabled(true);
    tutorial_->PlaceArrows(nullptr, guideItem_.lock());
    return;
  }
  // A held item is shown the way to the shelf it goes back to; other items have none.
  const TStationKindInfo* home = StationKindOfItem(guideItem_->GetItemKind());
  const char* stationName = home && home->style == TStationStyle::kShelf ? home->name : nullptr;
  std::shared_ptr<TStations> target;
  if (stationName)
    for (const auto& station : model_->GetStations())
      if (BaseName(station->GetName()) == stationName) {
        target = station;
        break;
      }
  tutorial_->SetArrowsEnabled(target != nullptr);
  if (target) tutorial_->PlaceArrows(target, nullptr);
}

void TGame::EndlessArrivals(int32_t step) {
  TEndlessSettings& e = endlessSettings_;
  e.arrivalTimerMs += step;
  if (e.arrivalTimerMs <= e.creationIntervalMs) return;
  e.arrivalTimerMs -= e.creationIntervalMs;
  // Bad data must not divide by zero or loop for ever.
  const int maximum = std::max(e.maxArrivals, e.minArrivals);
  const int count = e.minArrivals + std::rand() % (maximum - e.minArrivals + 1);
  const bool anyChance = std::any_of(e.shares.begin(), e.shares.end(), [](const TCustomerShare& s) { return s.percent > 0; });
  if (count > 0 && !anyChance) {
    DebugLog("Endless level %d: no customer type has a share above 0; nobody arrives", model_->GetVenue());
    return;
  }
  std::unique_ptr<TLuaTable> level(ReadGlobalTable(level_support::ScriptState(), "Level"));
  std::unique_ptr<TLuaTable> entries(level ? level->GetTable("CustomerEntry") : nullptr);
  std::unique_ptr<TLuaTable> objects(entries ? entries->GetTable("Objects") : nullptr);
  const int entryCount = ArrayLength(objects.get());

  int created = 0;
  while (created < count) {
    if (e.nextShare >= e.shares.size()) e.nextShare = 0;
    const TCustomerShare& share = e.shares[e.nextShare];
    if (share.percent != 0 && share.percent >= std::rand() % 100 + 1) {
      ++created;
      for (int i = entryCount; i >= 1; --i) {
        std::unique_ptr<TLuaTable> entry(objects->GetTableAt(i));
        if (!entry || entry->GetString("sName", str("")) != share.typeName) continue;
        std::shared_ptr<TBrellumCustomer> customer = TBrellumCustomer::CreateFromEntry(*entry, kObjectLayer);
        if (!customer) continue;
        customer->SetGame(model_.get());
        model_->AddCustomer(customer);
        if (model_->GetWaitingLine()) model_->GetWaitingLine()->Schedule(customer);
      }
    }
    ++e.nextShare;
  }
}

void TGame::RaiseEndlessGoal() {
  TScoring* scoring = model_->GetScoreBoard() ? model_->GetScoreBoard()->GetScoring() : nullptr;
  if (!scoring) return;
  const int goal = model_->GetScoreBoard()->GetGoal();
  // A goal of 0 would be reached on every tick.
  if (goal <= 0 || scoring->GetTotal() < goal) return;
  TEndlessSettings& e = endlessSettings_;
  e.creationIntervalMs -= e.intervalDecrementMs;
  if (e.creationIntervalMs < TEndlessSettings::kMinCreationIntervalMs)
    e.creationIntervalMs = TEndlessSettings::kMinCreationIntervalMs;
  model_->AdvanceLevel();
  int raised = static_cast<int>(static_cast<float>(goal) * e.goalFactor);
  // The board rounds down to whole hundreds: a raise that would not clear the current goal
  // (100 x 1.5, or a factor of 1 or less) would be reached again on the next tick.
  if (raised / 100 * 100 <= goal) raised = goal + 100;
  model_->GetScoreBoard()->SetGoal(raised);
  model_->GetScoreBoard()->SetLevel(model_->GetVenue(), model_->GetLevel());
  e.goalFactor -= e.goalFactorDecrement;
  if (e.goalFactor < TEndlessSettings::kMinGoalFactor) e.goalFactor = TEndlessSettings::kMinGoalFactor;
}

void TGame::TutorialUpdate(int32_t step) {
  if (!model_->IsTutorialRunning()) return;
  if (model_->GetKesh()) model_->GetKesh()->Update(step);
  TutorialTick(step);
  if (model_->GetScoreBoard()) model_->GetScoreBoard()->Update(step);
  for (const auto& shower : TLevelModel::ShowerList(model_->GetShowers())) shower->DisasterUpdate(step);
  for (const auto& station : TLevelModel::StationList(model_->GetStations())) station->Update(step);
  // The machines stand still while the lesson speaks, but a word one of them said (a drop
  // the lesson refused) goes in its time, as in play.
  for (const auto& machine : TLevelModel::MachineList(model_->GetMachines())) {
    machine->CountDownMessage(step);
    machine->KeepTickClearOfHeroine();
  }
  KeepFloorTicksClear();
  UpdateButtons(step);
  UpdateFloatingTexts(step);
}

void TGame::TutorialTick(int32_t step) {
  // The floating words are moved on by the update that calls this, once a tick: a second
  // step here would halve the time a word stays up to be read while a lesson runs.
  if (!tutorial_) return;
  tutorial_->Update(step);
  tutorial_->HideArrowsAtCarried();
  // A hint it has just shown makes way for the words at once, not an update later; and the
  // bubbles make way for an arrow it has just placed.
  model_->KeepWordsOffNewHint();
  for (const auto& customer : TGame::CustomerList(model_->GetCustomers())) customer->PlaceBubbleAgain();
  if (model_->IsTutorialFilterOn() && tutorial_->GetStepCount() <= tutorial_->GetUnrestrictedCount()) {
    model_->SetTutorialFilter(false);
    tutorial_->SetFilter(false);
    // On the first days the button stays up until the lesson's end, as a hint's end leaves it:
    // hidden here, the next hint would show it again a moment later.
    if (model_->GetLevel() > tutorial_->GetSkipLevelLimit()) HideButton("skiptutorial");
  }
}

void TGame::UpdateButtons(int32_t step) {
  if (model_->IsTutorialRunning())
    if (auto* button = dynamic_cast<KRButton*>(FindScreenWindow("ContinueTutorial"))) button->UpdateBlink(step);
  if (model_->GetState() == kLevelUpgradeScreen) {
    if (model_->GetScoreBoard()) model_->GetScoreBoard()->LayoutForUpgrade();
    if (TWindow* end = FindScreenWindow("EndUpgradeMode")) {
      end->SetPosition(415, 533);
      if (auto* button = dynamic_cast<KRButton*>(end)) button->UpdateBlink(step);
    }
  }
}

void TGame::InterludeUpdate(int32_t step) {
  interludeMs_ -= step;
  UpdateFloatingTexts(step);
  if (model_->GetKesh()) model_->GetKesh()->Update(step);
  if (interludeMs_ <= 0) model_->MoveToState(stateAfterInterlude_);
}

void TGame::UpdateFloatingTexts(int32_t step) { model_->UpdateFloatingTexts(step); }

void TGame::ClearLevel() {
  // The guidance's links are weak: letting go of them first frees nothing.
  guideItem_.reset();
  guideMachine_.reset();
  guideFreeTarget_.reset();
  model_->Clear();
  KRMusicManager::Get().Clear();
}
