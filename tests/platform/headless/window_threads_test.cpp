// The calls the pointer thread may make (pointer position, rectangles, minimise state,
// window existence) while the main thread changes those very things.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/headless/window_fixture.h"

namespace window_test {
namespace {

using WindowThreadsTest = WindowLayerTest;

TEST_F(WindowThreadsTest, AnyThreadQueriesStayConsistentWhileTheMainThreadChangesWindows) {
  const WindowHandle w = MakeWindow(true, 0, 0, 800, 600);
  std::atomic<bool> stop{false};
  std::atomic<int> oddRects{0};
  std::thread reader([&] {
    while (!stop.load()) {
      Rect r;
      if (ws_.GetWindowRect(w, r) && r.Width() != 800 && r.Width() != 160) ++oddRects;
      ws_.GetClientRect(w, r);
      (void)ws_.GetCursorPos();
      (void)ws_.ClientToScreen(w, {1, 1});
      (void)ws_.IsMinimised(w);
      (void)ws_.IsWindow(w);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    ws_.MoveMouse(w, i % 800, i % 600);
    ws_.MoveWindow(w, i % 50, i % 30, 800, 600);
    if (i % 10 == 0) {
      ws_.ShowWindow(w, show::Minimise);
      ws_.ShowWindow(w, show::Restore);
    }
    if (i % 100 == 0) ws_.DestroyWindow(MakeWindow(true, 5, 5, 10, 10));
    Pump();
  }
  stop = true;
  reader.join();
  EXPECT_EQ(oddRects.load(), 0) << "a rectangle was seen half-written";
}

}  // namespace
}  // namespace window_test
