// A headless window layer installed for one test, with windows whose procedure records
// every message it receives (sent or dispatched).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/headless/headless_windows.h"
#include "tests/support/headless_env.h"

namespace window_test {

using namespace platform;

struct Received {
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowClass wide{"wide", Proc(), 0, kArrowCursor, true};
    WindowClass narrow{"narrow", Proc(), 0, kArrowCursor, false};
    ASSERT_TRUE(ws_.RegisterWindowClass(wide));
    ASSERT_TRUE(ws_.RegisterWindowClass(narrow));
  }

  // Every message reaches `handler` first when it is set; it answers true when it
  // handled the message (its answer is then `answer_`), else the default handling runs.
  WindowProc Proc() {
    return [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
      received_.push_back({w, m, wp, lp});
      if (handler_) {
        intptr_t answer = 0;
        if (handler_(w, m, wp, lp, answer)) return answer;
      }
      return ws_.DefWindowProc(w, m, wp, lp);
    };
  }

  // A visible top-level window at (x, y).
  WindowHandle MakeWindow(bool wide = true, int x = 100, int y = 50, int width = 800, int height = 600) {
    WindowDesc desc;
    desc.className = wide ? "wide" : "narrow";
    desc.title = "test";
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    desc.style = style::Caption | style::SysMenu | style::Visible;
    const WindowHandle w = ws_.CreateWindow(desc);
    EXPECT_NE(w, 0u);
    return w;
  }

  // Takes every waiting message, translating and dispatching each like a message loop.
  std::vector<Message> Pump() {
    std::vector<Message> out;
    Message m;
    while (out.size() < 1000 && ws_.PeekMessage(m, PeekFilter::Any)) {
      out.push_back(m);
      ws_.TranslateMessage(m);
      ws_.DispatchMessage(m);
    }
    return out;
  }

  // Like Pump, but leaves Paint messages out of the result (they are validated).
  std::vector<Message> PumpInput() {
    std::vector<Message> out;
    for (const Message& m : Pump()) {
      if (m.message != msg::Paint) out.push_back(m);
    }
    return out;
  }

  std::vector<Received> ReceivedOf(uint32_t message) const {
    std::vector<Received> out;
    for (const Received& r : received_) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }

  std::vector<uint32_t> ReceivedCodes() const {
    std::vector<uint32_t> out;
    for (const Received& r : received_) out.push_back(r.message);
    return out;
  }

  HeadlessOs& Clock() { return test_support::TestOs(); }

  HeadlessWindowSystem ws_;
  Service<WindowSystem>::ScopedInstall installedWindows_{&ws_};
  std::vector<Received> received_;
  std::function<bool(WindowHandle, uint32_t, uintptr_t, intptr_t, intptr_t&)> handler_;
};

}  // namespace window_test
