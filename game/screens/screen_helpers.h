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
// The screen (modal window) the window lies in, else the top of its tree: a screen shown
// over another may use the same names as the one below it.
TWindow* ScreenRoot(TWindow* window);
// The named window of the class, or null when it is missing or of another class.
template <class Window>
Window* FindInTreeAs(TWindow* root, const char* name) {
  TWindow* window = FindInTree(root, name);
  return window && window->IsKindOf(ClassIdOf(&Window::ClassId)) ? static_cast<Window*>(window) : nullptr;
}
void ShowWindow(TWindow* window, bool show);
void Redraw();

// The game's text for the string-table label, with %1% filled by `argument` (which must be
// no label reference: a number, say). The label itself when no script is installed.
str LookUpText(const char* label, const str& argument = str());

// The installed window manager's script, or null.
TWindowScript* GetGameScript();
lua_State* GetGameScriptState();
