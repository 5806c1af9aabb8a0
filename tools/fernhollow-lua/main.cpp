// fernhollow-lua [script [args...]]: runs a script file (or standard input when no script or
// "-" is given) with the standard libraries, like the classic command-line interpreter. The
// script's arguments are in the global table `arg` (arg[0] is the script's name).
//
// dofile, loadfile and require open files by the engine's logical names, as in the game: a disk
// path is written "::path". Unless LUA_PATH is set, require looks for "::?" and "::?.lua",
// so modules are found relative to the working folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "platform/linux/linux_os.h"

namespace {

const char* const PROGRAM = "fernhollow-lua";

bool read_all(std::FILE* f, std::string* out) {
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) out->append(buffer, n);
  return !std::ferror(f);
}

// Writes a failed load's or run's message (already prefixed with its position) to standard
// error and pops it; answers the status.
int report(lua_State* L, int status) {
  if (status == 0) return 0;
  const char* msg = lua_tostring(L, -1);
  std::fprintf(stderr, "%s: %s\n", PROGRAM, msg != nullptr ? msg : "(error object is not a string)");
  std::fflush(stderr);
  lua_pop(L, 1);
  return status;
}

int run(lua_State* L, int argc, char** argv) {
  const char* script = argc > 1 ? argv[1] : "-";
  bool from_stdin = std::string(script) == "-";
  std::string text;
  if (from_stdin) {
    if (!read_all(stdin, &text)) {
      std::fprintf(stderr, "%s: cannot read standard input\n", PROGRAM);
      return 1;
    }
  } else {
    std::FILE* f = std::fopen(script, "rb");
    if (f == nullptr || !read_all(f, &text)) {
      std::fprintf(stderr, "%s: cannot read %s\n", PROGRAM, script);
      if (f != nullptr) std::fclose(f);
      return 1;
    }
    std::fclose(f);
  }
  // A first line starting with # (an interpreter line) is not part of the script.
  if (!text.empty() && text[0] == '#') {
    size_t eol = text.find('\n');
    text.erase(0, eol == std::string::npos ? text.size() : eol);
  }

  lua_newtable(L);
  for (int i = 1; i < argc; i++) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - 1);
  }
  lua_pushliteral(L, "n");
  lua_pushnumber(L, argc > 1 ? argc - 2 : 0);
  lua_rawset(L, -3);
  lua_setglobal(L, "arg");
  if (std::getenv("LUA_PATH") == nullptr) {
    lua_pushliteral(L, "::?;::?.lua");
    lua_setglobal(L, "LUA_PATH");
  }

  std::string chunkname = from_stdin ? "=stdin" : std::string("@") + script;
  int status = luaL_loadbuffer(L, text.data(), text.size(), chunkname.c_str());
  if (status == 0) {
    for (int i = 2; i < argc; i++) lua_pushstring(L, argv[i]);
    status = lua_pcall(L, argc > 2 ? argc - 2 : 0, 0, 0);
  }
  return report(L, status) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::InstallLinuxOs();  // dofile, loadfile and require read through the engine's files
  lua_State* L = lua_open();
  if (L == nullptr) {
    std::fprintf(stderr, "%s: cannot create state: not enough memory\n", PROGRAM);
    return 1;
  }
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  luaopen_math(L);
  lua_settop(L, 0);
  int code = run(L, argc, argv);
  lua_close(L);
  return code;
}
