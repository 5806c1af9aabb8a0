#include "game/screens/screen_helpers.h"

#include "core/ui/modal_root.h"
#include "core/ui/window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"

TWindow* FindInTree(TWindow* root, const char* name) { return root ? root->FindChild(str(name), -1) : nullptr; }

TWindow* TreeRoot(TWindow* window) {
  while (window && window->GetParent()) window = window->GetParent();
  return window;
}

TWindow* ScreenRoot(TWindow* window) {
  if (!window) return nullptr;
  if (TWindow* screen = window->GetModalAncestor()) return screen;
  return TreeRoot(window);
}

void ShowWindow(TWindow* window, bool show) {
  if (!window) return;
  const uint32_t flags = window->GetFlags();
  window->SetFlags(show ? (flags | kWindowVisible) : (flags & ~static_cast<uint32_t>(kWindowVisible)));
}

void Redraw() {
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->Invalidate();
}

str LookUpText(const char* label, const str& argument) {
  TWindowScript* script = GetGameScript();
  if (!script) return str(label);
  const str arguments[5] = {argument};
  return script->GetHost().LookUpString(str(label), arguments);
}

TWindowScript* GetGameScript() {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager ? manager->GetScript() : nullptr;
}

lua_State* GetGameScriptState() {
  TWindowScript* script = GetGameScript();
  return script ? script->GetState() : nullptr;
}
