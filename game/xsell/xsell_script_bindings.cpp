#include "game/xsell/xsell_script_bindings.h"

#include "game/xsell/xsell_window.h"

TScriptBinding<TXSellWindow> BindXSellScriptFunctions(lua_State* L, TXSellWindow& window) {
  TScriptBinding<TXSellWindow> binding(L, window);
  binding.Method("SetupXSell", &TXSellWindow::Setup);
  binding.Method("LaunchGameLink", &TXSellWindow::LaunchGameLink);
  return binding;
}
