// The level's flow: the dialog buttons' messages, the level's script functions, pause and
// resume, the tutorial's start and skip, and the named windows of the level screen.
#include <algorithm>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/window_manager.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/heroine/brellum_kesh.h"

#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/music/music_playlist.h"
#include "game/profile/game_profile.h"
#include "game/profile/story_progress.h"
#include "game/widgets/game_button.h"

using level_support::SetStateInt;
using story_progress::kLastStoryDay;

namespace {

constexpr char kEscapeKey[] = "\x1b";

struct TButtonPlace {
  const char* name;
  int x, y;
  bool relative;  // added to the position the caller gives
};

// Where ShowButton puts the named windows; a negative value counts back from the parent's
// far edge.
constexpr TButtonPlace kButtonPlaces[] = {
    {"menu", 478, 530, false},        {"skiptutorial", 640, -40, false}, {"BuyUpgrade", 45, 157, true},
    {"CancelUpgrade", 170, 157, true}, {"EndUpgradeMode", 670, 530, false}, {"DecorButton", 5, 530, false},
    {"ContinueTutorial", 0, 0, true}, {"ContinueTutorialtx", 0, 0, true}, {"upgrade", 535, 510, false},
};

void Show(TWindow* window, bool show) {
  if (!window) return;
  const uint32_t flags = window->GetFlags();
  window->SetFlags(show ? (flags | kWindowVisible) : (flags & ~static_cast<uint32_t>(kWindowVisible)));
}

// Places the window; a negative coordinate counts back from its parent's far edge. The
// window is kept whole on its parent: a button placed beside a hint at the screen's edge,
// or a skip button wider than the room the table leaves it, would otherwise be cut off.
void PlaceInParent(TWindow* window, int x, int y) {
  TWindow* parent = window->GetParent();
  if (parent) {
    if (x < 0) x += parent->GetWidth();
    if (y < 0) y += parent->GetHeight();
    x = std::max(0, std::min(x, parent->GetWidth() - window->GetWidth()));
    y = std::max(0, std::min(y, parent->GetHeight() - window->GetHeight()));
  }
  window->SetPosition(x, y);
}

}  // namespace

TWindow* TGame::FindScreenWindow(const str& name) const {
  TWindow* screen = GetParent();
  return screen ? screen->FindChild(name, -1) : nullptr;
}

void TGame::ShowButton(const str& name, int x, int y) {
  TWindow* window = FindScreenWindow(name);
  if (!window) return;
  Show(window, true);
  for (const TButtonPlace& place : kButtonPlaces) {
    if (name != place.name) continue;
    if (place.relative) {
      PlaceInParent(window, x + place.x, y + place.y);
    } else {
      PlaceInParent(window, place.x, place.y);
    }
    break;
  }
  if (name == "ContinueTutorial") {
    if (TWindow* text = FindScreenWindow("ContinueTutorialtx")) {
      Show(text, true);
      PlaceInParent(text, x - 60, y - 7);
    }
    continueTutorialShown_ = true;
  }
}

void TGame::HideButton(const str& name) {
  Show(FindScreenWindow(name), false);
  if (name == "DecorButton") Show(FindScreenWindow("DecorButtontx"), false);
  if (name == "ContinueTutorial") {
    Show(FindScreenWindow("ContinueTutorialtx"), false);
    continueTutorialShown_ = false;
  }
}

bool TGame::IsButtonShown(const str& name) const {
  TWindow* window = FindScreenWindow(name);
  return window && window->GetFlags() == kWindowVisible;
}

TRect TGame::GetButtonBounds(const str& name) const {
  const TWindow* window = FindScreenWindow(name);
  return window ? window->GetScreenRect() : TRect(0, 0, 0, 0);
}

bool TGame::HandleMessage(TMessage* message) {
  // Only the level's buttons speak to the level. Everything else goes on up to the screen
  // and the window script: the notice that a screen closed, above all, which the screen
  // flow waits for (the level has the focus when a restart closes the level before it).
  if (!message || message->GetType() != kLevelButtonMessage) return false;
  const str& name = message->GetName();
  if (name == "lets_workout" || name == "continue") {
    if (dialog_->GetParent() == this) {
      std::unique_ptr<TWindow> removed = RemoveChild(dialog_);
      dialogHolder_.reset(static_cast<TLevelDialog*>(removed.release()));
    }
    if (model_->GetState() == kLevelIntro) {
      dialog_->DropBackground();
      model_->SetState(kLevelPlay);
      ResetLevelStatistics();
      ShowButton("menu");
      if (tutorial_ && tutorial_->GetStepCount() > 0) StartTutorial();
      if (model_->GetScoreBoard()) model_->GetScoreBoard()->ShowScore(true);
      model_->GetRootSprite()->SetVisible(true);
    } else if (model_->GetState() == kLevelWon) {
      StoreNextDay();
      // After the last level there is nothing to go on to: the story is done, and the menu
      // says so.
      if (model_->GetLevel() > kLastStoryDay) {
        LeaveForMenu();
        return true;
      }
      TWindowManager* manager = GetInstalledWindowManager();
      if (!manager) return true;
      manager->PopModalsTo(kLevelScreenName);
      manager->PushDialog(LevelScriptName(), "", "", "");
    }
    return true;
  }
  if (name == TLevelDialog::kMainMenuMessage) {
    // A won day counts as gone on from: Story picks up at the next one.
    if (model_->GetState() == kLevelWon) StoreNextDay();
    LeaveForMenu();
    return true;
  }
  if (name == "ui.dialog.restartlevel.title") {
    TWindowManager* manager = GetInstalledWindowManager();
    if (!manager) return true;
    manager->PopModalsTo(kLevelScreenName);
    KRMusicManager::Get().Stop();
    PushLevelScript();
  }
  return true;
}

