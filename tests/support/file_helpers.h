// Whole-file reading and writing for tests (binary, no conversion).
#pragma once

#include <optional>
#include <string>

namespace test_support {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Replaces the file's contents; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace test_support
