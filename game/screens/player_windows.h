#pragma once
// The windows of the player screens: the list of players to choose from, the name entry
// and the game's text edit.

#include <memory>

#include "core/asset/asset_map.h"
#include "core/script/script_binding.h"
#include "core/ui/text_edit.h"
#include "core/ui/window.h"

class TSound;

// TChoosePlayer ("ChoosePlayerWindow"): hands the players to the screen script's
// UpdatePlayerChoices(current, count, names) and reports which player button is selected.
// The names go to the script as string values, never as script text, so a name holds any
// bytes; they come ready to show, their markup characters escaped, so a name typed as a
// tag shows as typed.
class TChoosePlayer : public TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId();
  static constexpr int kMaxShownPlayers = 10;

  TChoosePlayer();
  ~TChoosePlayer() override;

  const char* GetClassName() const override { return "TChoosePlayer"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TChoosePlayer::ClassId) || TWindow::IsKindOf(classId);
  }
  void FinishInit(TWindowStyle& style) override;

  // Script functions.
  void SetPlayerChoices();
  int GetCurrentSelectedUser();
  str GetSelectedPlayerName();

 private:
  TScriptBinding<TChoosePlayer> scriptFunctions_;
};

// TEnterName ("EnterNameWindow"): keeps the name in "nameedit" free of leading blanks and
// shows the confirm button "enterok" only while there is a name; a dimmed stand-in
// "enterokidle", where the screen has one, only while there is none. Its note line "note",
// where the screen has one, says when the name has reached the field's limit; whatever
// else the screen wrote there (a name that is taken) goes once the name changes.
class TEnterName : public TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId();

  const char* GetClassName() const override { return "TEnterName"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TEnterName::ClassId) || TWindow::IsKindOf(classId);
  }
  void FinishInit(TWindowStyle& style) override;
  bool HandleMessage(TMessage* message) override;

 private:
  // Writes the note for the name as it now stands.
  void UpdateNote(TTextEdit* edit);

  // The name the note was last written for.
  str notedName_;
};

// TCustomTextEdit ("TextEdit", in place of the engine's): a text edit that clicks as it is
// typed in, may clear its first text on first use ("clearinitial"), and shows the window
// named by "enablewindow" only while it holds text. In UTF-8 mode it takes any printable
// character, one that no font has too: the text draws it as a box, and the name keeps it.
class TCustomTextEdit : public TTextEdit {
 public:
  static std::unique_ptr<TWindow> ClassId();

  const char* GetClassName() const override { return "TCustomTextEdit"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TCustomTextEdit::ClassId) || TTextEdit::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool AllowEdit(int kind, uint32_t character) override;
  bool AllowChar(int kind, uint32_t codePoint) override;
  // Typed into, the edit becomes its screen's focus child: a card that comes over the
  // screen and goes (or a click beside the field) hands the typing back to it.
  void OnFocus(TWindow* previous) override;

 private:
  void ClearInitialText();
  void UpdateEnableWindow(int change);

  TAssetMap sounds_;
  std::shared_ptr<TSound> typingSound_;
  bool initialCleared_ = true;
  str enableWindow_;
};
