// A handle on a script table: field reads with defaults. Reads go through lua_gettable, so
// __index metamethods apply; an error raised by one leaves the reading scope as a script
// error with the caller's stack as it was. Where no script call could catch it (the engine
// reading at the state's base level, or while its coroutine waits), it is logged instead and
// the read answers as for a nil field.
#pragma once

#include "core/app/color.h"
#include "core/script/lua_object_wrapper.h"

class TLuaTable : public TLuaObjectWrapper {
 public:
  // Takes the value on top of the stack (normally a table) and pops it.
  explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}

  // The field as text; the default when the field is nil, the empty string when it is
  // neither nil nor convertible.
  str GetString(const char* key, const str& defaultValue) const;
  str GetStringAt(int index, const str& defaultValue) const;
  // The field as a number (0 when not convertible); the default when nil.
  double GetNumber(const char* key, double defaultValue) const;
  double GetNumberAt(int index, double defaultValue) const;
  // The field's truth value; the default when nil.
  bool GetBool(const char* key, bool defaultValue) const;
  // A new handle owned by the caller, or null when the field is not a table.
  TLuaTable* GetTable(const char* key) const;
  TLuaTable* GetTableAt(int index) const;
  // Elements 1 to 4 of a table field as red, green, blue and alpha, each defaulting to the
  // default's component; the default when the field is not a table.
  TColor GetColor(const char* key, const TColor& defaultValue) const;
  TColor GetColorAt(int index, const TColor& defaultValue) const;

  // One traversal step. `key` holds the previous key (null to start) and is deleted; on
  // success it receives a new key handle and the value's handle is returned (the caller
  // deletes both); at the end `key` is null and the answer is null.
  TLuaTable* Next(TLuaObjectWrapper*& key) const;

  // Hands this handle to the script named by the state's "_SCRIPT" global, which deletes it
  // when it next runs or resumes, or is destroyed. False (the caller keeps it) when the
  // state has no script.
  bool AttachToScript();

  using TLuaObjectWrapper::GetString;
};
