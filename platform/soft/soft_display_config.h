// What the software display reports about itself: adapters, modes, memory, the 3-D
// device's capabilities. Tests change it to reach the program's fallbacks (a small
// video memory, a device without large textures, a palettised desktop mode, ...).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/api/display_device.h"

namespace platform::soft {

struct SoftDisplayConfig {
  // Entry 0 is the default display; the one entry carries a GUID, so that a program that
  // walks the list by GUID after the default failed finds the same display again.
  std::vector<AdapterInfo> adapters;
  // The desktop's mode, current until the program sets another one.
  DisplayMode desktopMode{1920, 1080, 32, 60};
  std::vector<DisplayMode> modes;
  uint64_t videoMemoryBytes = 256ull << 20;
  uint32_t monitorFrequency = 60;
  AdapterIdentity identity;
  DeviceDescription device;
  std::vector<PixelFormat> depthFormats;
  std::vector<PixelFormat> textureFormats;

  // The defaults described above.
  static SoftDisplayConfig Defaults();
};

}  // namespace platform::soft
