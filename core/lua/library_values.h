// How the string library's formatters (format, pack, unpack) reach script values without
// depending on a script state: they read their arguments from an ArgumentSource and hand the
// values they decode to a ValueSink. The library implements both over the stack; tests and
// fuzzers implement them over plain C++ values.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/lua/lua.h"

namespace lua {

// A malformed format: the library raises it as a script error, as an argument error when
// `argument` is positive.
class LibraryError : public std::runtime_error {
 public:
  LibraryError(int argument, const std::string& message)
      : std::runtime_error(message), argument_(argument) {}
  int argument() const { return argument_; }

 private:
  int argument_;
};

// Arguments by their 1-based position in the call. Each accessor raises the usual script
// error itself when the argument has the wrong type.
class ArgumentSource {
 public:
  virtual ~ArgumentSource() = default;
  virtual lua_Number number(int arg) = 0;
  // A string, or a number converted to one.
  virtual std::string_view string(int arg) = 0;
  virtual bool is_wide_string(int arg) = 0;
  // A wide string, or a number converted to one.
  virtual std::span<const lua_WChar> wide_string(int arg) = 0;
  // A boolean; nil (or nothing) is false, any other type is an error.
  virtual bool boolean(int arg) = 0;
  // Any value present, by its truth (nil and false are false).
  virtual bool truth(int arg) = 0;
};

class ValueSink {
 public:
  virtual ~ValueSink() = default;
  virtual void number(lua_Number n) = 0;
  virtual void string(std::string_view s) = 0;
  virtual void wide_string(std::span<const lua_WChar> units) = 0;
  virtual void boolean(bool b) = 0;
};

}  // namespace lua
