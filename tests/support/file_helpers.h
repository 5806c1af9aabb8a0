// Whole-file reading and writing for tests (binary, no conversion).
#pragma once

#include <cstdint>
#include <functional>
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

// Runs `work` on a thread of its own and waits for it at most `seconds`. When it has not
// finished by then (held by the named pipe at `pipePath`, whose other end nobody opens), the
// pipe is opened and closed from both ends until the work lets go, so the test fails instead of
// hanging. True when the work finished on its own.
bool FinishesBesideAPipe(const std::function<void()>& work, const std::string& pipePath, int seconds = 5);

}  // namespace test_support
