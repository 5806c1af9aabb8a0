#pragma once
// TWindowStyle: how a window reads its spec table while it initialises. A key the
// table does not hold is looked up in the window script's current default style
// ("gCurrentDefaultStyle") and then along that style's "parent" chain, so a dialog can set
// fonts, colours and sizes once for all its windows. A window table's own "parent" is
// not followed. Every getter leaves the script stack as it found it.

#include <vector>

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/lua/lua.h"

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
 public:
  // Parent links followed at most; a longer chain is taken for a loop and logged.
  static constexpr int kMaxParentChain = 64;

  // The table is not owned and must outlive the style.
  explicit TWindowStyle(const TLuaTable& spec) : spec_(spec) {}
  virtual ~TWindowStyle() = default;

  // The value as a number (0 when not convertible).
  double GetNumber(const char* key, double defaultValue) const;
  // GetNumber truncated toward zero.
  int GetInt(const char* key, int defaultValue) const;
  // The value as text (numbers are converted; other types give "").
  str GetString(const char* key, const str& defaultValue) const;
  // nil false, booleans themselves, numbers true when not 0; strings and other types give
  // false with a log line.
  bool GetBool(const char* key, bool defaultValue) const;
  // Elements 1 to 4 as red, green, blue, alpha; a missing element reads 0.
  TColor GetColor(const char* key, const TColor& defaultValue) const;
  // A new handle on the value, owned by the caller; null when the key is absent.
  TLuaTable* GetTable(const char* key) const;
  TLuaFunction* GetFunction(const char* key) const;

  const TLuaTable& GetSpec() const { return spec_; }

 private:
  // Runs `convert` on the found value (on top of the stack); false when the key is absent.
  template <class Convert>
  bool Read(const char* key, Convert convert) const;
  // Logs a value the getter cannot read, once per key: a window and the class it builds on
  // may both read the same key from one style.
  void ReportUnreadable(lua_State* L, const char* key, const char* wanted) const;

  const TLuaTable& spec_;
  mutable std::vector<str> reported_;
};

// With the window table on top of the stack: replaces it with the key's value and answers
// true, or pops it and answers false when no table in the lookup order holds the key.
bool FindStyleKey(lua_State* L, const char* key);
