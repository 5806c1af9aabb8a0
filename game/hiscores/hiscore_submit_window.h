#pragma once
// THiscoreSubmit: the modal form that sends the current player's score (and medals) to the
// hiscore service. Its layout comes from "scripts/hiscoresubmit.lua", which must define
// SwitchModes(contacting): false shows the entry form, true the "contacting" view. The
// form starts filled from script globals that the window sets as values (never pasted
// into script text): gNameEdit, gAccountEdit, gPassEdit, gRemember, gEligibleScore. They
// are cleared once the form's script has read them, so a remembered password does not
// stay readable by every later screen script.
//
// While it lives the script finds "SubmitToServer", "CancelSubmit" and "GetBestScore"; it
// polls the client every 20 ms once a submission is under way and closes itself when the
// service answered. The form's "cancel" stays usable while contacting (Escape presses it):
// it lets go of the request. A service that never answers ends in the client's time limit,
// which fails like any lost connection.

#include <memory>

#include "core/base/str.h"
#include "core/ui/modal_window.h"
#include "game/hiscores/script_globals_lease.h"

class THiscore;
class TQzHiscores;

class THiscoreSubmit : public TModalWindow {
 public:
  static constexpr const char* kScript = "scripts/hiscoresubmit.lua";

  // The client may be null (a profile without hiscores): every submission then fails
  // with a plain text instead of reaching the network.
  THiscoreSubmit(THiscore* owner, TQzHiscores* client);
  ~THiscoreSubmit() override;

  bool HandleMessage(TMessage* message) override;
  bool OnAnimate() override;

  // Sets the form's preset globals in the window script; ClearPreset takes them away
  // again once the form's script has copied them into its fields.
  void SetPreset();
  void ClearPreset();
  void SubmitToServer(const char* name, const char* accountName, const char* password, bool remember);
  // Lets go of the submission under way, if any; the score stays unsent.
  void CancelSubmit();
  str GetBestScore();
  bool IsSubmitting() const { return submitting_; }
  // The table window went first: a finished submission then only closes this window.
  void ForgetOwner() { owner_ = nullptr; }

 private:
  void ShowError(const str& text);

  THiscore* owner_;
  TQzHiscores* client_;
  bool submitting_ = false;
  TScriptGlobalsLease globals_;
};
