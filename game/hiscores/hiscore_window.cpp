#include "game/hiscores/hiscore_window.h"

#include <string>

#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/online/qz_hiscores.h"
#include "core/ui/image_window.h"
#include "core/ui/message.h"
#include "core/ui/text_block.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/hiscores/hiscore_submit_window.h"
#include "game/hiscores/screen_script_call.h"
#include "game/profile/game_profile.h"
#include "game/screens/screen_helpers.h"

namespace {

// Children hidden at the start of every update; each state shows its own again.
constexpr const char* kStatusChildren[] = {
    "eligible", "eligibleasterisk", "server", "error", "info", "category", "local", "global", "topplayers",
    "congratulations", "dnq", "yourrank", "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown", "scrollbar",
    "emptylocal", "emptylocalendless", "emptyglobal",
};
// The string-table label of each game mode's title; there is no "gamemode3".
constexpr const char* kGameModeLabels[kGameModeCount] = {"gamemode0", "gamemode1", "gamemode2",
                                                         "gamemode4", "gamemode5", "gamemode6"};
constexpr int kLocalModeCount = 2;  // the local tables exist for story and endless play only
constexpr int kNameFontSize = 20;
constexpr int kTextLength = 64;
constexpr int kErrorLength = 512;
constexpr const char* kNoClientText = "The hiscore service is not available.";

str LookUp(const char* label, const str& argument = str()) {
  TWindowScript* script = GetGameScript();
  if (!script) return str(label);
  const str arguments[5] = {argument, str(), str(), str(), str()};
  return script->GetHost().LookUpString(str(label), arguments);
}

// The "yourrank" text: the rank goes in as the label's first argument, and where the text
// holds a "%d" (the table's number format) the rank replaces it. The text is never used as a
// format itself.
str RankText(int rank) {
  const str number = str::Format("%d", rank);
  std::string text = LookUp("yourrank", number).c_str();
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, number.c_str());
  return str(text.c_str());
}

str RowName(const char* prefix, int row) { return str::Format("%s%d", prefix, row + 1); }

int Wrap(int value, int count) {
  if (count <= 0) return 0;
  if (value < 0) return count - 1;
  if (value >= count) return 0;
  return value;
}

}  // namespace

std::unique_ptr<TWindow> THiscore::ClassId() { return std::make_unique<THiscore>(); }

THiscore::THiscore() {
  if (TGameProfile* profile = GetGameProfile()) client_ = profile->Hiscores().Client();
  globals_.Register("GetState", this, &THiscore::GetState);
  globals_.Register("ScoreAvailable", this, &THiscore::ScoreAvailable);
  globals_.Register("OnlineScoresSetUp", this, &THiscore::OnlineScoresSetUp);
  globals_.Register("UpdateText", this, &THiscore::UpdateText);
}

THiscore::~THiscore() {
  if (submitWindow_) submitWindow_->ForgetOwner();
}

TWindow* THiscore::Child(const char* name) { return FindInTree(TreeRoot(this), name); }

TText* THiscore::TextChild(const char* name) { return CastToText(Child(name)); }

void THiscore::CheckLayout() {
  if (layoutChecked_) return;
  layoutChecked_ = true;
  for (int row = 0; row < kRowCount; ++row) {
    for (const char* prefix : {"name", "score", ""}) {
      const str name = RowName(prefix, row);
      if (!TextChild(name.c_str())) DebugLog("ERROR: The hiscore screen has no text window '%s'", name.c_str());
    }
    const str image = RowName("p1_", row);
    if (!CastToImage(Child(image.c_str())))
      DebugLog("ERROR: The hiscore screen has no image window '%s'", image.c_str());
  }
  if (!TextChild("gamemode")) DebugLog("ERROR: The hiscore screen has no text window 'gamemode'");
  for (const char* name : {"scrollup", "scrolldown", "scrollbar"})
    if (!Child(name)) DebugLog("ERROR: The hiscore screen has no window '%s'", name);
}

void THiscore::FinishInit(TWindowStyle& style) {
  TWindow::FinishInit(style);
  StartAnimTimer(20, true, true, false);
  // A layout without some of its windows still works: what is missing is not shown.
  CheckLayout();
  if (GetSettingBool(setting::kHiscoreLocal))
    if (TWindow* panel = Child("leftpanel")) {
      const TRect screen = panel->GetScreenRect();
      panel->SetPosition(screen.left + 130, screen.top);
    }
  Refresh();
}

void THiscore::Refresh() {
  UpdateText();
  UpdateButtons();
}

void THiscore::UpdateButtons() { CallScreenFunction("UpdateButtons"); }

bool THiscore::ScoreAvailable() {
  int score = 0;
  int rank = 0;
  char gameData[kTextLength];
  return client_ && client_->GetUserScore(0, &score, &rank, gameData, sizeof gameData);
}

bool THiscore::OnlineScoresSetUp() const { return client_ && client_->HasService(); }

// Requests --------------------------------------------------------------------------------

