#include "core/app/platform_record.h"

#include "core/app/event.h"
#include "platform/api/os.h"

uint32_t TPlatformRecord::Timer() { return static_cast<uint32_t>(platform::os().MonotonicMs()); }

void TPlatformRecord::Sleep(int milliseconds) { platform::os().SleepMs(milliseconds); }

void TPlatformRecord::GetEvent(TEvent& event) {
  event = TEvent();
  event.type = kEventIdle;
}
