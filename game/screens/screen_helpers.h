#pragma once
// Small helpers the game's screen windows share: finding named windows in a tree,
// showing and hiding them, and reaching the window script.

#include "core/base/str.h"
#include "core/ui/window.h"

class TScript;
class TWindow;
class TWindowScript;
struct lua_State;

// The named window anywhere in the tree below (and including) `root`, or null.
TWindow* FindInTree(TWindow* root, const char* name);
// The top of the tree the window lies in.
TWindow* TreeRoot(TWindow* window);
// The named window of the class, or null when it is missing or of another class.
template <class Window>
Window* FindInTreeAs(TWindow* root, const char* name) {
  TWindow* window = FindInTree(root, name);
  return window && window->IsKindOf(ClassIdOf(&Window::ClassId)) ? static_cast<Window*>(window) : nullptr;
}
void ShowWindow(TWindow* window, bool show);
void Redraw();

// The installed window manager's script, or null.
TWindowScript* GetGameScript();
lua_State* GetGameScriptState();
