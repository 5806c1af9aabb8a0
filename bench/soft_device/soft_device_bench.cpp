// One 800x600 frame: a full-screen opaque textured background, then 300 textured,
// colour-modulated, alpha-blended 64x64 quads with bilinear filtering at fractional
// positions, drawn on one core. The same frame is drawn by the software device and by
// SDL2's software renderer (SDL_RenderGeometry into a memory surface); both figures are
// printed as million blended pixels per second over the whole frame's time.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/soft/soft_display.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kQuads = 300, kQuadSize = 64;
constexpr int kFrames = 40;
constexpr double kBlendedPixels = double(kQuads) * kQuadSize * kQuadSize;

struct Sprite {
  float x, y;
  uint32_t colour;  // 0xAARRGGBB
};

// Pictures shared by both renderers, as 0xAARRGGBB.
std::vector<uint32_t> BackgroundPicture() {
  std::vector<uint32_t> p(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t r = (x * 255) / kWidth, g = (y * 255) / kHeight, b = ((x ^ y) & 32) ? 160 : 90;
      p[y * kWidth + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return p;
}

std::vector<uint32_t> SpritePicture() {
  std::vector<uint32_t> p(kQuadSize * kQuadSize);
  for (int y = 0; y < kQuadSize; ++y) {
    for (int x = 0; x < kQuadSize; ++x) {
      float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy) / 32.0f;
      uint32_t a = d >= 1.0f ? 0 : static_cast<uint32_t>((1.0f - d * d) * 255.0f);
      uint32_t r = 255, g = 128 + (x * 2), b = 64 + (y * 3);
      p[y * kQuadSize + x] = a << 24 | r << 16 | std::min(g, 255u) << 8 | std::min(b, 255u);
    }
  }
  return p;
}

std::vector<Sprite> Sprites() {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> px(0.0f, kWidth - kQuadSize), py(0.0f, kHeight - kQuadSize);
  std::uniform_int_distribution<uint32_t> channel(96, 255);
  std::vector<Sprite> s;
  for (int i = 0; i < kQuads; ++i) {
    uint32_t colour = 0xD0000000u | channel(rng) << 16 | channel(rng) << 8 | channel(rng);
    s.push_back(Sprite{std::floor(px(rng)) + 0.37f, std::floor(py(rng)) + 0.61f, colour});
  }
  return s;
}

// Best of kFrames frame times, in seconds.
double BestFrameTime(const std::function<void()>& frame) {
  frame();  // warm up
  double best = 1e9;
  for (int i = 0; i < kFrames; ++i) {
    auto start = Clock::now();
    frame();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// The software device ------------------------------------------------------------------------

std::shared_ptr<Surface> UploadTexture(DisplayDriver& driver, int w, int h, const std::vector<uint32_t>& pixels) {
  SurfaceRequest request;
  request.caps = kSurfaceTexture;
  request.width = w;
  request.height = h;
  request.hasFormat = true;
  request.format = pixel_formats::kA8R8G8B8;
  SurfacePtr surface;
  if (driver.CreateSurface(request, &surface) != kDisplayOk) return nullptr;
  LockedArea locked;
  surface->Lock(nullptr, &locked);
  for (int y = 0; y < h; ++y) std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &pixels[y * w], w * 4);
  surface->Unlock();
  return surface;
}

double RunSoftDevice(const std::vector<Sprite>& sprites, float size, uint32_t* checksum) {
  soft::SoftDisplaySystem system;
  DisplayDriverPtr driver;
  system.CreateDriver(nullptr, &driver);
  SurfaceRequest request;
  request.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  request.width = kWidth;
  request.height = kHeight;
  SurfacePtr target;
  driver->CreateSurface(request, &target);
  std::shared_ptr<Device3D> device;
  driver->CreateDevice(driver->EnumDevices()[0].id, target, &device);
  auto background = UploadTexture(*driver, kWidth, kHeight, BackgroundPicture());
  auto sprite = UploadTexture(*driver, kQuadSize, kQuadSize, SpritePicture());

  // The 2-D states of the engine: clamp, bilinear, no depth, alpha test >= 1.
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::CullMode, kCullNone);
  device->SetRenderState(RenderState::AlphaTestEnable, 1);
  device->SetRenderState(RenderState::AlphaRef, 1);
  device->SetRenderState(RenderState::AlphaFunc, kCompareGreaterEqual);
  device->SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  device->SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
  device->SetTextureStageState(0, TextureStageState::AddressU, kTextureAddressClamp);
  device->SetTextureStageState(0, TextureStageState::AddressV, kTextureAddressClamp);
  device->SetTextureStageState(0, TextureStageState::MagFilter, kTextureFilterLinear);
  device->SetTextureStageState(0, TextureStageState::MinFilter, kTextureFilterLinear);
  device->SetTextureStageState(0, TextureStageState::ColorOp, kTextureOpModulate);
  device->SetTextureStageState(0, TextureStageState::ColorArg1, kTextureArgTexture);
  device->SetTextureStageState(0, TextureStageState::ColorArg2, kTextureArgCurrent);

  auto quad = [&](float x, float y, float w, float h, uint32_t colour) {
    TransformedVertex v[4] = {{x - 0.5f, y - 0.5f, 0, 1, colour, 0, 0, 0},
                              {x + w - 0.5f, y - 0.5f, 0, 1, colour, 0, 1, 0},
                              {x + w - 0.5f, y + h - 0.5f, 0, 1, colour, 0, 1, 1},
                              {x - 0.5f, y + h - 0.5f, 0, 1, colour, 0, 0, 1}};
    device->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4);
  };
  auto frame = [&] {
    device->BeginScene();
    // Opaque: no blending, alpha forced by the texture factor.
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpSelectArg1);
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, kTextureArgFactor);
    device->SetTexture(0, background);
    quad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpModulate);
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, kTextureArgTexture);
    device->SetTexture(0, sprite);
    for (const Sprite& s : sprites) quad(s.x, s.y, size, size, s.colour);
    device->EndScene();
  };
  double t = BestFrameTime(frame);
  LockedArea locked;
  target->Lock(nullptr, &locked);
  *checksum = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    for (int x = 0; x < kWidth; ++x) *checksum = *checksum * 31 + (row[x] & 0xFFFFFF);
  }
  target->Unlock();
  return t;
}

