// Script values for the string library's helpers without a script state: an ArgumentSource over
// a list of plain values, and a ValueSink that records what it is given as text.
#pragma once

#include <cstdio>
#include <deque>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/lua/library_values.h"

namespace lua_test {

struct Nil {};
using Wide = std::vector<lua_WChar>;
using Arg = std::variant<Nil, double, std::string, Wide, bool>;

// Thrown where the library would raise an argument type error.
struct ArgumentTypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Argument 1 is the format; `values` are arguments 2, 3, ...
class FakeArguments : public lua::ArgumentSource {
 public:
  explicit FakeArguments(std::vector<Arg> values) : values_(std::move(values)) {}

  lua_Number number(int arg) override {
    if (const double* d = std::get_if<double>(at(arg))) return *d;
    throw ArgumentTypeError("number expected #" + std::to_string(arg));
  }
  std::string_view string(int arg) override {
    const Arg* a = at(arg);
    if (const std::string* s = std::get_if<std::string>(a)) return *s;
    if (const double* d = std::get_if<double>(a)) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.14g", *d);
      converted_.push_back(buffer);
      return converted_.back();
    }
    throw ArgumentTypeError("string expected #" + std::to_string(arg));
  }
  bool is_wide_string(int arg) override { return std::holds_alternative<Wide>(*at(arg)); }
  std::span<const lua_WChar> wide_string(int arg) override {
    if (const Wide* w = std::get_if<Wide>(at(arg))) return *w;
    throw ArgumentTypeError("wstring expected #" + std::to_string(arg));
  }
  bool boolean(int arg) override {
    const Arg* a = at(arg);
    if (std::holds_alternative<Nil>(*a)) return false;
    if (const bool* b = std::get_if<bool>(a)) return *b;
    throw ArgumentTypeError("boolean expected #" + std::to_string(arg));
  }
  bool truth(int arg) override {
    if (arg - 2 >= static_cast<int>(values_.size())) throw ArgumentTypeError("value expected");
    const Arg* a = at(arg);
    if (std::holds_alternative<Nil>(*a)) return false;
    if (const bool* b = std::get_if<bool>(a)) return *b;
    return true;
  }

 private:
  const Arg* at(int arg) const {
    static const Arg none = Nil{};
    size_t i = static_cast<size_t>(arg - 2);
    return arg >= 2 && i < values_.size() ? &values_[i] : &none;
  }

  std::vector<Arg> values_;
  std::deque<std::string> converted_;  // stable addresses for the views handed out
};

// Records values as "n:<%.14g>", "s:<bytes>", "w:<units,...>" or "b:true"/"b:false".
class RecordingSink : public lua::ValueSink {
 public:
  void number(lua_Number n) override {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "n:%.14g", n);
    values.push_back(buffer);
  }
  void string(std::string_view s) override { values.push_back("s:" + std::string(s)); }
  void wide_string(std::span<const lua_WChar> units) override {
    std::string text = "w:";
    for (size_t i = 0; i < units.size(); i++) text += (i ? "," : "") + std::to_string(units[i]);
    values.push_back(text);
  }
  void boolean(bool b) override { values.push_back(b ? "b:true" : "b:false"); }

  std::vector<std::string> values;
};

}  // namespace lua_test
