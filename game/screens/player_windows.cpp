#include "game/screens/player_windows.h"

#include "core/base/log.h"
#include "core/lua/lua.h"
#include "core/script/lua_stack.h"
#include "core/sound/sound.h"
#include "core/ui/button.h"
#include "core/ui/modal_root.h"
#include "core/ui/modal_window.h"
#include "core/ui/message.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_placeholder.h"
#include "core/ui/text_window.h"
#include "core/ui/window_script.h"
#include "core/ui/window_style.h"
#include "game/profile/game_profile.h"
#include "game/screens/player_script_bindings.h"
#include "game/screens/screen_helpers.h"

namespace {

constexpr const char* kTypingSound = "audio/sfx/sfx_typing_01.ogg";

// The screen may stand a dimmed button in the confirm button's place while there is no name
// ("enterokidle"): it shows exactly while the confirm button does not. Hidden, it lets go of
// the pointer it holds after a press, or the confirm button that now covers it would not get
// the next click.
void ShowConfirmStandIn(TWindow* root, bool show) {
  TWindow* standIn = FindInTree(root, "enterokidle");
  if (!standIn) return;
  ShowWindow(standIn, show);
  if (!show) standIn->OnMouseLeave();
}

}  // namespace

// TChoosePlayer ----------------------------------------------------------------------------

std::unique_ptr<TWindow> TChoosePlayer::ClassId() { return std::make_unique<TChoosePlayer>(); }

TChoosePlayer::TChoosePlayer() : scriptFunctions_(BindChoosePlayerScriptFunctions(GetGameScriptState(), *this)) {}

TChoosePlayer::~TChoosePlayer() { scriptFunctions_.Unbind(GetGameScriptState()); }

void TChoosePlayer::FinishInit(TWindowStyle& style) {
  TWindow::FinishInit(style);
  SetPlayerChoices();
}

void TChoosePlayer::SetPlayerChoices() {
  TGameProfile* profile = GetGameProfile();
  TWindowScript* script = GetGameScript();
  if (!profile || !script) return;
  lua_State* L = script->GetState();
  TLuaStackGuard guard(L);
  lua_getglobal(L, "UpdatePlayerChoices");
  if (!lua_isfunction(L, -1)) {
    DebugLog("TChoosePlayer: the screen script defines no UpdatePlayerChoices");
    return;
  }
  const int count = profile->GetNumUsers();
  lua_pushnumber(L, profile->GetCurrentUserIndex());
  lua_pushnumber(L, count);
  lua_newtable(L);
  for (int i = 0; i < count && i < kMaxShownPlayers; ++i) {
    PushLuaString(L, PlainText(profile->GetUserName(i)));
    lua_rawseti(L, -2, i + 1);
  }
  script->RunFunction(3, 0);
}

int TChoosePlayer::GetCurrentSelectedUser() {
  TWindow* root = TreeRoot(this);
  for (int i = 0; i < kMaxShownPlayers; ++i) {
    str name;
    name.Printf("button%d", i);
    if (auto* button = FindInTreeAs<TButton>(root, name.c_str()))
      if (button->GetToggleState()) return i;
  }
  return 0;
}

str TChoosePlayer::GetSelectedPlayerName() {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetUserName(GetCurrentSelectedUser()) : str();
}

// TEnterName -------------------------------------------------------------------------------

std::unique_ptr<TWindow> TEnterName::ClassId() { return std::make_unique<TEnterName>(); }

void TEnterName::FinishInit(TWindowStyle& style) {
  TWindow* root = ScreenRoot(this);
  auto* edit = FindInTreeAs<TTextEdit>(root, "nameedit");
  if (TWindow* ok = FindInTree(root, "enterok")) {
    const bool named = edit && edit->GetText().length() > 0;
    if (!named) ShowWindow(ok, false);
    ShowConfirmStandIn(root, !named);
  }
  // A name the screen starts with (a rename) may fill the field already.
  if (edit) UpdateNote(edit);
  TWindow::FinishInit(style);
}

