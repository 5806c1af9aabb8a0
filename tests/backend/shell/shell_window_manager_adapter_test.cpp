// The engine's window manager behind the shell: the shell reads the movie flags through it
// and asks it for redraws.
#include <gtest/gtest.h>

#include "backend/shell/shell_window_manager_adapter.h"
#include "core/ui/window_manager.h"
#include "tests/backend/shell/shell_fixture.h"

namespace shell_test {
namespace {

class ShellWindowManagerTest : public RecordTest {};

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
