#include "core/ui/dialog.h"

#include <cstring>

#include "core/base/log.h"
#include "core/ui/message.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"

namespace {

constexpr const char kLinkPrefix[] = "http=";

TWindowScript* InstalledScript() {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager ? manager->GetScript() : nullptr;
}

}  // namespace

const void* TDialog::ClassId() { return ClassIdOf(&TDialog::ClassId); }

TDialog::TDialog(const str& script, const str& body, const str& title) : script_(script), body_(body), title_(title) {}

bool TDialog::OnAdded() {
  TModalWindow::OnAdded();
  built_ = false;
  TWindowScript* script = InstalledScript();
  if (!script) {
    DebugLog("ERROR: Dialog '%s' needs a window script", script_.c_str());
    return false;
  }
  script->SetDialogTexts(body_, title_);
  if (!script->RunWindowFile(script_)) return false;
  built_ = true;
  script->HandOverDialogWait(GetIdString());
  return true;
}

bool TDialog::HandleMessage(TMessage* message) {
  const char* name = message->GetName().c_str();
  const size_t prefix = std::strlen(kLinkPrefix);
  if (std::strncmp(name, kLinkPrefix, prefix) != 0) return TModalWindow::HandleMessage(message);
  const str url(name + prefix);
  if (url.length() > 0)
    if (TWindowScript* script = InstalledScript()) script->GetHost().OpenBrowser(url);
  return true;
}
