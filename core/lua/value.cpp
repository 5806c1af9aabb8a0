#include "core/lua/value.h"

namespace lua {

const Value nil_value(LUA_TNIL);

const char* const type_names[10] = {"nil",   "boolean",  "userdata", "number", "string",
                                    "table", "function", "userdata", "thread", "wstring"};

}  // namespace lua
