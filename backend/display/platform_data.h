#pragma once
// TPlatformData: the display handler's record: the device it borrowed from the device
// context, the display's size and mode, the viewport stack and clip rectangle, where the
// device is in its life (its phase), and the small records of what the handler remembers
// beside it: the last broken mark, the operations under way, the mode choice, the frame,
// the device's limits, the renderer options, the projection and the texel offset.

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

#include "backend/display/dx_context.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"

class TTexture;

// Where the device is in its life. The pointer thread reads it, so it is kept atomic.
enum class TDevicePhase : uint8_t {
  kNotReady,  // no display set yet, or a setting is under way or stopped before finishing
  kReady,     // the last setting made the device (or found nothing to change) and it works
  kBroken,    // the device failed; a restore of its surfaces or a new setting clears it
};

// The last time the device was marked broken, and the phase clearing the break returns to:
// ready when the device had been made before it broke.
struct TBrokenMark {
  uint32_t time = 0;
  bool made = false;  // a mark was made in this run
  TDevicePhase resumePhase = TDevicePhase::kNotReady;
};

// Operations under way that must not start again from inside themselves (a message
// handler or a restore calling back in).
struct TReentryGuards {
  bool inSetDisplay = false;
  bool inRestore = false;
};

// What the choice between windowed and full screen remembers from one setting to the next.
struct TModeChoice {
  bool fallbackInProgress = false;  // the other mode is being tried after a failure
  bool reconfigurePending = false;  // out of video memory: tell the player before the next setting
  bool wasFullScreen = false;       // a full-screen display has worked in this run
  bool lowMemoryVideo = false;      // 16-bit full screen only, from the per-machine file or this run
  bool fatal = false;               // no display can be set on this machine: every later setting ends the program
  // Where the player had the window when full screen took over the screen: going back to a
  // window puts it there again rather than where full screen left it.
  std::optional<platform::Point> windowedPlace;
};

// The frame being drawn.
struct TFrameState {
  bool inScene = false;
  uint32_t workingCount = 0;  // frames begun since the last setting or restore
};

// The device's answers that decide how textures and lighting are used.
struct TDeviceLimits {
  bool separateTextureMemories = false;
  bool noSpecularGouraud = false;
  bool squareTexturesOnly = false;
};

// The renderer options the game may set.
struct TRendererOptions {
  bool antialias = false;
  bool hintAntialias = false;
  bool newSubtractive = false;
  bool newRenderBlend = false;
};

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

  std::atomic<TDevicePhase> phase{TDevicePhase::kNotReady};
  TBrokenMark brokenMark;
  TReentryGuards guards;
  TModeChoice modeChoice;
  TFrameState frame;
  TDeviceLimits limits;
  TRendererOptions options;

  bool zWrite = false, zTest = false;
  int renderTargetMode = 0;
  std::shared_ptr<TTexture> renderTargetTexture;
  bool projectionDirty = false;
  TMat4 projection;
  float nearPlane = 0.1f, farPlane = 1000.0f;
  // The texture format with alpha the texture surfaces found on this device (zero: none yet).
  platform::PixelFormat alphaTextureFormat;
  bool texelOffsetCalibrated = false;
  float texelOffset = -0.5f;

  // Phase changes. Readiness is the last setting's outcome and survives a break: clearing
  // the break brings it back.
  void SetReady(bool ready);
  void MarkBroken();
  void ClearBroken();
  // The last setting made the device, whether or not it broke since.
  bool HasReadyDevice() const;
  // Nothing is drawn while broken.
  bool IsBroken() const { return phase == TDevicePhase::kBroken; }
  // Ready and not broken: the pointer thread may draw.
  bool IsUsable() const { return phase == TDevicePhase::kReady; }
};
