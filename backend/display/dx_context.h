#pragma once
// TDXContext: the device layer under the display handler. It makes and releases the whole
// display stack of one display mode (display surfaces, depth buffer, a 3-D device whose
// capabilities pass the engine's tests), remembers what it learned about the desktop,
// presents frames, and holds the mouse mutex that serialises every use of the screen by
// the main thread and the pointer thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "backend/display/display.h"
#include "backend/display/pointer.h"
#include "platform/api/display_device.h"

class TDXContext {
 public:
  // Flags of Create.
  static constexpr uint32_t kEmbedded = 2;
  static constexpr uint32_t kAntialias = 4;

  // Reads the desktop's facts.
  TDXContext();
  virtual ~TDXContext();
  TDXContext(const TDXContext&) = delete;
  TDXContext& operator=(const TDXContext&) = delete;

  // Makes the display and the device for the mode. False leaves no device, with the
  // desktop facts set so the caller can choose its fallback.
  bool Create(platform::WindowHandle window, bool fullScreen, int width, int height, int bitsPerPixel,
              uint32_t flags);
  void ReleaseDevice();
  platform::DisplayResult Present();
  void ClearDepth();
  // Full screen: the front surface's picture into the back buffer. True at once windowed.
  bool CopyFrontToBack();

  void SetDesktopMetrics(int colorCount, int width, int height);
  // Reads the desktop's colour count and size from the display again.
  void ReadDesktopMetrics();
  void SetVSync(bool on) { waitForVerticalBlank_ = on; }
  bool GetVSync() const { return waitForVerticalBlank_; }
  platform::Point GetWindowOrigin() { return display_.GetWindowOrigin(); }

  // The screen lock; re-entrant for its owner.
  std::recursive_timed_mutex& MouseMutex() { return mouseMutex_; }

  // The pointer's part of the context (dx_context_pointer.cpp). Everything that touches the
  // screen runs under the mouse mutex; the position is read without it.
  // Forgets the position and the pointer on the screen (the screen is drawn anew).
  void ResetPointer();
  platform::Point GetPointerPosition() const { return platform::Point{pointerX_.load(), pointerY_.load()}; }
  void SetPointerPosition(platform::Point position) { pointerX_ = position.x, pointerY_ = position.y, positionKnown_ = true; }
  bool IsPositionKnown() const { return positionKnown_; }
  void ShowPointer(bool show) { pointerVisible_ = show; }
  bool IsPointerVisible() const { return pointerVisible_; }
  bool HasPointerImage() const { return hasPointerImage_; }
  // The pointer drawn into every presented frame; used under the mouse mutex.
  TSoftwarePointer& SoftPointer() { return softPointer_; }
  void SetHasPointerImage(bool has) { hasPointerImage_ = has; }
  // Draws the pointer onto the screen between frames and answers the position now in
  // effect. (x, y) is a position the window procedure passes; (-1, -1) is the pointer
  // thread's periodic call, which reads the position from the window system itself and
  // never makes an unknown position known. `now` is the application clock in ms.
  platform::Point DrawPointer(int x, int y, int32_t now);
  // After a new pointer picture: a pointer that was in use starts afresh where the mouse is now.
  void RestartPointerAtMouse(bool wasInUse, int32_t now);
  // Puts the background back under the pointer on the screen; a known position is then
  // forgotten and the window manager draws the next frame.
  void HidePointer();
  // The window moved: the pointer on the screen is forgotten and the position read again.
  void RefreshPointer();
  // Whether the pointer changed the screen outside a frame since the last call.
  bool TakeScreenChanged() { return screenChanged_.exchange(false); }

  // What the display handler reads.
  CDisplay& Display() { return display_; }
  const platform::DisplayDriverPtr& GetDriver() const { return display_.GetDriver(); }
  const platform::DisplayDriverPtr& GetDirect3D() const { return direct3d_; }
  const std::shared_ptr<platform::Device3D>& GetDevice() const { return device_; }
  const platform::DeviceDescription& GetChosenDevice() const { return chosenDevice_; }
  const platform::SurfaceDesc& GetDisplayModeDesc() const { return displayMode_; }
  platform::WindowHandle GetClipperWindow() const { return clipperWindow_; }
  void SetClipperWindow(platform::WindowHandle window) { clipperWindow_ = window; }

  // Desktop facts; they outlive device changes.
  bool HasTooFewColors() const { return tooFewColors_; }
  bool IsWindowedOutOfVideoMemory() const { return windowedOutOfVideoMemory_; }
  bool IsBackBufferInVideoMemory() const { return backBufferInVideoMemory_; }
  bool Do16BitRenderTargetsFail() const { return renderTargets16Fail_; }
  void Set16BitRenderTargetsFail() { renderTargets16Fail_ = true; }
  int GetColorCount() const { return colorCount_; }  // -1: more than 256 colours
  int GetDesktopWidth() const { return desktopWidth_; }
  int GetDesktopHeight() const { return desktopHeight_; }
  uint32_t GetBackBufferColorMask() const { return backBufferColorMask_; }

 private:
  bool ChooseDevice(bool embedded);
  void LogAdapterIdentity();

  platform::WindowHandle clipperWindow_ = 0;
  CDisplay display_;
  platform::DisplayDriverPtr direct3d_;
  std::shared_ptr<platform::Device3D> device_;
  platform::DeviceDescription chosenDevice_;
  bool hardwareFound_ = false;
  std::unique_ptr<CSurface> depthBuffer_;

  bool tooFewColors_ = false;
  bool windowedOutOfVideoMemory_ = false;
  bool backBufferInVideoMemory_ = false;
  bool renderTargets16Fail_ = false;
  int colorCount_ = -1;
  int desktopWidth_ = 0;
  int desktopHeight_ = 0;
  platform::PixelFormat depthFormat_;
  platform::SurfaceDesc displayMode_;
  uint32_t backBufferColorMask_ = 0;

  bool waitForVerticalBlank_ = false;
  bool pointerVisible_ = true;
  bool hasPointerImage_ = false;
  std::atomic<bool> positionKnown_{false};
  std::atomic<int> pointerX_{-1};
  std::atomic<int> pointerY_{-1};

  // The position from the window system: the pointer in the window's client area, in view pixels.
  platform::Point ReadPointerPosition();

  TSoftwarePointer softPointer_;
  std::atomic<bool> screenChanged_{false};
  platform::Point lastWindowOrigin_{-1, -1};
  std::recursive_timed_mutex mouseMutex_;
};
