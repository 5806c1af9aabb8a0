#include "platform/soft/soft_display_config.h"

namespace platform::soft {

SoftDisplayConfig SoftDisplayConfig::Defaults() {
  SoftDisplayConfig c;
  AdapterInfo display;
  display.hasGuid = true;
  display.guid = AdapterGuid{{0x5f7a1c01, 0x0000fe11, 0x0000a11d, 0x00000001}};
  display.description = "Fernhollow software display";
  display.name = "display0";
  c.adapters.push_back(display);

  for (uint32_t bpp : {16u, 32u}) {
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 720u}, {1920u, 1080u}}) {
      c.modes.push_back(DisplayMode{w, h, bpp, 60});
    }
  }

  c.identity.driver = "fernhollow-soft";
  c.identity.description = "Fernhollow software rasterizer";
  c.identity.versionHigh = 0x00010000;
  c.identity.versionLow = 0x00000001;
  c.identity.guid = display.guid;

  c.device.id = AdapterGuid{{0x5f7a1c02, 0x0000fe11, 0x0000a11d, 0x00000003}};
  c.device.name = "Software rasterizer";
  c.device.description = "Span rasterizer in system memory";
  c.device.caps.deviceCaps = kDeviceHardwareRasterization;
  c.device.caps.triangleShadeCaps = kShadeCapsColorGouraudRgb | kShadeCapsSpecularGouraudRgb;
  c.device.caps.textureCaps = kTextureCapsAlpha;
  c.device.caps.renderBitDepths = kRenderDepth16 | kRenderDepth32;
  c.device.caps.depthBufferBitDepths = kRenderDepth16 | kRenderDepth24 | kRenderDepth32;
  c.device.caps.maxTextureWidth = 2048;
  c.device.caps.maxTextureHeight = 2048;
  c.device.caps.maxTextureAspectRatio = 2048;

  c.depthFormats = {pixel_formats::kDepth16, pixel_formats::kDepth24, pixel_formats::kDepth32};
  c.textureFormats = {pixel_formats::kA1R5G5B5, pixel_formats::kA4R4G4B4, pixel_formats::kA8R8G8B8,
                      pixel_formats::kX8R8G8B8, pixel_formats::kR5G6B5};
  return c;
}

}  // namespace platform::soft
