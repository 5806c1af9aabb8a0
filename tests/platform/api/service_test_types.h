// Two small interfaces for the tests of platform::Service, and a second source file that
// reaches the same slot, so a slot that each file kept for itself would show.
#pragma once

namespace service_test {

struct Lamp {
  explicit Lamp(int lampId) : id(lampId) {}
  int id;
};

struct Radio {};

// Defined in service_test_other_file.cpp.
Lamp* LampSeenFromAnotherFile();
void InstallLampFromAnotherFile(Lamp* lamp);

}  // namespace service_test