// SDL2's software renderer -------------------------------------------------------------------

SDL_Texture* SdlTexture(SDL_Renderer* renderer, int w, int h, const std::vector<uint32_t>& pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

double RunSdl(const std::vector<Sprite>& sprites, float size) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) {
    std::fprintf(stderr, "SDL software renderer unavailable: %s\n", SDL_GetError());
    return 0;
  }
  SDL_Texture* background = SdlTexture(renderer, kWidth, kHeight, BackgroundPicture());
  SDL_Texture* sprite = SdlTexture(renderer, kQuadSize, kQuadSize, SpritePicture());
  SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);

  auto quad = [&](SDL_Texture* texture, float x, float y, float w, float h, uint32_t colour) {
    SDL_Color c{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                static_cast<Uint8>(colour >> 24)};
    SDL_Vertex v[4] = {{{x, y}, c, {0, 0}}, {{x + w, y}, c, {1, 0}}, {{x + w, y + h}, c, {1, 1}}, {{x, y + h}, c, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
  };
  auto frame = [&] {
    quad(background, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    for (const Sprite& s : sprites) quad(sprite, s.x, s.y, size, size, s.colour);
    SDL_RenderFlush(renderer);
  };
  double t = BestFrameTime(frame);
  SDL_DestroyTexture(background);
  SDL_DestroyTexture(sprite);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return t;
}

}  // namespace

int main() {
  const auto sprites = Sprites();
  uint32_t checksum = 0, scaledChecksum = 0;
  const double soft = RunSoftDevice(sprites, kQuadSize, &checksum);
  // The same frame with every quad stretched to 72x72: no texel lines up with a pixel,
  // so every blended pixel samples four texels with its own weights.
  constexpr float kScaled = 72;
  const double softScaled = RunSoftDevice(sprites, kScaled, &scaledChecksum);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  double sdl = 0, sdlScaled = 0;
  if (SDL_Init(0) == 0) {
    sdl = RunSdl(sprites, kQuadSize);
    sdlScaled = RunSdl(sprites, kScaled);
  }
  SDL_Quit();

  const double scaledPixels = double(kQuads) * kScaled * kScaled;
  std::printf("frame: 800x600 opaque background + %d bilinear, modulated, alpha-blended %dx%d quads at\n"
              "fractional positions, one core; million blended pixels per second over the frame's time\n",
              kQuads, kQuadSize, kQuadSize);
  std::printf("  soft device            : %6.2f ms/frame  %7.1f Mpx/s  (goal >= 300)  [checksum %08x]\n", soft * 1e3,
              kBlendedPixels / soft / 1e6, checksum);
  if (sdl > 0) {
    std::printf("  SDL2 software renderer : %6.2f ms/frame  %7.1f Mpx/s\n", sdl * 1e3, kBlendedPixels / sdl / 1e6);
    std::printf("  soft device / SDL2     : %.2fx\n", sdl / soft);
  }
  std::printf("the same quads stretched to %.0fx%.0f (each pixel blends its texels with weights of its own):\n", kScaled,
              kScaled);
  std::printf("  soft device            : %6.2f ms/frame  %7.1f Mpx/s  [checksum %08x]\n", softScaled * 1e3,
              scaledPixels / softScaled / 1e6, scaledChecksum);
  if (sdlScaled > 0) {
    std::printf("  SDL2 software renderer : %6.2f ms/frame  %7.1f Mpx/s\n", sdlScaled * 1e3,
                scaledPixels / sdlScaled / 1e6);
    std::printf("  soft device / SDL2     : %.2fx  (goal >= 2x)\n", sdlScaled / softScaled);
  }
  return 0;
}
