#pragma once
// TDisplayHandler: the display back end behind TRenderer and TPlatform. It sets display
// modes (windowed or full screen, with their fallbacks and messages), begins and presents
// frames, notices a lost display and restores it with every asset, keeps the device's
// render states for 2-D and 3-D drawing, the viewport stack and clip rectangle, draws
// batches and fills, and runs render-target blocks that draw into textures.
//
// One instance, made by the renderer through the back-end factory (InstallFactory) and
// reached through GetInstance. Main thread only, except that the pointer thread takes
// the device context's mouse mutex.
//
// The operations are spread over four files: display_handler.cpp (modes and the device's
// life), display_frames.cpp (frames, restore, the broken state), display_drawing.cpp
// (render states and drawing) and display_render_targets.cpp.

#include <list>
#include <memory>

#include "backend/display/platform_data.h"
#include "core/render/shell_display.h"
#include "core/render/display_back_end.h"

class TTextureSurface;

class TDisplayHandler : public TDisplayBackEnd, public TShellDisplay {
 public:
  // Blend modes.
  enum BlendMode { kBlendAlpha = 0, kBlendOpaque = 1, kBlendAdditive = 2, kBlendSubtractive = 3, kBlendMultiply = 4 };
  // Render-target modes.
  static constexpr int kTargetAlpha = 4;

  static std::unique_ptr<TDisplayHandler> Create();
  // Makes the renderer create its back end as a TDisplayHandler.
  static void InstallFactory();
  static TDisplayHandler* GetInstance();
  ~TDisplayHandler() override;

