// The engine's window manager behind the shell: the platform record reaches it, makes the
// screen once, and the shell reads the movie flags through it.
#include <gtest/gtest.h>

#include "backend/shell/shell_window_manager_adapter.h"
#include "core/ui/screen.h"
#include "core/ui/window_manager.h"
#include "tests/backend/shell/shell_fixture.h"

namespace shell_test {
namespace {

class ShellWindowManagerTest : public RecordTest {};

TEST_F(ShellWindowManagerTest, TheRecordMakesTheScreenOnceAtTheDisplaysSize) {
  EXPECT_EQ(record_->GetWindowManager(), nullptr) << "a stand-in without an engine manager";
  record_->SetShellWindowManager(std::make_unique<TShellWindowManagerAdapter>(false));
  TWindowManager* manager = record_->GetWindowManager();
  ASSERT_NE(manager, nullptr);

  record_->CreateScreen(640, 480);
  TWindow* screen = manager->GetScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetName(), str("_screen_"));
  EXPECT_EQ(screen->GetWidth(), 640);
  EXPECT_EQ(screen->GetHeight(), 480);
  EXPECT_EQ(static_cast<TWindow*>(manager->GetTopModal()), screen);

  record_->CreateScreen(800, 600);
  EXPECT_EQ(manager->GetScreen(), screen);
  EXPECT_EQ(manager->ModalDepth(), 1u);
}

TEST_F(ShellWindowManagerTest, TheShellReadsTheMovieFlagsAndRequestsRedraws) {
  TShellWindowManagerAdapter adapter(true);
  TWindowManager* manager = adapter.GetWindowManager();
  manager->SetMovieShowing(true);
  manager->SetInputBlocked(true);
  EXPECT_TRUE(adapter.IsMovieShowing());
  EXPECT_TRUE(adapter.IsInputBlocked());
  manager->SetMovieShowing(false);
  EXPECT_FALSE(adapter.IsMovieShowing());
  adapter.RequestRedraw();
  EXPECT_TRUE(manager->IsRedrawRequested());
  EXPECT_EQ(adapter.GetScriptState(), nullptr);
}

}  // namespace
}  // namespace shell_test
