// The software device fed arbitrary states and vertices (any float, NaN and infinity
// included): it must never write outside its target or crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/soft/soft_display.h"

namespace {

using namespace platform;

struct Rig {
  soft::SoftDisplaySystem system;
  DisplayDriverPtr driver;
  SurfacePtr target16, target32, depth, texture;
  std::shared_ptr<Device3D> device16, device32;

  Rig() {
    system.CreateDriver(nullptr, &driver);
    target16 = Make(kSurfaceOffscreenPlain | kSurface3DDevice, 33, 21, pixel_formats::kR5G6B5);
    target32 = Make(kSurfaceOffscreenPlain | kSurface3DDevice, 33, 21, pixel_formats::kA8R8G8B8);
    depth = Make(kSurfaceDepthBuffer, 33, 21, pixel_formats::kDepth16);
    target32->AddAttachedSurface(depth);
    texture = Make(kSurfaceTexture, 5, 3, pixel_formats::kA4R4G4B4);
    const auto id = driver->EnumDevices()[0].id;
    driver->CreateDevice(id, target16, &device16);
    driver->CreateDevice(id, target32, &device32);
  }
  SurfacePtr Make(uint32_t caps, uint32_t w, uint32_t h, const PixelFormat& format) {
    SurfaceRequest r;
    r.caps = caps;
    r.width = w;
    r.height = h;
    r.hasFormat = true;
    r.format = format;
    SurfacePtr s;
    driver->CreateSurface(r, &s);
    return s;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size < 16) return 0;
  auto byte = [&](size_t i) { return data[i]; };
  Device3D& d = byte(0) & 1 ? *rig.device32 : *rig.device16;
  d.SetRenderState(RenderState::ZEnable, byte(1) & 1);
  d.SetRenderState(RenderState::ZWriteEnable, (byte(1) >> 1) & 1);
  d.SetRenderState(RenderState::ZFunc, 1 + byte(1) % 8);
  d.SetRenderState(RenderState::AlphaTestEnable, byte(2) & 1);
  d.SetRenderState(RenderState::AlphaFunc, 1 + (byte(2) >> 1) % 8);
  d.SetRenderState(RenderState::AlphaRef, byte(3));
  d.SetRenderState(RenderState::AlphaBlendEnable, byte(4) & 1);
  d.SetRenderState(RenderState::SrcBlend, 1 + (byte(4) >> 1) % 10);
  d.SetRenderState(RenderState::DestBlend, 1 + byte(5) % 10);
  d.SetRenderState(RenderState::CullMode, 1 + byte(5) % 3);
  d.SetRenderState(RenderState::ShadeMode, 1 + (byte(6) & 1));
  d.SetRenderState(RenderState::SpecularEnable, (byte(6) >> 1) & 1);
  d.SetRenderState(RenderState::Lighting, (byte(6) >> 2) & 1);
  d.SetRenderState(RenderState::Clipping, (byte(6) >> 3) & 1);
  d.SetTextureStageState(0, TextureStageState::ColorOp, 1 + byte(7) % 6);
  d.SetTextureStageState(0, TextureStageState::ColorArg1, byte(8) & 0x3F);
  d.SetTextureStageState(0, TextureStageState::AlphaOp, 1 + byte(9) % 6);
  d.SetTextureStageState(0, TextureStageState::AlphaArg1, byte(10) & 0x3F);
  d.SetTextureStageState(0, TextureStageState::AddressU, 1 + byte(11) % 3);
  d.SetTextureStageState(0, TextureStageState::AddressV, 1 + (byte(11) >> 2) % 3);
  d.SetTextureStageState(0, TextureStageState::MagFilter, 1 + (byte(12) & 1));
  d.SetTextureStageState(0, TextureStageState::MinFilter, 1 + ((byte(12) >> 1) & 1));
  d.SetTexture(0, byte(12) & 4 ? rig.texture : nullptr);
  d.SetViewport(Viewport{byte(13) % 34u, byte(14) % 22u, 0, 0, 0, 1});
  Viewport vp = d.GetViewport();
  vp.width = (33 - vp.x) * (byte(15) & 1);
  vp.height = 21 - vp.y;
  d.SetViewport(vp);

  static const uint32_t formats[3] = {kVertexFormatTransformed, kVertexFormatLit, kVertexFormatUnlit};
  const uint32_t format = formats[((byte(15) >> 1) & 3) % 3];
  const PrimitiveType type = static_cast<PrimitiveType>(1 + (byte(15) >> 3) % 6);
  const size_t stride = 32;
  const size_t count = std::min<size_t>((size - 16) / stride, 64);
  if (count == 0) return 0;
  alignas(16) uint8_t vertices[64 * 32];
  std::memcpy(vertices, data + 16, count * stride);
  d.BeginScene();
  d.DrawPrimitive(type, format, vertices, static_cast<uint32_t>(count));
  uint16_t indices[64];
  for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint16_t>(data[16 + i] % count);
  d.DrawIndexedPrimitive(type, format, vertices, static_cast<uint32_t>(count), indices, static_cast<uint32_t>(count));
  // The same bytes as sprites, which take the sprite raster where they map to upright
  // rectangles.
  SpriteQuad sprites[sizeof(vertices) / sizeof(SpriteQuad)];
  const size_t spriteCount = std::min(count * stride / sizeof(SpriteQuad), std::size(sprites));
  std::memcpy(sprites, vertices, spriteCount * sizeof(SpriteQuad));
  d.DrawSprites(sprites, static_cast<uint32_t>(spriteCount));
  d.EndScene();
  return 0;
}
