#include "game/hiscores/hiscore_submit_window.h"

#include "core/base/log.h"
#include "core/online/hiscore_safe_text.h"
#include "core/online/qz_hiscores.h"
#include "core/script/lua_stack.h"
#include "core/ui/message.h"
#include "core/ui/script_widgets.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_edit.h"
#include "core/ui/window_manager.h"
#include "game/hiscores/hiscore_name.h"
#include "game/hiscores/hiscore_window.h"
#include "game/hiscores/screen_script_call.h"
#include "game/profile/game_profile.h"
#include "game/screens/screen_helpers.h"

namespace {

constexpr int kErrorLength = 512;
constexpr const char* kNoClientText = "The hiscore service is not available.";
constexpr const char* kNothingSentText = "There is no new score to send.";
constexpr const char* kNameNotCarriedText =
    "The hiscore service takes names in plain letters only (A to Z, digits and signs).";

void SetGlobal(lua_State* L, const char* name, const str& value) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, name);
  PushLuaString(L, value);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void SetGlobal(lua_State* L, const char* name, bool value) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, name);
  lua_pushboolean(L, value ? 1 : 0);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void SetGlobal(lua_State* L, const char* name, int value) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, name);
  lua_pushnumber(L, value);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

THiscoreSubmit::THiscoreSubmit(THiscore* owner, TQzHiscores* client) : owner_(owner), client_(client) {
  globals_.Register("SubmitToServer", this, &THiscoreSubmit::SubmitToServer);
  globals_.Register("CancelSubmit", this, &THiscoreSubmit::CancelSubmit);
  globals_.Register("GetBestScore", this, &THiscoreSubmit::GetBestScore);
}

THiscoreSubmit::~THiscoreSubmit() {
  if (owner_) owner_->ForgetSubmitWindow(this);
}

void THiscoreSubmit::SetPreset() {
  lua_State* L = globals_.GetState();
  if (!L) return;
  // Values, not script text: a name or password holding quotes stays a plain string.
  TGameProfile* profile = GetGameProfile();
  SetGlobal(L, "gNameEdit", profile ? HiscoreSendableName(profile->GetCurrentUserName()) : str());
  str account;
  str password;
  const bool stored = client_ && client_->GetStoredAccount(account, password);
  SetGlobal(L, "gAccountEdit", stored ? account : str());
  SetGlobal(L, "gPassEdit", stored ? password : str());
  SetGlobal(L, "gRemember", stored);
  int score = 0;
  int rank = 0;
  char gameData[64];
  if (!client_ || !client_->GetUserScore(0, &score, &rank, gameData, sizeof gameData)) score = 0;
  SetGlobal(L, "gEligibleScore", score);
}

void THiscoreSubmit::ClearPreset() {
  lua_State* L = globals_.GetState();
  if (!L) return;
  for (const char* name : {"gNameEdit", "gAccountEdit", "gPassEdit", "gRemember", "gEligibleScore"}) {
    TLuaStackGuard guard(L);
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
}

str THiscoreSubmit::GetBestScore() {
  int score = 0;
  int rank = 0;
  char gameData[64];
  if (!client_ || !client_->GetUserScore(0, &score, &rank, gameData, sizeof gameData)) score = 0;
  return str::Format("%d", score);
}

void THiscoreSubmit::SubmitToServer(const char* name, const char* accountName, const char* password, bool remember) {
  // A second call while the first is under way would replace its request, and the
  // first answer would never be seen.
  if (submitting_) return;
  const int what = TQzHiscores::kSubmitScore | TQzHiscores::kSubmitMedals;
  // Without an account the score goes in anonymously under the player's name, and the
  // remembered account (if any) is forgotten.
  const bool anonymous = accountName[0] == '\0';
  const char* sentName = anonymous ? name : accountName;
  if (client_ && !client_->HasService()) {
    // Nowhere to send it: the remembered account and the score stay as they are.
    CallScreenFunction("SwitchModes", true);
    ShowError(str(TQzHiscores::kNotSetUpText));
    return;
  }
  bool started = false;
  if (client_) {
    if (anonymous)
      started = client_->Submit(name, "", false, what);
    else
      started = client_->Submit(accountName, password, remember, what);
  }
  CallScreenFunction("SwitchModes", true);
  if (!started) {
    // Nothing went out, so there is nothing to wait for. A typed name the service cannot
    // carry is the player's to change: say so rather than that there is no score.
    if (!client_)
      ShowError(str(kNoClientText));
    else
      ShowError(str(IsHiscoreSafeText(str(sentName)) ? kNothingSentText : kNameNotCarriedText));
    return;
  }
  if (owner_) owner_->LendClient();
  submitting_ = true;
  StartAnimTimer(20, true, true, false);
}

void THiscoreSubmit::CancelSubmit() {
  if (!submitting_) return;
  submitting_ = false;  // the timer stops at its next turn
  if (client_) client_->CancelRequest();
}

void THiscoreSubmit::ShowError(const str& text) {
  if (TText* error = CastToText(FindChild(str("submiterror"), -1))) {
    error->SetText(PlainText(text));  // the service's own words, never markup
    ShowWindow(error, true);
  }
  ShowWindow(FindChild(str("submitconnect"), -1), false);
  // The error's OK takes the place of "cancel": there is nothing left to cancel.
  ShowWindow(FindChild(str("cancel"), -1), false);
  ShowWindow(FindChild(str("submiterrorok"), -1), true);
  Redraw();
}

bool THiscoreSubmit::OnAnimate() {
  if (!submitting_ || !client_) return false;
  char error[kErrorLength] = "";
  int listed = 0;
  const int status = client_->GetStatus(error, sizeof error, &listed);
  if (status == TQzHiscores::kBusy) return true;
  submitting_ = false;
  if (status == TQzHiscores::kFailed) {
    ShowError(str(error));
    return false;
  }
  THiscore* owner = owner_;
  if (owner) owner->ForgetSubmitWindow(this);
  owner_ = nullptr;
  // Popping hands this window to the manager's delete list; it is deleted after this call.
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->PopModalsTo(GetIdString());
  if (owner) owner->OnSubmitted(listed == 1);
  return false;
}

bool THiscoreSubmit::HandleMessage(TMessage* message) {
  if (message->GetType() != kTextEditChanged) return TModalWindow::HandleMessage(message);
  auto filled = [this](const char* name) {
    auto* edit = dynamic_cast<TTextEdit*>(FindChild(str(name), -1));
    return edit && edit->GetText().length() > 0;
  };
  if (TWindow* button = FindChild(str("submittoserver"), -1)) {
    const bool show = filled("nameedit") || filled("accountedit");
    ShowWindow(button, show);
    if (!show)
      if (auto* scriptButton = dynamic_cast<TScriptButton*>(button)) scriptButton->OnHidden();
  }
  Redraw();
  return true;
}
