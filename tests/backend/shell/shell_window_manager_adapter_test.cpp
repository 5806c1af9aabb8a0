// The engine's window manager behind the shell: the shell reads the movie flags through it
// and asks it for redraws.
#include <gtest/gtest.h>

#include "backend/shell/shell_window_manager_adapter.h"
#include "core/ui/message.h"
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

// The event pump's answer to the user closing the window reaches the window script, which
// ends its movie and goes on.
TEST_F(ShellWindowManagerTest, TheCloseRequestsMovieStopReachesTheWindowScript) {
  class CountingScript : public TWindowScriptSink {
   public:
    void TakeMessage(std::unique_ptr<TMessage>) override {}
    void SetCurrentWindow(TWindow*) override {}
    void StopMovieAndResume() override { ++stops; }
    int stops = 0;
  } script;
  TShellWindowManagerAdapter adapter(true);
  adapter.GetWindowManager()->SetScriptSink(&script);
  adapter.StopMovieAndResume();
  EXPECT_EQ(script.stops, 1);
  adapter.GetWindowManager()->SetScriptSink(nullptr);
}

}  // namespace
}  // namespace shell_test
