#pragma once
// THiscoreSubmit: the modal form that sends the current player's score (and medals) to the
// hiscore service. Its layout comes from "scripts/hiscoresubmit.lua", which must define
// SwitchModes(contacting): false shows the entry form, true the "contacting" view. The
// form starts filled from script globals that the window sets as values (never pasted
// into script text): gNameEdit, gAccountEdit, gPassEdit, gRemember, gEligibleScore.
//
// While it lives the script finds "SubmitToServer" and "GetBestScore"; it polls the client
// every 20 ms once a submission is under way and closes itself when the service answered.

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

  // Sets the form's preset globals in the window script.
  void SetPreset();
  void SubmitToServer(const char* name, const char* accountName, const char* password, bool remember);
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