void TGame::StoreNextDay() {
  // Stored once: a second press finds the day already moved on.
  if (storedNextDay_) return;
  storedNextDay_ = true;
  SaveProgress();
  model_->AdvanceLevel();
  // Past the last day the progress is stored as such ("currentLevel" one beyond it).
  if (model_->GetLevel() > kLastStoryDay) {
    SaveProgress();
  } else if (TGameProfile* profile = GetGameProfile()) {
    profile->SetPlayerInt(prefs_key::kCurrentLevel, model_->GetLevel());
  }
}

void TGame::LeaveForMenu() {
  // The card stays on the level while its screen goes: without it, a won or lost update
  // would take the day as just ended and write its end again.
  if (dialogHolder_) AddChild(std::move(dialogHolder_), false);
  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager) return;
  manager->PopModalsTo(kLevelScreenName);
  // The player clicking through the card meant the next click for it, not for the menu.
  TLevelDialog::HoldClicksAsACardOpens();
}

str TGame::LevelScriptName() const {
  const int venue = model_->GetVenue();
  if (model_->IsEndless()) return str::Format("assets/scripts/definitions/levels/arcade%d.lua", venue);
  return str::Format("assets/scripts/definitions/levels/level%d.%d.lua", venue, model_->GetLevel());
}

void TGame::PushLevelScript() {
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->PushDialog(LevelScriptName(), "", "", "");
}

void TGame::SendGameMessage(const str& text) {
  TWindowManager* manager = GetInstalledWindowManager();
  if (text == "quit") {
    if (TGameProfile* profile = GetGameProfile()) profile->QuitToMainMenu();
  } else if (text == "ui.game.pause") {
    Pause();
  } else if (text == "ui.game.unpause") {
    Unpause();
  } else if (text == "ui.game.holdclicks") {
    // A card about to open over the pause card (the leave question).
    TLevelDialog::HoldClicksAsACardOpens();
  } else if (text == "ui.tutorial.askskip") {
    // The skip button asks first: a lesson skipped by a slip of the hand is gone for the day.
    if (model_->IsTutorialRunning()) Pause(kSkipQuestionScript);
  } else if (text == "ui.tutorial.skip") {
    SkipTutorialByChoice();
  } else if (text == "ui.dialog.restartlevel.title") {
    if (!manager) return;
    KeepBestOfRun();
    manager->PopModalsTo(kLevelScreenName);
    if (!model_->IsEndless()) {
      model_->SetResult(kResultRestarted);
      ReportLevelStatistics();
    }
    PushLevelScript();
  } else if (text == "ui.pause.quit") {
    KeepBestOfRun();
    model_->SetResult(kResultQuit);
    if (manager) {
      manager->PopModalsTo(kLevelScreenName);
      // As from a day's card: a quick second click was meant for the pause card.
      TLevelDialog::HoldClicksAsACardOpens();
    }
    ReportLevelStatistics();
  }
}

void TGame::ClearMusic() { KRMusicManager::Get().Clear(); }

bool TGame::ChooseDecor(int) { return false; }

int TGame::GetDecorUpgradePrice(int kind) {
  return kind >= 1 && kind <= 3 ? static_cast<int>(model_->GetDecorPriceFactor() * 1000.0f) : 0;
}

int TGame::GetDecorUpgradeLevel(int, int) { return -1; }

void TGame::SkipTutorial() {
  model_->StopTutorial();
  HideButton("skiptutorial");
  HideButton("ContinueTutorial");
  if (tutorial_) tutorial_->ClearSteps();
  model_->SetTutorialOutcome(1);
  if (tutorial_ && tutorial_->GetRecordedState() == kLevelUpgradeScreen) {
    SetStateInt("UpgradeScreenTime", 1);
    model_->MoveToState(kLevelUpgradeScreen);
  } else {
    model_->SetState(kLevelPlay);
  }
  SetStateInt("TutorialTime", 0);
}

void TGame::SkipTutorialByChoice() {
  if (!model_->IsTutorialRunning()) return;
  for (const TLessonCustomer& lesson : lessonCustomers_)
    if (const auto customer = lesson.customer.lock()) customer->SetEnergy(customer->GetEnergy() + lesson.energyTaken);
  lessonCustomers_.clear();
  SkipTutorial();
}

void TGame::ButtonContinue() {
  if (tutorial_) tutorial_->Continue();
  HideButton("ContinueTutorial");
}

