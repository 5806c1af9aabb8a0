#pragma once
// TPlatformData: the display handler's record: the device it borrowed from the device
// context, the display's size and mode, the viewport stack and clip rectangle, the
// drawing state, the broken state and the renderer options.

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

#include "backend/display/dx_context.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"

class TTexture;

struct TPlatformData {
  TPlatformData();

  // Borrowed from the context; all null while there is no device.
  platform::DisplayDriverPtr directDraw;
  platform::DisplayDriverPtr direct3d;
  std::shared_ptr<platform::Device3D> device;
  std::unique_ptr<TDXContext> context;
  platform::SurfacePtr backBuffer;

  std::list<TRect> viewportStack;  // front: the most recent
  TRect viewport, targetRect, clipRect, screenRect;
  platform::SurfacePtr currentRenderSurface;
  bool fullScreen = false;
  int blendMode = -1;
  int displayBitsPerPixel = 0;
  // Read by the pointer thread.
  std::atomic<bool> deviceReady{false};
  std::atomic<bool> broken{false};
  bool reconfigurePending = false;
  bool zWrite = false, zTest = false;
  int renderTargetMode = 0;
  std::shared_ptr<TTexture> renderTargetTexture;
  bool fallbackInProgress = false, fatal = false;
  bool separateTextureMemories = false, noSpecularGouraud = false, squareTexturesOnly = false;
  uint32_t workingCount = 0;
  uint32_t brokenTime = 0;
  bool brokenTimeSet = false;  // a broken mark was made in this run
  bool wasFullScreen = false, lowMemoryVideo = false, inSetDisplay = false, inRestore = false, inScene = false;
  bool projectionDirty = false;
  TMat4 projection;
  float nearPlane = 0.1f, farPlane = 1000.0f;
  bool antialias = false, hintAntialias = false, newSubtractive = false, newRenderBlend = false;
  // The texture format with alpha the texture surfaces found on this device (zero: none yet).
  platform::PixelFormat alphaTextureFormat;
  bool texelOffsetCalibrated = false;
  float texelOffset = -0.5f;
};