bool THiscore::FailsWithoutService() {
  if (client_ && client_->HasService()) return false;
  // Nothing to contact: the screen says why at once rather than that it is contacting someone.
  state_ = kFailed;
  error_ = client_ ? TQzHiscores::kNotSetUpText : kNoClientText;
  return true;
}

void THiscore::AskForCategories() {
  state_ = kAskingCategories;
  if (!FailsWithoutService()) client_->RequestCategoryInformation();
}

void THiscore::AskForScores() {
  state_ = kAskingScores;
  if (!FailsWithoutService()) client_->RequestScores(category_);
}

void THiscore::AskAgain() {
  if (state_ == kAskingCategories || (state_ == kFailed && client_ && client_->GetCategoryCount() == 0))
    AskForCategories();
  else
    AskForScores();
}

void THiscore::OnSubmitted(bool listed) {
  clientLent_ = false;
  AskForCategories();
  submission_ = listed ? kListed : kNotListed;
  Refresh();
}

void THiscore::ForgetSubmitWindow(THiscoreSubmit* window) {
  if (submitWindow_ == window) submitWindow_ = nullptr;
}

bool THiscore::OnAnimate() {
  if (clientLent_ && !submitWindow_) {
    // The form closed (cancelled, or after its error) without an answer for this window, and
    // its request took the place of the one this window waits for: that one is made again.
    clientLent_ = false;
    if (state_ == kAskingCategories)
      AskForCategories();
    else if (state_ == kAskingScores)
      AskForScores();
    if (state_ == kFailed) Refresh();
    return true;
  }
  if (state_ != kAskingCategories && state_ != kAskingScores) return true;
  if (!client_) return true;
  char error[kErrorLength] = "";
  const int status = client_->GetStatus(error, sizeof error, nullptr);
  if (status == TQzHiscores::kBusy) return true;
  if (status == TQzHiscores::kFailed) {
    error_ = error;
    state_ = kFailed;
  } else if (state_ == kAskingCategories) {
    AskForScores();
  } else {
    state_ = kGlobalView;
  }
  Refresh();
  Redraw();
  return true;
}

// Buttons ---------------------------------------------------------------------------------

void THiscore::StepGameMode(int step) {
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  const bool online = state_ != kLocalView;
  const int count = online ? kGameModeCount : kLocalModeCount;
  profile->SetCurrentGameMode(Wrap(profile->GetCurrentGameMode() + step, count));
  // The online view asks for the new mode's list, also while the last one is on its way or
  // after it failed: the arrows stay on that view, so a press always does what it shows.
  if (online) AskAgain();
  submission_ = kNoSubmission;
}

void THiscore::StepCategory(int step) {
  const int count = client_ ? client_->GetCategoryCount() : 0;
  category_ = Wrap(category_ + step, count);
  AskForScores();
}

bool THiscore::HandleMessage(TMessage* message) {
  if (message->GetType() != kButtonPress) return false;
  const str& name = message->GetName();
  if (name == str("gamemodeleft") || name == str("gamemoderight")) {
    StepGameMode(name == str("gamemodeleft") ? -1 : 1);
  } else if (name == str("categoryleft") || name == str("categoryright")) {
    StepCategory(name == str("categoryleft") ? -1 : 1);
  } else {
    // The buttons below change the view and let the screen script hear of them too.
    if (name == str("view")) {
      submission_ = kNoSubmission;
      AskForCategories();
      Refresh();
    } else if (name == str("viewlocal")) {
      state_ = kLocalView;
      Refresh();
    } else if (name == str("scrollup") || name == str("scrolldown")) {
      firstRow_ += name == str("scrollup") ? -kRowCount : kRowCount;
      UpdateText();
    } else if (name == str("submit")) {
      OpenSubmitWindow();
    }
    return false;
  }
  Refresh();
  return true;
}

void THiscore::OpenSubmitWindow() {
  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager || submitWindow_) return;
  auto owned = std::make_unique<THiscoreSubmit>(this, client_);
  THiscoreSubmit* window = owned.get();
  const str id = window->GetIdString();
  window->SetPreset();
  manager->PushModal(std::move(owned));
  const bool built = manager->RunScriptInWindow(window, str(THiscoreSubmit::kScript));
  window->ClearPreset();
  if (!built) {
    DebugLog("ERROR: The submission form '%s' could not be built", THiscoreSubmit::kScript);
    manager->PopModalsTo(id);
    return;
  }
  submitWindow_ = window;
  window->FitToChildren();
  CallScreenFunction("SwitchModes", false);
}

// Showing the table -----------------------------------------------------------------------

