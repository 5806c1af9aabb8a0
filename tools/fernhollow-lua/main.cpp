// fernhollow-lua [options] [script [args...]]: runs scripts with the standard libraries, like
// the classic command-line interpreter.
//
// Options, handled in order until the script's name:
//   -e stat   runs the text stat
//   -l name   loads the library name (through require)
//   -i        enters interactive mode once everything else has run
//   -v        prints the version
//   --        ends the options
//   -         the script is standard input
// The script's arguments are in the global table `arg`: arg[0] is the script's name, arg[1]
// on its arguments (arg.n of them), and the negative indices hold the interpreter and its
// options. Without any argument the interpreter is interactive when standard input is a
// terminal and otherwise runs standard input as a script. Before all of it, the environment
// variable LUA_INIT is run: "@file" runs that file, anything else is run as statements.
//
// dofile, loadfile and require open files by the engine's logical names, as in the game: a disk
// path is written "::path". Unless LUA_PATH is set, require looks for "::?" and "::?.lua",
// so modules are found relative to the working folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "platform/linux/linux_os.h"

namespace {

const char* const PROGRAM = "fernhollow-lua";

void print_usage() {
  std::fprintf(stderr,
               "usage: %s [options] [script [args]]\n"
               "  -e stat   run the statement(s) stat\n"
               "  -l name   require the library name\n"
               "  -i        read statements from the terminal after the rest has run\n"
               "  -v        print the version\n"
               "  --        no options after this one\n"
               "  -         the script is standard input\n",
               PROGRAM);
  std::fflush(stderr);
}

void print_version() {
  std::printf("%s (%s: the engine's script language)\n", LUA_VERSION, PROGRAM);
  std::fflush(stdout);
}

bool read_all(std::FILE* f, std::string* out) {
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) out->append(buffer, n);
  return !std::ferror(f);
}

// Writes a failed load's or run's message (already prefixed with its position) to standard
// error and pops it; answers the status. An error value that is not text has no message.
int report(lua_State* L, int status) {
  if (status == 0) return 0;
  const char* msg = lua_tostring(L, -1);
  std::fprintf(stderr, "%s: %s\n", PROGRAM, msg != nullptr ? msg : "(error with no message)");
  std::fflush(stderr);
  lua_pop(L, 1);
  return status;
}

// Loads a chunk from text and runs it; failures are reported.
int run_text(lua_State* L, const std::string& text, const char* chunkname) {
  int status = luaL_loadbuffer(L, text.data(), text.size(), chunkname);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  return report(L, status);
}

// Runs a script file, or standard input for "-" (or no name at all).
int run_script(lua_State* L, const char* script) {
  bool from_stdin = script == nullptr || std::strcmp(script, "-") == 0;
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
  std::string chunkname = from_stdin ? "=stdin" : std::string("@") + script;
  return run_text(L, text, chunkname.c_str());
}

int load_library(lua_State* L, const char* name) {
  lua_getglobal(L, "require");
  lua_pushstring(L, name);
  return report(L, lua_pcall(L, 1, 0, 0));
}

// The global `arg`: the script at index 0, its arguments from 1 (arg.n of them), everything
// before the script at negative indices.
void set_script_arguments(lua_State* L, int argc, char** argv, int script_index) {
  lua_newtable(L);
  for (int i = 0; i < argc; i++) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - script_index);
  }
  lua_pushliteral(L, "n");
  lua_pushnumber(L, argc - script_index - 1);
  lua_rawset(L, -3);
  lua_setglobal(L, "arg");
}

// The prompt from the global _PROMPT (first line) or _PROMPT2 (continuation lines).
void print_prompt(lua_State* L, bool first) {
  lua_getglobal(L, first ? "_PROMPT" : "_PROMPT2");
  const char* prompt = lua_tostring(L, -1);
  std::fputs(prompt != nullptr ? prompt : (first ? "> " : ">> "), stdout);
  std::fflush(stdout);
  lua_pop(L, 1);
}

