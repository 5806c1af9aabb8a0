#include "tests/platform/soft/device_fixture.h"

#include "tests/support/reference_image.h"

#include <cstdlib>

#include "platform/soft/pixel_convert.h"

namespace soft_test {

using namespace platform;

TransformedVertex Tv(float x, float y, uint32_t diffuse, float u, float v, float z) {
  return TransformedVertex{x, y, z, 1.0f, diffuse, 0, u, v};
}

void DeviceFixture::MakeTarget(int width, int height, const PixelFormat& format, bool withDepth) {
  if (device_) device_->EndScene();
  device_.reset();
  target_.reset();
  display_ = std::make_unique<HeadlessDisplay>();
  ASSERT_EQ(display_->CreateDriver(nullptr, &driver_), kDisplayOk);
  SurfaceRequest request;
  request.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  request.width = static_cast<uint32_t>(width);
  request.height = static_cast<uint32_t>(height);
  request.hasFormat = true;
  request.format = format;
  SurfacePtr surface;
  ASSERT_EQ(driver_->CreateSurface(request, &surface), kDisplayOk);
  target_ = std::dynamic_pointer_cast<soft::SoftSurface>(surface);
  if (withDepth) {
    SurfaceRequest z = request;
    z.caps = kSurfaceDepthBuffer;
    z.format = pixel_formats::kDepth16;
    SurfacePtr depth;
    ASSERT_EQ(driver_->CreateSurface(z, &depth), kDisplayOk);
    ASSERT_EQ(surface->AddAttachedSurface(depth), kDisplayOk);
  }
  auto devices = driver_->EnumDevices();
  ASSERT_EQ(devices.size(), 1u);
  ASSERT_EQ(driver_->CreateDevice(devices[0].id, surface, &device_), kDisplayOk);
  ASSERT_EQ(device_->Clear(kClearTarget | (withDepth ? uint32_t{kClearDepth} : 0u), kOpaqueBlack, 1.0f), kDisplayOk);
  device_->SetRenderState(RenderState::ZEnable, withDepth ? 1 : 0);
  device_->SetRenderState(RenderState::CullMode, kCullNone);
  device_->SetRenderState(RenderState::Lighting, 0);
  device_->SetTextureStageState(0, TextureStageState::AddressU, kTextureAddressClamp);
  device_->SetTextureStageState(0, TextureStageState::AddressV, kTextureAddressClamp);
  device_->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpModulate);
  SetFilter(kTextureFilterPoint);
  ASSERT_EQ(device_->BeginScene(), kDisplayOk);
}

void DeviceFixture::TearDown() {
  if (device_) device_->EndScene();
}

std::shared_ptr<soft::SoftSurface> DeviceFixture::MakeTexture(int width, int height,
                                                              const std::function<uint32_t(int, int)>& texel,
                                                              const PixelFormat& format) {
  SurfaceRequest request;
  request.caps = kSurfaceTexture;
  request.width = static_cast<uint32_t>(width);
  request.height = static_cast<uint32_t>(height);
  request.hasFormat = true;
  request.format = format;
  SurfacePtr surface;
  EXPECT_EQ(driver_->CreateSurface(request, &surface), kDisplayOk);
  if (!surface) return nullptr;
  LockedArea locked;
  EXPECT_EQ(surface->Lock(nullptr, &locked), kDisplayOk);
  PixelLayout layout = LayoutOf(format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * BytesPerPixel(layout);
      soft::WritePixelArgb(layout, p, texel(x, y));
    }
  }
  EXPECT_EQ(surface->Unlock(), kDisplayOk);
  return std::dynamic_pointer_cast<soft::SoftSurface>(surface);
}

DisplayResult DeviceFixture::Quad(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0,
                                  float u1, float v1, float z) {
  TransformedVertex v[4] = {Tv(x0, y0, colour, u0, v0, z), Tv(x1, y0, colour, u1, v0, z),
                            Tv(x1, y1, colour, u1, v1, z), Tv(x0, y1, colour, u0, v1, z)};
  return device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4);
}

void DeviceFixture::SetBlend(uint32_t src, uint32_t dst) {
  device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device_->SetRenderState(RenderState::SrcBlend, src);
  device_->SetRenderState(RenderState::DestBlend, dst);
}

void DeviceFixture::SetFilter(uint32_t filter) {
  device_->SetTextureStageState(0, TextureStageState::MagFilter, filter);
  device_->SetTextureStageState(0, TextureStageState::MinFilter, filter);
}

FrameImage DeviceFixture::Target() { return SurfaceImage(*target_); }

void DeviceFixture::ExpectMatchesReference(const std::string& name, const FrameImage& image) {
  ExpectMatchesReferenceImage(name, image);
}

void ExpectMatchesReferenceImage(const std::string& name, const FrameImage& image) {
  test_support::ExpectMatchesReferenceImage(std::string(FH_TEST_DATA_DIR) + "/reference", name, image);
}

}  // namespace soft_test
