#include "game/screens/options_script_bindings.h"

#include "game/screens/options_window.h"

TScriptBinding<TOptions> BindOptionsScriptFunctions(lua_State* L, TOptions& window) {
  TScriptBinding<TOptions> binding(L, window);
  binding.Method("SaveVolumes", &TOptions::SaveVolumes);
  binding.Method("SwitchFullScreen", &TOptions::SwitchFullScreen);
  return binding;
}