bool read_line(std::string* line) {
  line->clear();
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    line->append(buffer);
    if (!line->empty() && line->back() == '\n') {
      line->pop_back();
      return true;
    }
  }
  return !line->empty();
}

// A syntax error at the end of the text means the statement goes on in the next line.
bool is_incomplete(lua_State* L, int status) {
  if (status != LUA_ERRSYNTAX) return false;
  const char* msg = lua_tostring(L, -1);
  const char* tail = "near `<eof>'";
  size_t n = msg != nullptr ? std::strlen(msg) : 0;
  return n >= std::strlen(tail) && std::strcmp(msg + n - std::strlen(tail), tail) == 0;
}

// Reads statements line by line and runs each; a line starting with "=" prints the values of
// the expressions after it. Whatever a statement returns is printed.
void run_interactive(lua_State* L) {
  std::string line;
  for (;;) {
    print_prompt(L, true);
    if (!read_line(&line)) break;
    std::string chunk = !line.empty() && line[0] == '=' ? "return " + line.substr(1) : line;
    int status;
    bool input_ended = false;
    for (;;) {
      status = luaL_loadbuffer(L, chunk.data(), chunk.size(), "=stdin");
      if (!is_incomplete(L, status)) break;
      lua_pop(L, 1);
      print_prompt(L, false);
      if (!read_line(&line)) {
        input_ended = true;
        break;
      }
      chunk += "\n" + line;
    }
    // The input ended inside an unfinished statement: the session ends as at any other end
    // of input, with nothing to report.
    if (input_ended) break;
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0 && lua_gettop(L) > 0) {
      lua_getglobal(L, "print");
      lua_insert(L, 1);
      if (lua_pcall(L, lua_gettop(L) - 1, 0, 0) != 0) {
        std::fprintf(stderr, "%s: error calling `print' (%s)\n", PROGRAM, lua_tostring(L, -1));
        std::fflush(stderr);
      }
    }
    report(L, status);
    lua_settop(L, 0);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// Handles the options in order, then the script; answers the exit status.
int run(lua_State* L, int argc, char** argv) {
  if (std::getenv("LUA_PATH") == nullptr) {
    lua_pushliteral(L, "::?;::?.lua");
    lua_setglobal(L, "LUA_PATH");
  }
  if (const char* init = std::getenv("LUA_INIT")) {
    int status = init[0] == '@' ? run_script(L, init + 1) : run_text(L, init, "=LUA_INIT");
    if (status != 0) return 1;
  }
  if (argc <= 1) {
    if (isatty(STDIN_FILENO)) {
      print_version();
      run_interactive(L);
      return 0;
    }
    return run_script(L, nullptr) == 0 ? 0 : 1;
  }
  bool interactive = false;
  int i = 1;
  for (; i < argc; i++) {
    const char* option = argv[i];
    if (option[0] != '-' || std::strcmp(option, "-") == 0) break;  // the script
    if (std::strcmp(option, "--") == 0) {
      i++;
      break;
    }
    if (option[1] == 'e' || option[1] == 'l') {
      // The value follows at once ("-eprint(1)") or as the next argument.
      const char* value = option[2] != '\0' ? option + 2 : (i + 1 < argc ? argv[++i] : nullptr);
      if (value == nullptr) {
        print_usage();
        return 1;
      }
      int status = option[1] == 'e' ? run_text(L, value, "=<command line>") : load_library(L, value);
      if (status != 0) return 1;
    } else if (std::strcmp(option, "-i") == 0) {
      interactive = true;
    } else if (std::strcmp(option, "-v") == 0) {
      print_version();
    } else {
      print_usage();
      return 1;
    }
  }
  if (i < argc) {
    set_script_arguments(L, argc, argv, i);
    if (run_script(L, argv[i]) != 0) return 1;
  }
  if (interactive) run_interactive(L);
  return 0;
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
