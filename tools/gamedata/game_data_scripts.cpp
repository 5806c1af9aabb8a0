#include "tools/gamedata/game_data_scripts.h"

#include <fstream>
#include <sstream>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "tools/gamedata/game_kinds.h"
#include "tools/gamedata/story_days.h"

namespace {

// Where ReadFile finds the assets folder: kept in the script state's registry.
constexpr const char* kAssetsKey = "gamedata.assets";

constexpr const char* kWindowStandIns = R"lua(
function Color( r, g, b, a )
  if a == nil then a = 255 end
  return { r / 255, g / 255, b / 255, a / 255 }
end
local function WindowType( kind )
  return function( spec ) spec.windowType = kind return spec end
end
GameWindow = WindowType( "GameWindow" )
Bitmap = WindowType( "Bitmap" )
KRButton = WindowType( "KRButton" )
Button = WindowType( "Button" )
Text = WindowType( "Text" )
function MakeDialog( spec ) gScreen = spec end
)lua";

std::vector<std::string> ListAt(lua_State* L, int index) {
  std::vector<std::string> out;
  if (!lua_istable(L, index)) return out;
  for (int i = 1;; ++i) {
    lua_rawgeti(L, index, i);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    out.push_back(lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
    lua_pop(L, 1);
  }
  return out;
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

GameDataScripts::GameDataScripts(std::filesystem::path assets) : L_(lua_open()), assets_(std::move(assets)) {
  luaopen_base(L_);
  luaopen_string(L_);
  luaopen_table(L_);
  luaopen_math(L_);
  lua_settop(L_, 0);
  lua_pushstring(L_, kAssetsKey);
  lua_pushstring(L_, assets_.string().c_str());
  lua_settable(L_, LUA_REGISTRYINDEX);
  lua_pushcfunction(L_, &ReadAssetFile);
  lua_setglobal(L_, "ReadFile");
  PushGymKinds(L_);
  Run(kWindowStandIns, "=stand-ins");
}

GameDataScripts::~GameDataScripts() { lua_close(L_); }

std::string GameDataScripts::Run(const std::string& source, const std::string& chunkName) {
  if (luaL_loadbuffer(L_, source.data(), source.size(), chunkName.c_str()) != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
    std::string message = lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "(no message)";
    lua_settop(L_, 0);
    return message;
  }
  lua_settop(L_, 0);
  return "";
}

// "@name": the script names its errors by file. Appended rather than "@" + name, which
// g++ 12 misreads as an overlapping copy in release builds.
static std::string ChunkName(const std::string& name) {
  std::string chunk = "@";
  chunk += name;
  return chunk;
}

std::string GameDataScripts::RunAsset(const std::string& name) {
  const std::filesystem::path path = assets_ / name;
  if (!std::filesystem::exists(path)) return "missing file " + path.string();
  return Run(ReadTextFile(path), ChunkName(name));
}

std::string GameDataScripts::RunFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return "missing file " + path.string();
  return Run(ReadTextFile(path), ChunkName(path.filename().string()));
}

std::vector<std::string> GameDataScripts::Call(const char* function, std::initializer_list<double> arguments) {
  lua_getglobal(L_, function);
  for (double argument : arguments) lua_pushnumber(L_, argument);
  std::vector<std::string> lines;
  if (lua_pcall(L_, static_cast<int>(arguments.size()), 1, 0) != 0)
    lines.push_back(std::string("error: ") + (lua_isstring(L_, -1) ? lua_tostring(L_, -1) : "?"));
  else
    lines = ListAt(L_, -1);
  lua_settop(L_, 0);
  return lines;
}

std::vector<std::string> GameDataScripts::StringList(const char* global) {
  lua_getglobal(L_, global);
  std::vector<std::string> out = ListAt(L_, -1);
  lua_settop(L_, 0);
  return out;
}

std::string GameDataScripts::LevelScript(int venue, int level) { return LevelScriptName(venue, level); }

int GameDataScripts::ReadAssetFile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_pushstring(L, kAssetsKey);
  lua_gettable(L, LUA_REGISTRYINDEX);
  const std::string assets = lua_isstring(L, -1) ? lua_tostring(L, -1) : ".";
  lua_pop(L, 1);
  const std::string source = ReadTextFile(std::filesystem::path(assets) / name);
  if (source.empty() || luaL_loadbuffer(L, source.data(), source.size(), name) != 0) {
    lua_pushfstring(L, "ReadFile: cannot load %s", name);
    lua_error(L);
  }
  lua_call(L, 0, 0);
  return 0;
}