void TEnterName::UpdateNote(TTextEdit* edit) {
  notedName_ = edit->GetText();
  TText* note = CastToText(FindInTree(ScreenRoot(this), "note"));
  if (!note) return;
  note->SetText(edit->IsFull() ? LookUpText("entername_full", str::Format("%d", edit->GetMaxLength())) : str());
}

bool TEnterName::HandleMessage(TMessage* message) {
  if (message->GetType() != kTextEditChanged) return false;
  TWindow* root = ScreenRoot(this);
  auto* edit = FindInTreeAs<TTextEdit>(root, "nameedit");
  str text = edit ? edit->GetText() : str();
  int blanks = 0;
  while (blanks < text.length() && text.c_str()[blanks] == ' ') ++blanks;
  if (blanks > 0) {
    text = text.Substr(blanks, -1);
    edit->SetText(text);
  }
  TWindow* ok = FindInTree(root, "enterok");
  ShowWindow(ok, text.length() > 0);
  ShowConfirmStandIn(root, text.length() == 0);
  // A press that changed nothing (an ignored character) leaves the note as it is.
  if (edit && text != notedName_) UpdateNote(edit);
  Redraw();
  if (ok && text.length() == 0) ok->OnMouseLeave();
  return true;
}

// TCustomTextEdit --------------------------------------------------------------------------

std::unique_ptr<TWindow> TCustomTextEdit::ClassId() { return std::make_unique<TCustomTextEdit>(); }

void TCustomTextEdit::Init(TWindowStyle& style) {
  // Loaded once: a missing sound is logged once, not at every key.
  sounds_.SetAutoLoad(true);
  typingSound_ = sounds_.GetSound(kTypingSound);
  initialCleared_ = !style.GetBool("clearinitial", false);
  enableWindow_ = style.GetString("enablewindow", str());
  TTextEdit::Init(style);
}

bool TCustomTextEdit::OnMouseUp(const TWindowPoint& point) {
  if (!initialCleared_) {
    ClearInitialText();
    return true;
  }
  return TTextEdit::OnMouseUp(point);
}

bool TCustomTextEdit::AllowEdit(int kind, uint32_t character) {
  if (!initialCleared_) ClearInitialText();
  if (!TTextEdit::AllowEdit(kind, character)) return false;
  if (kind == kEditInsert) {
    if (typingSound_) typingSound_->Play(false);
    UpdateEnableWindow(+1);
  } else if (kind == kEditDeleteOrMove && character == 8) {
    UpdateEnableWindow(-1);
  }
  return true;
}

bool TCustomTextEdit::AllowChar(int kind, uint32_t codePoint) {
  if (kind == kEditInsert && IsUtf8() && Utf8Length(GetText()) < GetMaxLength() && DrawsAsPlaceholder(codePoint))
    return AllowEdit(kind, codePoint < 128 ? codePoint : ' ');
  return TTextEdit::AllowChar(kind, codePoint);
}

void TCustomTextEdit::OnFocus(TWindow* previous) {
  TTextEdit::OnFocus(previous);
  if (auto* modal = dynamic_cast<TModalWindow*>(GetModalAncestor())) modal->SetFocusChild(this);
}

void TCustomTextEdit::ClearInitialText() {
  initialCleared_ = true;
  SetText(str());
}

void TCustomTextEdit::UpdateEnableWindow(int change) {
  if (enableWindow_.length() == 0) return;
  TWindow* modal = GetModalAncestor();
  TWindow* target = FindInTree(modal ? modal : TreeRoot(this), enableWindow_.c_str());
  if (!target) return;
  // Counted in characters: a character of several bytes deleted last empties the edit.
  const int length = IsUtf8() ? Utf8Length(GetText()) : GetText().length();
  ShowWindow(target, change + length >= 1);
  Redraw();
}
