// The headless operating-system services every test program runs on. main() installs
// them before the first test and resets them (clock, folders, injections, failures,
// working folder) before every test, together with the settings store and the file-name
// map, so each test starts from the same state.
#pragma once

#include "platform/headless/headless_os.h"

namespace test_support {

platform::HeadlessOs& TestOs();

}  // namespace test_support
