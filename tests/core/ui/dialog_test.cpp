// Dialogs: built from their script with the body and title as values, waited for by the
// screen's coroutine, links opened in the browser, and scripts that fail.
#include "core/ui/dialog.h"

#include <gtest/gtest.h>

#include "tests/core/ui/window_script_fixture.h"

namespace ui_test {
namespace {

class DialogTest : public WindowScriptTest {
 public:
  void OpenDialog() { manager_->PushDialog(str("assets/dialog.lua"), str(""), str(""), str("queued")); }

 protected:
  DialogTest() {
    AddFile("dialog.lua", R"(
      MakeDialog { Window { name = "body", w = 100, h = 20 }, Button { name = "close", x = 0, y = 30, w = 20, h = 20 } }
      SetCommand( "close", function() CloseWindow( "closed by button" ) end )
      shownBody = gDialogTable.body
      shownTitle = gDialogTable.title
    )");
  }
};

TEST_F(DialogTest, ADialogPushedWhileTheScreenWaitsMakesThatWaitLastUntilTheDialogHasClosed) {
  ASSERT_EQ(Run(R"(
    return function()
      local m
      repeat m = WaitForMessage() until m.type ~= kCommandOnly or gLastMessage ~= nil
      returned = "after " .. tostring( gLastMessage and gLastMessage.type )
    end
  )"),
            0);
  const str body("Hello ]] injected = true --[[");
  TDialog* dialog = manager_->PushDialog(str("assets/dialog.lua"), body, str("Title's \"quoted\""), str("level"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(manager_->GetTopModal(), dialog);
  EXPECT_EQ(dialog->GetName(), "level");
  EXPECT_NE(dialog->FindChild(str("body"), 1), nullptr) << "the script built into the dialog";
  EXPECT_EQ(Global("shownBody"), body.c_str()) << "texts are values, not script text";
  EXPECT_EQ(Global("shownTitle"), "Title's \"quoted\"");
  EXPECT_EQ(Global("injected"), "(nil)");
  EXPECT_EQ(Global("returned"), "(nil)") << "the screen's wait now runs the dialog's wait";

  const TRect close = dialog->FindChild(str("close"), 1)->GetScreenRect();
  Click(close.left + 5, close.top + 5);
  Step();
  EXPECT_EQ(manager_->GetTopModal(), screen_);
  EXPECT_EQ(Global("gReturnValue"), "closed by button");
  EXPECT_EQ(Global("returned"), "after 6") << "returned with the dialog's close notice as the last message";
}

TEST_F(DialogTest, ADialogPushedWhileTheScreenRunsIsWaitedForAtTheScreensNextWait) {
  RegisterLuaMethod(script_->GetState(), "OpenDialog", static_cast<DialogTest*>(this), &DialogTest::OpenDialog);
  ASSERT_EQ(Run(R"(
    return function()
      OpenDialog()
      queued = table.getn( gCommandQueue )
      WaitForMessage()
      returned = true
    end
  )"),
            0);
  EXPECT_EQ(Global("queued"), "1");
  ASSERT_NE(manager_->GetTopModal(), screen_);
  script_->ToScript(std::make_unique<TMessage>(kUserMessageBase, str("wake"), nullptr), nullptr);
  EXPECT_EQ(Global("returned"), "(nil)") << "the queued dialog wait runs, and lasts";
  manager_->PopModalsTo(manager_->GetTopModal()->GetIdString());
  Step();
  EXPECT_EQ(Global("returned"), "true");
}

TEST_F(DialogTest, LinkMessagesOpenTheBrowserWhateverTheirCodeAndNeverClose) {
  TDialog* dialog = manager_->PushDialog(str("assets/dialog.lua"), str(""), str(""), str("links"));
  ASSERT_NE(dialog, nullptr);
  struct Case {
    int code;
    const char* name;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {kCloseWindow, "http=example.org/help", {"example.org/help"}},
      {kButtonPress, "http=", {}},
      {kUserMessageBase, "http=a b", {"a b"}},
  };
  for (const Case& c : cases) {
    scriptHost_->urls.clear();
    TMessage message(c.code, str(c.name), nullptr);
    EXPECT_TRUE(dialog->HandleMessage(&message)) << c.name;
    EXPECT_EQ(scriptHost_->urls, c.opened) << c.name;
    Step();
    EXPECT_EQ(manager_->GetTopModal(), dialog);
  }
  TMessage close(kCloseWindow, dialog->GetIdString(), nullptr);
  EXPECT_TRUE(dialog->HandleMessage(&close));
  Step();
  EXPECT_EQ(manager_->GetTopModal(), screen_);
}

TEST_F(DialogTest, ADialogWhoseScriptFailsLogsOnceAndLeavesNothingOnTheStack) {
  AddFile("broken.lua", "MakeDialog { Window { name = 'half' } }\nerror( 'broken on purpose' )\n");
  const char* scripts[] = {"assets/broken.lua", "assets/missing.lua"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    test_support::LogCapture log;
    EXPECT_EQ(manager_->PushDialog(str(script), str(""), str(""), str("d")), nullptr);
    EXPECT_EQ(manager_->GetTopModal(), screen_);
    Step();
    EXPECT_FALSE(log.Messages().empty());
  }
  EXPECT_EQ(Global("gDialogFunction"), "(nil)");
}

}  // namespace
}  // namespace ui_test
