#include "platform/api/service.h"
#include "tests/platform/api/service_test_types.h"

namespace service_test {

Lamp* LampSeenFromAnotherFile() { return platform::Service<Lamp>::Get(); }

void InstallLampFromAnotherFile(Lamp* lamp) { platform::Service<Lamp>::Install(lamp); }

}  // namespace service_test
