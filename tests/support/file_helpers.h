// Whole-file reading and writing for tests (binary, no conversion).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace test_support {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Replaces the file's contents; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// A file of `size` bytes that begins with `head` and whose rest is a hole: as large as a test
// needs, taking no room on the disk, and reading as zeros. False when it cannot be made.
bool WriteSparseFile(const std::string& path, const std::string& head, uint64_t size);

// How many bytes this process has read through the system's read calls so far, from the disk
// or its cache alike: the difference across a step is what that step read.
uint64_t BytesReadByProcess();

}  // namespace test_support
