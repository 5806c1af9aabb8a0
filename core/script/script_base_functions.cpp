// The globals every script state starts with.
#include <cstring>

#include "core/base/log.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "core/script/lua_stack.h"
#include "core/script/native_function.h"
#include "core/script/script.h"

namespace {

// The error handler of every script call: errors end up in the log.
void Alert(const str& message) { DebugLog("Lua error: %s", message.c_str()); }

// Debug output of scripts; release builds drop it.
void DebugOut(const str&) {}

// DumpTable(t) sends a readable listing of t to DebugOut. Nesting is cut off past an indent
// of 10, so a table that contains itself still ends.
constexpr const char* kDumpTableText = R"(
function _Internal_DumpEntry( key, value, indent )
  local pad = ""
  for i = 1, indent do pad = pad .. " " end
  if type( value ) == "table" then
    return pad .. tostring( key ) .. " -> {\n" .. _Internal_DumpTable( value, indent + 2 ) .. pad .. "}\n"
  end
  return pad .. tostring( key ) .. " -> " .. tostring( value ) .. "\n"
end

function _Internal_DumpTable( t, indent )
  if indent > 10 then
    local pad = ""
    for i = 1, indent do pad = pad .. " " end
    return pad .. "...\n"
  end
  local text = ""
  for key, value in pairs( t ) do
    text = text .. _Internal_DumpEntry( key, value, indent )
  end
  return text
end

function DumpTable( t )
  DebugOut( "Dump Table: \n" .. _Internal_DumpTable( t, 2 ) )
end
)";

void OpenLibrary(lua_State* L, lua_CFunction open) {
  TLuaStackGuard guard(L);
  open(L);
}

}  // namespace

void TScript::InstallBaseFunctions() {
  OpenLibrary(L_, &luaopen_base);
  OpenLibrary(L_, &luaopen_string);
  OpenLibrary(L_, &luaopen_table);

  RegisterLuaFunction(L_, "_ALERT", &Alert);
  RegisterLuaFunction(L_, "DebugOut", &DebugOut);

  {
    TLuaStackGuard guard(L_);
    int status = luaL_loadbuffer(L_, kDumpTableText, std::strlen(kDumpTableText), "DumpTable");
    if (status == 0) status = lua_pcall(L_, 0, 0, 0);
    if (status != 0) DebugLog("Lua error: %s", GetLuaString(L_, -1).c_str());
  }

  // Raw, as every global of the script machinery (see script.cpp).
  lua_pushstring(L_, "_SCRIPT");
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_GLOBALSINDEX);
}
