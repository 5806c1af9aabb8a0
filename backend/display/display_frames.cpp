// TDisplayHandler: frames, the lost display and its restore, the broken state, and the
// texel offset of 2-D drawing.
#include "backend/display/display_handler.h"

#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "core/base/task_list.h"

using namespace platform;

namespace {
constexpr const char* kSource = "dxdisplayhandler";
constexpr uint32_t kBrokenThrottleMs = 250;
constexpr int kCooperativeAttempts = 5;
constexpr uint32_t kMinWorkingFrames = 3;
}  // namespace

bool TDisplayHandler::BeginDraw(bool copyFront) {
  TPlatformData& d = *data_;
  if (!d.device || d.IsBroken()) return false;

  const SurfacePtr& front = d.context->Display().GetFrontBuffer();
  const DisplayResult flip = front ? front->GetFlipStatus() : kDisplayOk;
  if (flip == kDisplayWasStillDrawing) return false;
  if (DisplayFailed(flip)) ReportDxError(flip, kSource);

  if (copyFront && !d.context->CopyFrontToBack()) {
    MarkBroken();
    return false;
  }

  DisplayResult result = d.device->BeginScene();
  if (result == kDisplaySurfaceLost) {
    DebugLog("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene");
    if (d.guards.inRestore) {
      MarkBroken();
      return false;
    }
    Restore();
    if (d.IsBroken() || !d.device) {
      d.frame.inScene = false;
      return false;
    }
    result = d.device->BeginScene();
    if (DisplayFailed(result)) {
      ReportDxError(result, kSource, "the display is marked broken and restored when the window is active");
      MarkBroken();
      return false;
    }
  } else if (DisplayFailed(result)) {
    ReportDxError(result, kSource, "the frame is skipped");
    d.frame.inScene = false;
    return false;
  }

  ++d.frame.workingCount;
  ApplyDeviceViewport(d.targetRect);
  d.context->ClearDepth();
  ApplyDeviceViewport(d.viewport);
  d.frame.inScene = true;
  return true;
}

void TDisplayHandler::EndDraw(bool present) {
  TPlatformData& d = *data_;
  if (!d.frame.inScene) return;
  d.frame.inScene = false;
  if (!d.device) return;

  DisplayResult result = d.device->EndScene();
  if (result == kDisplaySceneEndFailed) {
    MarkBroken();
    return;
  }
  if (DisplayFailed(result)) ReportDxError(result, kSource, "the frame is not shown");
  if (present && !GetDisplayHost().IsMovieShowing() && DisplaySucceeded(result)) result = d.context->Present();

  if (result == kDisplaySurfaceLost) {
    DebugLog("TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene");
    Restore();
  } else if (DisplayFailed(result)) {
    ReportDxError(result, kSource, "the display is restored");
    DebugLog("TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene");
    Restore();
  }
}

bool TDisplayHandler::IsPresentDone() {
  if (!data_ || !data_->context || !data_->backBuffer) return false;
  const DisplayResult status = data_->fullScreen ? data_->backBuffer->GetFlipStatus() : data_->backBuffer->GetBltStatus();
  return status != kDisplayWasStillDrawing;
}

void TDisplayHandler::Restore() {
  TPlatformData& d = *data_;
  TDisplayHost& host = GetDisplayHost();
  if (d.guards.inRestore) {
    MarkBroken();
    TPlatform::Sleep(50);
    return;
  }
  d.guards.inRestore = true;
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear{d.guards.inRestore};

  if (host.IsMinimised()) {
    TPlatform::Sleep(100);
    return;
  }
  if (TAssetManager* assets = GetAssetManager()) assets->ReleaseAll();

  const int width = d.targetRect.Width();
  const int height = d.targetRect.Height();
  if (!d.directDraw || d.modeChoice.reconfigurePending) {
    DebugLog("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()");
    SetDisplay(width, height, d.fullScreen, true, true, false);
    return;
  }

  bool setDisplay = false;
  DisplayResult result = d.directDraw->TestCooperativeLevel();
  if (DisplayFailed(result)) {
    for (int attempt = 1; attempt <= kCooperativeAttempts; ++attempt) {
      if (result == kDisplayWrongMode) {
        setDisplay = true;
        break;
      }
      if (!WindowIsActive()) return;
      TPlatform::Sleep(100);
      if (result == kDisplayExclusiveModeAlreadySet) return;
      if (result == kDisplayNoExclusiveMode)
        result = d.directDraw->SetCooperativeLevel(host.MainWindow(), kCooperativeFullScreen | kCooperativeExclusive);
      if (attempt == kCooperativeAttempts) return;
      if (DisplayFailed(result)) continue;
      if (result != kDisplayOk) ReportDxError(result, kSource, "the display is set up again");
      DebugLog("Restore: Test Cooperative level failed. Calling SetDisplay");
      setDisplay = true;
      break;
    }
  } else if (d.frame.workingCount < kMinWorkingFrames) {
    if (!WindowIsActive()) {
      MarkBroken();
      return;
    }
    DebugLog("TPlatformData::Restore: Working count too small (%d). Calling SetDisplay()", d.frame.workingCount);
    setDisplay = true;
  } else {
    d.frame.workingCount = 0;
    d.ClearBroken();
    TPlatform::SetConfig("dxbroken", "0");
    result = d.directDraw->RestoreAllSurfaces();
    if (DisplaySucceeded(result)) {
      RestoreAssets();
      host.RequestRedraw();
      return;
    }
    if (result == kDisplayWrongMode) {
      DebugLog("Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.");
    } else {
      DebugLog("RestoreAllSurfaces failed!");
      ReportDxError(result, kSource, "the display is set up again");
    }
    setDisplay = true;
  }
  if (setDisplay) SetDisplay(width, height, d.fullScreen, true, false, false);
}

void TDisplayHandler::RestoreAssets() {
  if (!IsReady()) {
    DebugLog("RestoreAssets: DX broken");
    return;
  }
  if (TAssetManager* assets = GetAssetManager()) assets->RestoreAll();
  if (TPlatform* app = TPlatform::GetInstance(); app && app->GetListenerTaskList()) app->GetListenerTaskList()->Run(0);
  GetDisplayHost().RequestRedraw();
}

bool TDisplayHandler::IsReady() {
  if (data_->IsBroken()) return false;
  if (data_->directDraw && data_->direct3d && data_->device) return true;
  MarkBroken();
  return false;
}

bool TDisplayHandler::IsDeviceUsable() { return data_ && data_->IsUsable(); }

void TDisplayHandler::MarkBroken() {
  data_->MarkBroken();
  data_->brokenMark.time = TPlatform::Timer();
  data_->brokenMark.made = true;
  TPlatform::SetConfig("dxbroken", "1");
}

void TDisplayHandler::MarkBrokenThrottled() {
  if (data_->brokenMark.made && TPlatform::Timer() - data_->brokenMark.time <= kBrokenThrottleMs) return;
  MarkBroken();
}

// The software device samples by the same pixel-centre rule as the projection assumes,
// so the offset is known: -0.5 maps texels one to one. Only the screen is cleared.
void TDisplayHandler::CalibrateTexelOffset() {
  if (data_->texelOffsetCalibrated) return;
  data_->texelOffsetCalibrated = true;
  data_->texelOffset = -0.5f;
  if (!TRenderer::Exists()) return;
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->PushClipRect(data_->targetRect);
  renderer->FillRect(TRect(0, 0, data_->targetRect.Width(), data_->targetRect.Height()), TColor(0, 0, 0, 1), nullptr);
  renderer->PopClipRect();
}
