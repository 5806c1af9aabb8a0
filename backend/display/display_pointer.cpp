// The display handler's pointer operations: the software pointer the device context draws
// (onto the screen between frames, into every presented frame), its pictures and the
// listener that sets them again after the display was restored, and the hardware cursor
// that takes the pointer's place for an alpha picture inside a host page.
#include <chrono>
#include <mutex>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/base/task.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"

using platform::Point;
using platform::SurfacePtr;

namespace {

// The hardware cursor's picture size.
constexpr int kCursorSize = 32;

}  // namespace

// Sets the pointer pictures again after every restore of the display; it lives in the
// platform's listener list, which the display runs after a restore.
class TPointerImageListener : public TTask {
 public:
  explicit TPointerImageListener(TDisplayHandler* handler) : handler_(handler) {}
  ~TPointerImageListener() override {
    if (handler_) handler_->pointerListener_ = nullptr;
  }
  bool Run() override {
    if (!handler_) return false;
    handler_->RestorePointerImages();
    return true;
  }
  void Detach() { handler_ = nullptr; }

 private:
  TDisplayHandler* handler_;
};

void TDisplayHandler::DetachPointerListener() {
  if (pointerListener_) pointerListener_->Detach();
  pointerListener_ = nullptr;
  if (hardwareCursor_ != 0) platform::windowing().DestroyCursor(hardwareCursor_);
  hardwareCursor_ = 0;
}

TPointerPosition TDisplayHandler::GetPointerPosition() {
  const Point position = data_->context->GetPointerPosition();
  return TPointerPosition{position.x, position.y};
}

// The pointer thread calls this too: it waits briefly for the screen and otherwise answers
// the position it knows. A hardware cursor draws itself: only the position is read.
TPointerPosition TDisplayHandler::UpdatePointer(int x, int y) {
  TDXContext& context = *data_->context;
  const bool periodic = x == -1 && y == -1;
  std::unique_lock<std::recursive_timed_mutex> lock(context.MouseMutex(), std::defer_lock);
  if (periodic) {
    if (!lock.try_lock_for(std::chrono::milliseconds(5))) return GetPointerPosition();
  } else {
    lock.lock();
  }
  if (hardwareCursor_ != 0 && context.Display().IsWindowed()) {
    if (!periodic) context.SetPointerPosition(Point{x, y});
    return GetPointerPosition();
  }
  context.DrawPointer(x, y, static_cast<int32_t>(TPlatform::Timer()));
  return GetPointerPosition();
}

void TDisplayHandler::RefreshPointer() { data_->context->RefreshPointer(); }

void TDisplayHandler::HidePointer() { data_->context->HidePointer(); }

void TDisplayHandler::ResetPointer() {
  std::lock_guard<std::recursive_timed_mutex> lock(data_->context->MouseMutex());
  data_->context->ResetPointer();
}

void TDisplayHandler::ShowPointer(bool show) {
  TDXContext& context = *data_->context;
  ApplyPointerCursor(show);
  if (hardwareCursor_ != 0 && context.Display().IsWindowed()) {
    const platform::WindowHandle window = GetDisplayHost().MainWindow();
    if (window != 0) platform::windowing().SetClassCursor(window, show ? hardwareCursor_ : 0);
    context.ShowPointer(show);
    return;
  }
  if (context.IsPointerVisible() == show) return;
  context.ShowPointer(show);
  if (show) {
    // The next frame carries it.
    GetDisplayHost().RequestRedraw();
  } else {
    context.HidePointer();
  }
}

bool TDisplayHandler::ApplyPointerCursor(bool show) {
  const bool windowed = data_->context->Display().IsWindowed();
  platform::windowing().SetCursor(show && hardwareCursor_ != 0 && windowed ? hardwareCursor_ : 0);
  return true;
}

bool TDisplayHandler::SetPointerImage(const std::shared_ptr<TTexture>& texture, int hotX, int hotY) {
  return SetPointerImage(texture, hotX, hotY, false);
}