void TGame::StartTutorial() {
  model_->StartTutorial();
  level_support::GetState("TutorialTime");
  SetStateInt("PlayTime", 0);
  SetStateInt("TutorialTime", 1);
  if (auto* button = dynamic_cast<KRButton*>(FindScreenWindow("ContinueTutorial"))) button->SetBlinking(true);
}

void TGame::TakeFocus() {
  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager || manager->GetFocusWindow() == this) return;
  TWindow* previous = manager->GetFocusWindow();
  manager->SetFocusWindow(this);
  OnFocus(previous);
}

void TGame::Pause(const char* screen) {
  // A second pause would remember "paused" as the state to return to and leave the level
  // stuck after the resume; one pause screen is enough.
  if (model_->GetState() == kLevelPaused) return;
  // The release of a carry begun before goes to the pause screen: she goes back now, not
  // left hanging over a machine for the next click.
  PutBackCarried();
  KRMusicManager::Get().Pause();
  PauseAnimations(true);
  pausedState_ = model_->GetState();
  model_->MoveToState(kLevelPaused);
  SetStateInt("PlayTime", 0);
  // The level's updates stand still under the pause screen, so the update that gives a
  // paused level the plain pointer never runs: the pause screen gets it here.
  SetCursor(0);

  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager) return;
  auto pause = std::make_unique<TModalWindow>();
  TModalWindow* window = pause.get();
  window->SetSize(800, 600);
  manager->RunScriptInWindow(window, screen);
  TWindow* previous = manager->GetFocusWindow();
  manager->PushModal(std::move(pause));
  // Escape closes the pause as it opened it: on the key's press. (The character the press
  // also types reaches the pause screen next; as its cancel key it would close the screen
  // the same press opened.) A screen without that button (the skip question) answers Escape
  // through its own cancel button.
  if (window->FindChild(str(kPauseResumeButton), -1)) window->SetHotKey(str(kEscapeKey), str(kPauseResumeButton));
  manager->SetFocusWindow(window);
  window->OnFocus(previous);
  // It opens at once, from a key or on its own, where the player was busy clicking in the gym.
  TLevelDialog::HoldClicksAsACardOpens();
}

void TGame::Unpause() {
  KRMusicManager::Get().Resume();
  TakeFocus();
  if (continueTutorialShown_) {
    Show(FindScreenWindow("ContinueTutorial"), true);
    Show(FindScreenWindow("ContinueTutorialtx"), true);
    continueTutorialShown_ = false;
  }
  lastTick_ = TPlatform::Timer();
  SetStateInt("PlayTime", 1);
  PauseAnimations(false);
  model_->MoveToState(pausedState_);
}

void TGame::PauseAnimations(bool pause) {
  const auto apply = [pause](TBrellumStateAnim* sprite) {
    if (!sprite) return;
    if (!pause) {
      sprite->Pause(false, -1);
    } else if (sprite->IsPlaying(-1)) {
      sprite->Pause(true, -1);
    }
  };
  apply(model_->GetSelectedCustomer().get());
  if (model_->GetWaitingLine())
    for (const auto& customer : model_->GetWaitingLine()->GetQueue()) apply(customer.lock().get());
  for (const auto& shower : model_->GetShowers()) apply(shower.get());
  for (const auto& machine : model_->GetMachines()) apply(machine.get());
  for (const auto& customer : model_->GetCustomers()) apply(customer.get());
  for (const auto& station : model_->GetStations()) apply(station.get());
  apply(model_->GetKesh().get());
}

void TGame::PauseOnDeactivation() {
  const int state = model_->GetState();
  if (state == kLevelPlay || state == kLevelUpgradeScreen || state == kLevelTutorialPlay)
    Pause();
}

bool TGame::IsPlayUnderWay() const {
  // Paused, what was under way is what the pause stopped: over the intro card, nothing yet.
  const int state = model_->GetState() == kLevelPaused ? pausedState_ : model_->GetState();
  switch (state) {
    case kLevelPlay:
    case kLevelTutorialPlay:
    case kLevelUpgradeScreen:
    case kLevelInterlude:
      return true;
    default:
      return false;
  }
}

void TGame::KeepBestOfRun() {
  if (!model_->IsEndless() || !IsPlayUnderWay()) return;
  SaveLevelScore();
  EnterRunInHiscores();
}

void TGame::PutBackCarried() {
  // Put back by the level, not let go by the player: no click on the customer, and no drop,
  // whatever lies under the pointer; the release to come finds nothing in hand.
  pressedCustomer_.reset();
  pressAnswered_ = false;
  SetMouseCapture(this, false);
  // A lesson carries in its own hand.
  if (tutorial_) tutorial_->LetGoOfPress();
  const std::shared_ptr<TBrellumCustomer> carried = model_->GetSelectedCustomer();
  if (!carried) return;
  // The machine showing her on it lets go first, or she would stay drawn there.
  for (const auto& machine : TLevelModel::MachineList(model_->GetMachines())) machine->LetGoOfPointer(carried);
  carried->OnMouseUp(TGamePoint{0, 0});
  model_->SetSelectedCustomer(nullptr);
}
