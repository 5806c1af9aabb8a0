#include "core/ui/modal_window.h"

#include <cctype>

#include "core/base/log.h"
#include "core/ui/button.h"
#include "core/ui/message.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_services.h"

namespace {

char UpperKey(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

str Lower(const str& text) {
  std::string lower(text.c_str());
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return str(lower.c_str());
}

bool Contains(const str& text, const char* part) { return std::string(text.c_str()).find(part) != std::string::npos; }

// Visible itself and in every ancestor up to (not including) the first modal root.
bool VisibleUpToModal(TWindow* window) {
  for (TWindow* w = window; w; w = w->GetParent()) {
    if (!w->IsVisible()) return false;
    if (w->GetFlags() & kWindowModalRoot) break;
  }
  return true;
}

// Depth first, newest child first: the first visible default and cancel buttons.
void FindDefault(TWindow* window, TButton*& defaultButton, TButton*& cancelButton) {
  for (TWindow* child : window->GetChildren()) {
    if (defaultButton && cancelButton) return;
    if (TButton* button = CastToButton(child); button && VisibleUpToModal(child)) {
      if (!defaultButton && button->IsDefaultButton()) defaultButton = button;
      if (!cancelButton && button->IsCancelButton()) cancelButton = button;
    }
    FindDefault(child, defaultButton, cancelButton);
  }
}

}  // namespace

str NormalizeHotKey(const str& keyText) {
  const str text = Lower(keyText);
  const std::string raw(text.c_str());
  if (raw.empty()) return str("");
  std::string prefix;
  if (raw.size() > 1 && raw[0] == '@') {
    prefix = "@";
  } else {
    if (Contains(text, "shift-")) prefix += "shift-";
    if (Contains(text, "ctrl-") || Contains(text, "control-")) prefix += "ctrl-";
    if (Contains(text, "alt-")) prefix += "alt-";
  }
  prefix += UpperKey(raw.back());
  return str(prefix.c_str());
}

const void* TModalWindow::ClassId() { return ClassIdOf(&TModalWindow::ClassId); }

TModalWindow* CastToModalWindow(TWindow* window) {
  return window && window->IsKindOf(TModalWindow::ClassId()) ? static_cast<TModalWindow*>(window) : nullptr;
}

TModalWindow::TModalWindow() { SetFlagBits(kWindowModalRoot | kWindowFocusRoot, true); }

TModalWindow::~TModalWindow() {
  // Scripts wait for this notice; it names the window by its id string.
  if (GetInstalledWindowManager()) PostWindowMessage(std::make_unique<TMessage>(kModalClosed, GetIdString(), nullptr));
  tasks_.Clear();
}

bool TModalWindow::OnAdded() {
  clock_.Start();
  return true;
}

void TModalWindow::FinishInit(TWindowStyle& style) {
  FitToChildren();
  TWindow::FinishInit(style);
}

bool TModalWindow::HandleMessage(TMessage* message) {
  if (message->GetType() != kCloseWindow) return false;
  if (message->GetName().c_str()[0] == '\0') return true;
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->PopModalsTo(message->GetName());
  return true;
}

bool TModalWindow::OnChar(char ch) {
  if (ch != 13 && ch != 27) return false;
  TButton* defaultButton = nullptr;
  TButton* cancelButton = nullptr;
  FindDefault(this, defaultButton, cancelButton);
  if (ch == 13 && defaultButton && defaultButton->Fire()) return true;
  if (ch == 27 && cancelButton && cancelButton->Fire()) return true;

  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager) return true;
  TWindow* from = manager->GetFocusWindow() ? manager->GetFocusWindow() : this;
  manager->RouteMessage(std::make_unique<TMessage>(kDefaultAction, str(""), from));
  return true;
}

bool TModalWindow::OnKeyDown(char key, int modifiers) {
  std::string text;
  if (modifiers & 1) text += "shift-";
  if (modifiers & 2) text += "ctrl-";
  if (modifiers & 4) text += "alt-";
  text += key;
  auto entry = hotKeys_.find(NormalizeHotKey(str(text.c_str())));
  if (entry == hotKeys_.end()) entry = hotKeys_.find(NormalizeHotKey(str((std::string("@") + key).c_str())));
  if (entry == hotKeys_.end()) return false;
  PressHotKeyButton(entry->second);
  return true;
}

void TModalWindow::OnFocus(TWindow* previous) {
  (void)previous;
  if (!focusChild_) return;
  if (TWindowServices* services = GetWindowServices()) services->SetFocusWindow(focusChild_);
}

void TModalWindow::SetHotKey(const str& keyText, const str& buttonName) {
  const str key = NormalizeHotKey(keyText);
  if (buttonName.c_str()[0] == '\0')
    hotKeys_.erase(key);
  else
    hotKeys_[key] = buttonName;
}

void TModalWindow::SetCovering(TWindow* window, bool covers) {
  if (covers)
    covering_.insert(window);
  else
    covering_.erase(window);
  const uint32_t flags = GetFlags() & kWindowSettableFlags;
  SetFlags(covering_.empty() ? (flags & ~kWindowOpaque) : (flags | kWindowOpaque));
}

void TModalWindow::SetFocusChild(TWindow* child) {
  focusChild_ = child;
  TWindowServices* services = GetWindowServices();
  if (child && services && services->GetFocusWindow() == this) services->SetFocusWindow(child);
}

void TModalWindow::PressHotKeyButton(const str& buttonName) {
  TWindow* child = FindChild(buttonName, -1);
  if (TButton* button = CastToButton(child)) {
    button->DoPress();
    return;
  }
  DebugLog("ERROR: Hot key button not found. Button:'%s'", buttonName.c_str());
}
