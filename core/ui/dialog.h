#pragma once
// TDialog: a modal window that builds itself from a dialog script. When it is pushed it
// hands the script its body and title texts (in "gDialogTable"), runs the script file in
// the window script (the windows it creates become the dialog's children) and hands the
// window script's coroutine a command that waits until this dialog has closed. Messages
// named "http=" and an address open the browser instead of anything else.

#include "core/ui/modal_window.h"

class TDialog : public TModalWindow {
 public:
  static const void* ClassId();

  TDialog(const str& script, const str& body, const str& title);

  const char* GetClassName() const override { return "TDialog"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassId() || TModalWindow::IsKindOf(classId);
  }

  // Builds the dialog; false (logged) when there is no window script or the script file is
  // missing or fails.
  bool OnAdded() override;
  bool HandleMessage(TMessage* message) override;

  // Whether the last OnAdded built the dialog.
  bool IsBuilt() const { return built_; }
  const str& GetScript() const { return script_; }
  const str& GetBody() const { return body_; }
  const str& GetTitle() const { return title_; }

 private:
  str script_;
  str body_;
  str title_;
  bool built_ = false;
};
