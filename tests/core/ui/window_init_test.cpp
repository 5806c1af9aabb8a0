// A window reading its spec table: name, layout codes in two passes, fitting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/script/lua_table.h"
#include "core/ui/window.h"
#include "core/ui/window_style.h"
#include "tests/core/ui/window_harness.h"
#include "tests/support/log_capture.h"

namespace {

using ui_test::Own;
using ui_test::Place;

class WindowInitTest : public testing::Test {
 protected:
  WindowInitTest() : L_(lua_open()) {
    luaopen_base(L_);
    lua_settop(L_, 0);
  }
  ~WindowInitTest() override { lua_close(L_); }

  // A handle on the table the expression gives.
  std::unique_ptr<TLuaTable> Spec(const std::string& expression) {
    const std::string text = "_spec = " + expression;
    EXPECT_EQ(luaL_loadbuffer(L_, text.data(), text.size(), "spec"), 0);
    EXPECT_EQ(lua_pcall(L_, 0, 0, 0), 0);
    lua_getglobal(L_, "_spec");
    return std::make_unique<TLuaTable>(L_);
  }

  lua_State* L_;
};

TEST_F(WindowInitTest, InitNamesAndPlacesTheWindowInItsParent) {
  TWindow parent;
  Place(parent, 0, 0, 800, 600);
  auto* window = new TWindow;
  parent.AddChild(Own(window), false);
  auto spec = Spec("{ name = 'ok', x = 80000, y = 159990, w = 100, h = 20, align = 8 }");
  TWindowStyle style(*spec);
  window->Init(style);
  EXPECT_EQ(window->GetName(), str("ok"));
  EXPECT_EQ(window->GetRect(), TRect(350, 570, 450, 590));
}

TEST_F(WindowInitTest, TheSecondPassFillsOnlyWhatIsStillZero) {
  TWindow parent;
  Place(parent, 0, 0, 800, 600);
  auto* window = new TWindow;
  parent.AddChild(Own(window), false);
  auto spec = Spec("{ x = 10, y = 0, w = 100, h = 0 }");
  TWindowStyle style(*spec);
  window->Init(style);
  EXPECT_EQ(window->GetRect(), TRect(10, 0, 110, 0));
  window->SetPosition(20, 0);
  window->FinishInit(style);
  EXPECT_EQ(window->GetRect(), TRect(20, 0, 120, 0)) << "left and width were set; top and height stay 0";
}

TEST_F(WindowInitTest, ARelativeLayoutWaitsUntilTheParentHasASize) {
  TWindow parent;
  auto* window = new TWindow;
  parent.AddChild(Own(window), false);
  auto spec = Spec("{ x = 80000, y = 0, w = 100, h = 10 }");
  TWindowStyle style(*spec);
  window->Init(style);
  EXPECT_EQ(window->GetRect(), TRect());
  parent.SetSize(400, 300);
  window->ApplyLayout(style);
  EXPECT_EQ(window->GetRect(), TRect(150, 0, 250, 10));
}

TEST_F(WindowInitTest, FitTakesTheChildrensExtentBeforeTheLayoutRuns) {
  TWindow parent;
  Place(parent, 0, 0, 800, 600);
  auto* window = new TWindow;
  parent.AddChild(Own(window), false);
  auto spec = Spec("{ x = 80000, y = 80000, fit = true }");
  TWindowStyle style(*spec);
  window->Init(style);
  EXPECT_EQ(window->GetRect(), TRect()) << "no size yet: a centred window waits";
  auto* child = new TWindow;
  Place(*child, 0, 0, 200, 100);
  window->AddChild(Own(child), false);
  window->FinishInit(style);
  EXPECT_EQ(window->GetRect(), TRect(300, 250, 500, 350));
}

TEST_F(WindowInitTest, MalformedKeysAreLoggedAndReadAsZeroOrEmpty) {
  test_support::LogCapture log;
  TWindow parent;
  Place(parent, 0, 0, 800, 600);
  auto* window = new TWindow;
  parent.AddChild(Own(window), false);
  auto spec = Spec("{ name = {}, x = 'left', w = 'wide', h = 30 }");
  TWindowStyle style(*spec);
  window->Init(style);
  EXPECT_EQ(window->GetName(), str(""));
  EXPECT_EQ(window->GetRect(), TRect(0, 0, 0, 30));
  EXPECT_TRUE(log.Contains("Window style key 'name' holds a table, not text")) << log.Text();
  EXPECT_TRUE(log.Contains("Window style key 'x' holds a string, not a number")) << log.Text();
  EXPECT_TRUE(log.Contains("Window style key 'w' holds a string, not a number")) << log.Text();
}

}  // namespace
