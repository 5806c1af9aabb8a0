// A script snippet and what ScriptState::run answers for it.
#pragma once

#include <ostream>

namespace lua_test {

struct ScriptCase {
  const char* source;
  const char* expected;
};

inline std::ostream& operator<<(std::ostream& os, const ScriptCase& c) { return os << c.source; }

}  // namespace lua_test
