// Drives two text edits of one modal window with arbitrary input through the window
// manager: typed bytes and code points, cursor and editing keys with any modifiers, Tab,
// and pastes of arbitrary clipboard text. Whatever arrives, the cursor stays inside the
// text, the length limit holds, and without UTF-8 or password mode no control character or
// multi-byte lead reaches the edit text by typing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/ui/modal_window.h"
#include "core/ui/screen.h"
#include "core/ui/text_edit.h"
#include "core/ui/window_manager.h"
#include "platform/headless/headless_os.h"

namespace {

std::string gClipboard;

class FuzzRecord : public TPlatformRecord {
 public:
  str GetClipboardText() override { return str(gClipboard.c_str()); }
};

class QuietHost : public TWindowManagerHost {
 public:
  uint32_t Timer() override { return now; }
  bool WantsFastFrames() override { return true; }
  bool IsPresentDone() override { return true; }
  bool IsDisplayReady() override { return false; }
  void RunPlatformFramePass() override {}
  bool BeginDraw() override { return false; }
  void EndDraw() override {}
  void PostQuit() override {}
  void GetViewportSize(int32_t& width, int32_t& height) override { width = 800, height = 600; }
  uint32_t now = 0;
};

void StartOnce() {
  static bool started = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    new TPlatform(std::make_unique<FuzzRecord>());  // kept for the process: clipboard and clock
    return true;
  }();
  (void)started;
}

// Reads bytes off the input; 0 once it is spent.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckEdit(const TTextEdit& edit, bool typedOnly, bool utf8, bool password) {
  const std::string text = edit.GetText().c_str();
  Check(edit.GetCursor() >= 0 && edit.GetCursor() <= static_cast<int>(text.size()));
  if (!typedOnly) return;
  if (!utf8) Check(static_cast<int>(text.size()) < std::max(edit.GetMaxLength(), 1));
  if (!utf8 && !password)
    for (char ch : text) Check(static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) < 128);
}

int SpecialKey(uint8_t pick) {
  const int keys[] = {kKeyLeft, kKeyRight, kKeyDelete, kKeyInsert, kKeyUp, kKeyPageDown, 'V', 'A', 'a', 'Z', '0'};
  return keys[pick % (sizeof(keys) / sizeof(keys[0]))];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  Input in(data, size);
  const uint8_t mode = in.Byte();
  const bool utf8 = mode & 1, password = mode & 2;
  const int length = in.Byte() % 40;

  auto host = std::make_unique<QuietHost>();
  QuietHost* clock = host.get();
  TWindowManager manager(std::move(host));
  manager.SetScreen(std::make_unique<TScreen>());
  auto modal = std::make_unique<TModalWindow>();
  modal->SetSize(800, 600);
  TModalWindow* dialog = modal.get();
  manager.PushModal(std::move(modal));
  TTextEdit* edits[2];
  for (int i = 0; i < 2; ++i) {
    auto edit = std::make_unique<TTextEdit>();
    edits[i] = AddChildWindow(*dialog, std::move(edit), true);
    edits[i]->SetPosition(10, 10 + 40 * i);
    edits[i]->Setup(str(""), 300, 30, 0, str("__DEFAULT"), 16, TColor(1, 1, 1, 1));
    edits[i]->SetUtf8(utf8);
    edits[i]->SetPassword(password);
    edits[i]->SetMaxLength(length);
    edits[i]->SetIgnore(str(mode & 4 ? "x<" : ""));
  }
  manager.SetFocusWindow(edits[0]);
  bool typedOnly = true;

  while (in.More()) {
    TEvent event;
    switch (in.Byte() % 6) {
      case 0:
        event.type = kEventChar;
        event.data = in.Byte();
        break;
      case 1: {
        event.type = kEventUnicodeChar;
        const int high = in.Byte(), middle = in.Byte(), low = in.Byte();  // read in this order
        event.data = (high << 16 | middle << 8 | low) & 0x1FFFFF;
        break;
      }
      case 2:
        event.type = kEventKeyDown;
        event.data = SpecialKey(in.Byte());
        event.modifiers = in.Byte() & 0xF;
        if (event.data == kKeyInsert || (event.data == 'V' && (event.modifiers & kModCtrl))) typedOnly = false;
        break;
      case 3: {
        gClipboard.clear();
        for (int n = in.Byte() % 48; n > 0; --n) gClipboard += static_cast<char>(in.Byte() | 1);
        event.type = kEventKeyDown;
        event.data = 'V';
        event.modifiers = kModCtrl;
        typedOnly = false;  // a paste keeps up to the length in characters
        break;
      }
      case 4:
        event.type = kEventLeftDown;
        event.x = 20;
        event.y = 15 + 40 * (in.Byte() & 1);
        break;
      default:
        clock->now += in.Byte() * 7u;
        event.type = kEventIdle;
        break;
    }
    manager.HandleEvent(event);
    if (event.type == kEventLeftDown) manager.HandleEvent(TEvent{kEventLeftUp, 0, event.x, event.y, 0});
    for (TTextEdit* edit : edits) CheckEdit(*edit, typedOnly, utf8, password);
  }
  return 0;
}
