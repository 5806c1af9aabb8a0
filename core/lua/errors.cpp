#include "core/lua/errors.h"

#include <cstdio>
#include <string>

#include "core/lua/call.h"
#include "core/lua/convert.h"
#include "core/lua/debug_info.h"
#include "core/lua/lua_string.h"
#include "core/lua/state.h"

namespace lua {

void throw_status(lua_State* L, int status) {
  // Outside every protected call the host's panic function hears of the error first; the
  // exception then leaves through the native interface call that raised it.
  if (G(L)->protected_depth == 0 && G(L)->panic != nullptr) G(L)->panic(L);
  throw LuaError{status};
}

void throw_error(lua_State* L) {
  if (L->errfunc != 0) {
    Value* handler = restore_stack(L, L->errfunc);
    if (!is_function(handler)) throw_status(L, LUA_ERRERR);
    ptrdiff_t saved = L->errfunc;
    L->errfunc = 0;  // an error inside the handler is not handed to it again
    try {
      stack_check(L, 2);
      handler = restore_stack(L, saved);
      L->top[0] = L->top[-1];
      L->top[-1] = *handler;
      L->top++;
      call(L, L->top - 2, 1);
    } catch (const LuaError&) {
      L->errfunc = saved;
      throw_status(L, LUA_ERRERR);
    }
    L->errfunc = saved;
  }
  throw_status(L, LUA_ERRRUN);
}

void run_error(lua_State* L, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const char* msg = push_vfstring(L, fmt, args);
  va_end(args);
  CallInfo* ci = L->ci;
  if (is_lua_call(ci)) {
    char where[LUA_IDSIZE];
    chunk_id(where, lua_func_of(ci)->proto->source->data(), sizeof(where));
    push_fstring(L, "%s:%d: %s", where, current_line(ci), msg);
    L->top[-2] = L->top[-1];
    L->top--;
  }
  throw_error(L);
}

void memory_error(lua_State* L) { throw_status(L, LUA_ERRMEM); }

const char* push_vfstring(lua_State* L, const char* fmt, va_list args) {
  std::string out;
  for (const char* p = fmt; *p != '\0'; p++) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    p++;
    switch (*p) {
      case 's': {
        const char* s = va_arg(args, const char*);
        out += s != nullptr ? s : "(null)";
        break;
      }
      case 'd': out += std::to_string(va_arg(args, int)); break;
      case 'c': out += static_cast<char>(va_arg(args, int)); break;
      case 'f': {
        char text[32];
        number_to_text(static_cast<lua_Number>(va_arg(args, double)), text);
        out += text;
        break;
      }
      case 'p': {
        char text[32];
        std::snprintf(text, sizeof(text), "%p", va_arg(args, void*));
        out += text;
        break;
      }
      case '%': out += '%'; break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  String* s = new_string(L, out.data(), out.size());
  stack_check(L, 1);
  set_string(L->top, s);
  L->top++;
  return s->data();
}

const char* push_fstring(lua_State* L, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const char* result = push_vfstring(L, fmt, args);
  va_end(args);
  return result;
}

}  // namespace lua
