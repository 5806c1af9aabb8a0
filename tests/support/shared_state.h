// The process-wide state every test starts from. main() calls ResetSharedState before
// each test; a test calls it itself only to check what it resets.
#pragma once

namespace test_support {

// Resets the headless services (see headless_env.h) and the working folder, empties the
// settings store, empties the file-name map and its exclusion set, and seeds the C
// library's random generator as a process starts (seed 1).
void ResetSharedState();

}  // namespace test_support
