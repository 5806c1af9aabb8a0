// The engine's window manager behind the shell: the shell reads the movie flags through it
// and asks it for redraws.
#include <gtest/gtest.h>

#include "backend/shell/shell_window_manager_adapter.h"
#include "core/ui/script_movie.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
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

// The user's close request reaches the window script, which ends its movie.
TEST_F(ShellWindowManagerTest, TheCloseRequestEndsTheWindowScriptsMovie) {
  class Movie : public TScriptMovie {
   public:
    explicit Movie(bool* closed) : closed_(closed) {}
    bool IsPlaying() override { return !*closed_; }
    void Close() override { *closed_ = true; }

   private:
    bool* closed_;
  };
  bool closed = false;
  TShellWindowManagerAdapter adapter(true);
  TWindowScript script;
  script.SetMovieFactory([&](const str&, bool, bool) { return std::make_unique<Movie>(&closed); });
  adapter.GetWindowManager()->SetScript(&script);
  ASSERT_TRUE(script.StartMovie("intro.swf", true, true));
  adapter.StopMovieAndResume();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(script.IsMoviePlaying());
  adapter.GetWindowManager()->SetScript(nullptr);
}

}  // namespace
}  // namespace shell_test