void THiscore::UpdateText() {
  const bool hiscoreLocal = GetSettingBool(setting::kHiscoreLocal);
  const bool hiscoreAnon = GetSettingBool(setting::kHiscoreAnon);
  for (int row = 0; row < kRowCount; ++row)
    for (const char* prefix : {"name", "score", "", "p1_"}) ShowWindow(Child(RowName(prefix, row).c_str()), false);
  for (const char* name : kStatusChildren) ShowWindow(Child(name), false);

  if (TText* title = TextChild("gamemode")) {
    TGameProfile* profile = GetGameProfile();
    const int mode = profile ? profile->GetCurrentGameMode() : -1;
    title->SetText(mode >= 0 && mode < kGameModeCount ? LookUp(kGameModeLabels[mode]) : str());
  }

  if (state_ == kLocalView || state_ == kGlobalView) {
    // A table without rows says so, rather than showing a blank panel.
    if (FillRows(hiscoreLocal, hiscoreAnon) == 0) ShowWindow(Child(EmptyTableNote()), true);
  }

  if (state_ == kLocalView) {
    if (ScoreAvailable()) {
      ShowWindow(Child("eligible"), true);
      ShowWindow(Child("eligibleasterisk"), true);
    }
    ShowWindow(Child("info"), true);
  } else if (state_ == kGlobalView) {
    if (TText* category = TextChild("category")) {
      char name[kTextLength] = "";
      if (client_) client_->GetCategoryName(category_, name, sizeof name);
      category->SetText(PlainText(str(name)));
      ShowWindow(category, true);
    }
    ShowWindow(Child("yourrankglobalinfo"), true);
    if (submission_ != kNoSubmission) {
      ShowWindow(Child(submission_ == kListed ? "congratulations" : "dnq"), true);
      ShowWindow(Child("yourrankglobalinfo"), false);
    }
    int score = 0;
    int rank = 0;
    char gameData[kTextLength];
    if (client_ && client_->GetUserScore(1, &score, &rank, gameData, sizeof gameData)) {
      if (TText* yourRank = TextChild("yourrank")) {
        yourRank->SetText(RankText(rank));
        ShowWindow(yourRank, true);
      }
      ShowWindow(Child("yourrankglobalinfo"), false);
    }
  } else if (state_ == kFailed) {
    if (TText* error = TextChild("error")) {
      error->SetText(PlainText(error_));
      ShowWindow(error, true);
    }
  } else {
    ShowWindow(Child("server"), true);
  }

  // The notes ask to send a score: with nowhere to send it they would lead to a dead end.
  if (hiscoreLocal || !OnlineScoresSetUp())
    for (const char* name : {"info", "eligible", "eligibleasterisk"}) ShowWindow(Child(name), false);
}

const char* THiscore::EmptyTableNote() const {
  if (state_ != kLocalView) return "emptyglobal";
  const TGameProfile* profile = GetGameProfile();
  return profile && profile->GetCurrentGameMode() == 1 ? "emptylocalendless" : "emptylocal";
}

int THiscore::FillRows(bool hiscoreLocal, bool hiscoreAnon) {
  const bool global = state_ == kGlobalView;
  const int count = client_ ? client_->GetScoreCount(!global) : 0;
  if (global) {
    if (!hiscoreLocal) ShowWindow(Child("global"), true);
    if (firstRow_ > count - 5) firstRow_ = count - 5;
    if (firstRow_ < 0) firstRow_ = 0;
    if (count > kRowCount) ShowWindow(Child("scrollbar"), true);
    if (firstRow_ > 0) ShowWindow(Child("scrollbar"), true);
    ShowWindow(Child("scrollup"), firstRow_ > 0);
    ShowWindow(Child("scrolldown"), firstRow_ + kRowCount < count);
  } else {
    ShowWindow(Child(hiscoreLocal ? "topplayers" : "local"), true);
    ShowWindow(Child("scrollup"), false);
    ShowWindow(Child("scrolldown"), false);
    firstRow_ = 0;
  }

  for (int row = 0; row < kRowCount && firstRow_ + row < count; ++row) {
    int rank = 0;
    int flag = 0;
    int score = 0;
    char name[kTextLength] = "";
    char gameData[kTextLength] = "";
    if (!client_->GetScore(!global, firstRow_ + row, &rank, name, sizeof name, &flag, &score, gameData,
                           sizeof gameData))
      continue;
    if (TText* nameText = TextChild(RowName("name", row).c_str())) {
      nameText->SetText(PlainText(str(name)));
      ShowWindow(nameText, true);
      FitName(nameText);
    }
    if (TText* scoreText = TextChild(RowName("score", row).c_str())) {
      scoreText->SetText(str::Format("%d", score));
      ShowWindow(scoreText, true);
    }
    if (TText* rankText = TextChild(RowName("", row).c_str())) {
      rankText->SetText(str::Format("%d.", rank));
      ShowWindow(rankText, true);
    }
    if (flag == 0 && !hiscoreLocal && !hiscoreAnon) ShowWindow(Child(RowName("p1_", row).c_str()), true);
  }
  return count;
}

void THiscore::FitName(TText* name) {
  TTextBlock* block = name->GetBlock();
  if (!block) return;
  const TRect& box = name->GetRect();
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  for (int size = kNameFontSize; size >= 1; --size) {
    block->SetFontSize(size);
    TRect bounds;
    name->GetTextBounds(bounds);
    if (bounds.right < width && bounds.top >= 0 && bounds.bottom <= height) return;
  }
}
