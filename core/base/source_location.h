#pragma once
// TSourceLocation: where in the source a call was written, taken as a defaulted argument
// (`TSourceLocation where = TSourceLocation::current()`), so a reporting function logs its
// caller's line without a macro. It is std::source_location where the standard library
// offers it; clang 14 over libstdc++ 12 (the fuzzing build) does not, and there the same
// interface is made from the compiler's __builtin_FILE/__builtin_LINE/__builtin_FUNCTION,
// which both compilers evaluate at the call site of a default argument.

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
using TSourceLocation = std::source_location;
#else
class TSourceLocation {
 public:
  static constexpr TSourceLocation current(const char* file = __builtin_FILE(),
                                           const char* function = __builtin_FUNCTION(),
                                           std::uint_least32_t line = __builtin_LINE()) noexcept {
    TSourceLocation where;
    where.file_ = file;
    where.function_ = function;
    where.line_ = line;
    return where;
  }
  constexpr TSourceLocation() noexcept = default;
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr std::uint_least32_t column() const noexcept { return 0; }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  std::uint_least32_t line_ = 0;
};
#endif
