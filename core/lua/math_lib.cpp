// The math library: the C library's functions over script numbers (angles in radians), min,
// max, a random generator over the C library's process-wide rand(), and the global `__pow`
// that `^` falls back to.
#include <cmath>
#include <cstdlib>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/number_cast.h"
#include "core/lua/standard_libs.h"

namespace {

constexpr lua_Number PI = 3.14159265358979323846;
constexpr lua_Number RADIANS_PER_DEGREE = PI / 180.0;

template <lua_Number (*F)(lua_Number)>
int unary(lua_State* L) {
  lua_pushnumber(L, F(luaL_checknumber(L, 1)));
  return 1;
}

template <lua_Number (*F)(lua_Number, lua_Number)>
int binary(lua_State* L) {
  lua_pushnumber(L, F(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
  return 1;
}

lua_Number abs_of(lua_Number x) { return std::fabs(x); }
lua_Number sin_of(lua_Number x) { return std::sin(x); }
lua_Number cos_of(lua_Number x) { return std::cos(x); }
lua_Number tan_of(lua_Number x) { return std::tan(x); }
lua_Number asin_of(lua_Number x) { return std::asin(x); }
lua_Number acos_of(lua_Number x) { return std::acos(x); }
lua_Number atan_of(lua_Number x) { return std::atan(x); }
lua_Number atan2_of(lua_Number y, lua_Number x) { return std::atan2(y, x); }
lua_Number ceil_of(lua_Number x) { return std::ceil(x); }
lua_Number floor_of(lua_Number x) { return std::floor(x); }
lua_Number mod_of(lua_Number x, lua_Number y) { return std::fmod(x, y); }
lua_Number sqrt_of(lua_Number x) { return std::sqrt(x); }
lua_Number pow_of(lua_Number x, lua_Number y) { return std::pow(x, y); }
lua_Number log_of(lua_Number x) { return std::log(x); }
lua_Number log10_of(lua_Number x) { return std::log10(x); }
lua_Number exp_of(lua_Number x) { return std::exp(x); }
lua_Number deg_of(lua_Number x) { return x / RADIANS_PER_DEGREE; }
lua_Number rad_of(lua_Number x) { return x * RADIANS_PER_DEGREE; }

int math_frexp(lua_State* L) {
  int e;
  lua_pushnumber(L, std::frexp(luaL_checknumber(L, 1), &e));
  lua_pushnumber(L, e);
  return 2;
}

int math_ldexp(lua_State* L) {
  lua_Number x = luaL_checknumber(L, 1);
  int e = lua::clamp_to_int(luaL_checknumber(L, 2));
  lua_pushnumber(L, std::ldexp(x, e));
  return 1;
}

template <bool Smallest>
int extreme(lua_State* L) {
  int n = lua_gettop(L);
  lua_Number best = luaL_checknumber(L, 1);
  for (int i = 2; i <= n; i++) {
    lua_Number d = luaL_checknumber(L, i);
    if (Smallest ? d < best : d > best) best = d;
  }
  lua_pushnumber(L, best);
  return 1;
}

// random() in [0, 1); random(u) an integer in [1, u]; random(l, u) an integer in [l, u].
int math_random(lua_State* L) {
  // The remainder keeps r below 1 even when rand() answers RAND_MAX.
  lua_Number r = static_cast<lua_Number>(std::rand() % RAND_MAX) / static_cast<lua_Number>(RAND_MAX);
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      break;
    case 1: {
      int u = lua::clamp_to_int(luaL_checknumber(L, 1));
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * u) + 1);
      break;
    }
    case 2: {
      int l = lua::clamp_to_int(luaL_checknumber(L, 1));
      int u = lua::clamp_to_int(luaL_checknumber(L, 2));
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      // In floating point: u - l + 1 may not fit an int.
      lua_pushnumber(L, std::floor(r * (static_cast<lua_Number>(u) - l + 1)) + l);
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
  return 1;
}

int math_randomseed(lua_State* L) {
  std::srand(static_cast<unsigned>(lua::clamp_to_int(luaL_checknumber(L, 1))));
  return 0;
}

const luaL_reg MATH_FUNCTIONS[] = {
    {"abs", unary<abs_of>},
    {"sin", unary<sin_of>},
    {"cos", unary<cos_of>},
    {"tan", unary<tan_of>},
    {"asin", unary<asin_of>},
    {"acos", unary<acos_of>},
    {"atan", unary<atan_of>},
    {"atan2", binary<atan2_of>},
    {"ceil", unary<ceil_of>},
    {"floor", unary<floor_of>},
    {"mod", binary<mod_of>},
    {"frexp", math_frexp},
    {"ldexp", math_ldexp},
    {"sqrt", unary<sqrt_of>},
    {"min", extreme<true>},
    {"max", extreme<false>},
    {"log", unary<log_of>},
    {"log10", unary<log10_of>},
    {"exp", unary<exp_of>},
    {"deg", unary<deg_of>},
    {"rad", unary<rad_of>},
    {"random", math_random},
    {"randomseed", math_randomseed},
    {"pow", binary<pow_of>},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_math(lua_State* L) {
  luaL_openlib(L, LUA_MATHLIBNAME, MATH_FUNCTIONS, 0);
  lua_pushliteral(L, "pi");
  lua_pushnumber(L, PI);
  lua_settable(L, -3);
  lua_pushliteral(L, "__pow");
  lua_pushliteral(L, "pow");
  lua_rawget(L, -3);
  lua_settable(L, LUA_GLOBALSINDEX);
  return 1;
}