  // Modes and the device's life.
  void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded) override;
  bool SetFullScreen(bool on) override;
  bool IsFullScreen() override { return data_->fullScreen; }
  bool WindowFitsDesktop() override;
  void GetDisplaySize(int* width, int* height, bool* fullScreen) const;
  void OnOutOfVideoMemory() override;
  void RefreshDesktopMetrics() override;
  void FlipToGdi() override;
  void SetVSync(bool on) override;
  platform::Point GetWindowOrigin();

  // Frames and restore.
  bool BeginDraw(bool copyFront) override;
  void EndDraw(bool present) override;
  bool IsPresentDone() override;
  void Restore() override;
  void RestoreAssets();
  bool IsReady() override;
  bool IsDeviceUsable() override;
  void MarkBroken();
  void MarkBrokenThrottled();
  void ResetWorkingCount() override { data_->frame.workingCount = 0; }
  void CalibrateTexelOffset() override;

  // Render states and drawing.
  bool Begin2d() override;
  void End2d() override;
  bool Begin3d() override;
  void End3d() override {}
  void SetBlendMode(int mode) override;
  void SetTexture(const std::shared_ptr<TTexture>& texture) override;
  void SetFilteringMode(int mode) override;
  void SetCullMode(int mode) override;
  void SetTextureAddress(int uMode, int vMode);
  void SetZTest(bool on);
  void SetZWrite(bool on);
  void SetShadeMode(int mode);
  void SetAmbient(const TColor& color);
  void SetMaterial(const platform::Material& material);
  void SetWorld(const TMat4& matrix);
  void SetView(const TMat4& matrix);
  void SetProjection(const TMat4& matrix);
  void SetPerspective(float nearPlane, float farPlane, float fieldOfView, float aspect);
  TRect GetViewport() override { return data_->viewport; }
  void SetViewport(const TRect& rect);
  void PushViewport(const TRect& rect) override;
  void PopViewport() override;
  void SetClipRect(const TRect& rect) override;
  void DrawVertices(int primitive, const TVertexSet& vertices) override;
  void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                           int indexCount) override;
  void DrawSprites(const TSpriteQuad* sprites, int count) override;
  void FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) override;
  void SetOption(const str& key, const str& value);
  str GetOption(const str& key);
  void SetRendererOption(const str& key, const str& value) override { SetOption(key, value); }
  str GetRendererOption(const str& key) override { return GetOption(key); }
  bool IsSquareTexturesOnly() override { return data_->limits.squareTexturesOnly; }
  // A TDxTextureData (dx_texture_data.h).
  std::unique_ptr<TTextureData> CreateTextureData() override;

  // Render targets.
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode) override;
  void EndRenderTarget() override;
  bool SwitchRenderTarget(const platform::SurfacePtr& current, const platform::SurfacePtr& next);
  void CopyBackBufferToTexture(const std::shared_ptr<TTexture>& texture, const TRect& area);
  void CopyBackBufferToAlpha(const std::shared_ptr<TTexture>& texture);
  void MakeTextureOpaque(const std::shared_ptr<TTexture>& texture);

  // The pointer (display_pointer.cpp): the software pointer drawn by the device context, or
  // a hardware cursor for an alpha picture inside a host page ("activex").
  void ShowPointer(bool show) override;
  TPointerPosition GetPointerPosition() override;
  TPointerPosition UpdatePointer(int x, int y) override;
  void RefreshPointer() override;
  void HidePointer() override;
  void ResetPointer() override;
  bool ApplyPointerCursor(bool show) override;
  bool SetPointerImage(const std::shared_ptr<TTexture>& texture, int hotX, int hotY) override;
  // `alpha`: the picture's own alpha decides what shows (else magenta is transparent).
  // False without a device.
  bool SetPointerImage(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool alpha);
  // After a restore (from the listener task): the pointer pictures are set again.
  void RestorePointerImages();
  void ShowScreenChanges() override;
  // The hardware cursor in use, 0 while the software pointer is drawn.
  platform::CursorHandle GetHardwareCursor() const { return hardwareCursor_; }

  // For the texture surfaces and for tests.
  TPlatformData& Data() { return *data_; }
  TDXContext& Context() { return *data_->context; }
  platform::DisplayDriver* GetDriver() const { return data_->directDraw.get(); }
  platform::Device3D* GetDevice() const { return data_->device.get(); }
  const platform::SurfacePtr& GetBackBuffer() const { return data_->backBuffer; }

 private:
  TDisplayHandler();

  // Display setting steps.
  enum SetDisplayOutcome { kDone, kUnchanged };
  // One setting as the steps work it out. A step answering false ends the setting.
  struct TDisplayRequest {
    int width = 0, height = 0;
    bool fullScreen = false, force = false, quiet = false;
    platform::WindowHandle mainWindow = 0, parent = 0;  // parent: the host's window, if any
    bool embedded = false;                              // windowed inside the host's window
  };
  SetDisplayOutcome SetDisplayLocked(int width, int height, bool fullScreen, bool force, bool quiet);
  bool MaySetDisplayNow(TDisplayRequest& request);
  bool FitIntoHostWindow(TDisplayRequest& request);
  bool MaySetAgain(const TDisplayRequest& request);
  bool ForceFullScreen(TDisplayRequest& request, const char* reason, const char* hostText);
  bool FullScreenUnlessColorsAllowWindow(TDisplayRequest& request);
  bool IsUnchanged(const TDisplayRequest& request) const;
  bool FullScreenUnlessWindowFits(TDisplayRequest& request);
  void ReleaseForNewMode(const TDisplayRequest& request);
  bool CreateDevice(const TDisplayRequest& request);
  void RememberWindowedPlace(const TDisplayRequest& request);
  void ShowMainWindow(const TDisplayRequest& request);
  void OnDisplayCreated();
  void OnDisplayFailed(int width, int height, bool fullScreen, bool quiet);
  void NestedSetDisplay(int width, int height, bool fullScreen, bool force, bool quiet);
  bool WindowIsActive();
  int MessageBox(const char* text, const char* caption, uint32_t type, bool owned = false);
  void Exit(int code);
  void LoadLowMemorySetting();

  // Drawing helpers.
  void SetInitialDeviceState();
  void SetDefaultLightAndMaterial();
  void SetTextureStages();
  bool IsAlphaTarget() const;
  void PrepareVertexKind(int kind, uint32_t* format);
  void Rebuild2dProjection();
  platform::DisplayResult ApplyDeviceViewport(const TRect& rect);
  void SetState(platform::RenderState state, uint32_t value);
  void SetStage(platform::TextureStageState state, uint32_t value);
  template <typename Visit>
  void ForEachBackBufferPixel(TTextureSurface& target, const TRect& area, Visit visit);
  void SurfaceFill(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture);
  void QuadFill(const TRect& rect, const TColor& color);

  bool SetHardwareCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY);
  // The handler goes: the listener stays in the platform's list but does nothing more.
  void DetachPointerListener();
  friend class TPointerImageListener;

  std::unique_ptr<TPlatformData> data_;
  // The pictures the pointer was given, with their hot spots, set again after a restore.
  struct PointerImage {
    std::shared_ptr<TTexture> texture;
    int hotX = 0, hotY = 0;
  };
  PointerImage colorKeyedImage_, alphaImage_;
  platform::CursorHandle hardwareCursor_ = 0;
  class TPointerImageListener* pointerListener_ = nullptr;  // owned by the platform's listener list
  bool restoringPointerImages_ = false;
  std::shared_ptr<TTexture> boundTexture_;  // the texture stage 0 holds
  bool in2d_ = false;
};