bool TDisplayHandler::SetPointerImage(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool alpha) {
  TDXContext& context = *data_->context;
  // Kept without a device too: the first display sets it.
  (alpha ? alphaImage_ : colorKeyedImage_) = PointerImage{texture, hotX, hotY};
  if (!alpha) context.SetHasPointerImage(texture != nullptr);
  if (!context.GetDevice()) return false;
  std::lock_guard<std::recursive_timed_mutex> lock(context.MouseMutex());
  const bool pointerInUse = context.IsPositionKnown();
  context.HidePointer();
  if (alpha && TPlatform::GetConfig("activex", "") == "1") return SetHardwareCursor(texture, hotX, hotY);

  if (!pointerListener_ && colorKeyedImage_.texture) {
    if (TPlatform* application = TPlatform::GetInstance()) {
      pointerListener_ = new TPointerImageListener(this);
      application->AddMouseTextureListener(pointerListener_);
    }
  }
  const SurfacePtr& back = context.Display().GetBackBuffer();
  if (!back || !context.GetDriver()) return false;
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
  std::unique_ptr<TTextureLock> picture;
  if (texture) {
    picture = std::make_unique<TTextureLock>(*texture);
    // A picture that cannot be read leaves the pointer as it was.
    if (!picture->IsLocked()) return true;
    pixels = picture->Pixels();
    width = texture->GetWidth();
    height = texture->GetHeight();
    pitch = picture->Pitch();
  }
  if (!context.SoftPointer().SetImage(context.GetDriver().get(), back->GetDesc().format, pixels, width, height, pitch,
                                      hotX, hotY, alpha))
    return false;
  // The new picture shows where the mouse is, even if it never moves again.
  context.RestartPointerAtMouse(pointerInUse, static_cast<int32_t>(TPlatform::Timer()));
  return true;
}

// An alpha picture inside a host page: the window system draws it as a 32 x 32 colour
// cursor (the part of a smaller picture that exists; the rest transparent).
bool TDisplayHandler::SetHardwareCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY) {
  std::vector<uint32_t> pixels(kCursorSize * kCursorSize, 0);
  if (texture) {
    TTextureLock picture(*texture);
    if (!picture.IsLocked()) return false;
    const int width = std::min(texture->GetWidth(), kCursorSize), height = std::min(texture->GetHeight(), kCursorSize);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y) * kCursorSize + x] = picture.Pixels()[static_cast<size_t>(y) * picture.Pitch() + x];
  }
  platform::WindowSystem& windows = platform::windowing();
  const platform::CursorHandle cursor = windows.CreateColorCursor(pixels.data(), kCursorSize, kCursorSize, hotX, hotY);
  if (cursor == 0) return false;
  if (hardwareCursor_ != 0) windows.DestroyCursor(hardwareCursor_);
  hardwareCursor_ = cursor;
  windows.SetCursor(cursor);
  return true;
}

void TDisplayHandler::RestorePointerImages() {
  if (restoringPointerImages_) {
    DebugLog("Second concurrent call to RestoreMouseImage");
    return;
  }
  TDXContext& context = *data_->context;
  std::lock_guard<std::recursive_timed_mutex> lock(context.MouseMutex());
  if (GetDisplayHost().IsMovieShowing()) {
    context.SoftPointer().Reset();
    return;
  }
  if (hardwareCursor_ != 0 && context.Display().IsWindowed()) return;
  restoringPointerImages_ = true;
  const PointerImage colorKeyed = colorKeyedImage_, alpha = alphaImage_;
  SetPointerImage(colorKeyed.texture, colorKeyed.hotX, colorKeyed.hotY, false);
  // Setting no alpha picture would leave the pointer without a size until the next
  // colour-keyed one: only a picture that exists is set again.
  if (alpha.texture) SetPointerImage(alpha.texture, alpha.hotX, alpha.hotY, true);
  restoringPointerImages_ = false;
}

void TDisplayHandler::ShowScreenChanges() {
  TDXContext& context = *data_->context;
  if (!context.TakeScreenChanged()) return;
  std::lock_guard<std::recursive_timed_mutex> lock(context.MouseMutex());
  GetDisplayHost().OnFramePresented();
}
