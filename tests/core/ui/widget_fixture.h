// A home for widget tests: the software display with the application object on a manual
// clock and an in-memory clipboard, a window manager over them with the screen and one
// dialog (a modal window filling the screen) on top, a script state for spec tables, the
// square test font and small pictures written as files. Input goes in as events through
// the window manager, as the game's loop hands them over.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/script/lua_table.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/screen.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_style.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/core/ui/text_fixture.h"
#include "tests/core/ui/window_harness.h"
#include "tests/support/image_files.h"

namespace widget_test {

using Log = std::vector<std::string>;

// The display test's record with a clipboard.
class ClipboardRecord : public display_test::DisplayRecord {
 public:
  bool SetClipboardText(const str& text) override { return clipboard = text, true; }
  str GetClipboardText() override { return clipboard; }
  str clipboard;
};

// A modal window that notes the messages offered to it and takes none.
class NotingDialog : public TModalWindow {
 public:
  explicit NotingDialog(Log* log) : log_(log) { SetName(str("dialog")); }
  bool HandleMessage(TMessage* message) override {
    log_->push_back(std::to_string(message->GetType()) + ":" + message->GetName().c_str());
    return TModalWindow::HandleMessage(message);
  }

 private:
  Log* log_;
};

class WidgetTest : public display_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    work_.WriteFile("fonts/square.mvec", text_test::SquareFontImage());
    StartWithClipboard();
    platform_->SetDisplay(800, 600, false);
    manager_ = std::make_unique<TWindowManager>(MakePlatformWindowManagerHost(true));
    platform_->AttachWindowManager(manager_.get());
    script_ = std::make_unique<TWindowScript>();
    manager_->SetScript(script_.get());
    auto screen = std::make_unique<TScreen>();
    screen->SetSize(800, 600);
    manager_->SetScreen(std::move(screen));
    auto dialog = std::make_unique<NotingDialog>(&messages_);
    dialog_ = dialog.get();
    ui_test::Place(*dialog, 0, 0, 800, 600);
    manager_->PushModal(std::move(dialog));
    L_ = lua_open();
    luaopen_base(L_);
    lua_settop(L_, 0);
  }
  void TearDown() override {
    if (platform_) platform_->AttachWindowManager(nullptr);
    // The windows (whose buttons hold script functions) go before the script.
    manager_.reset();
    script_.reset();
    lua_close(L_);
    DisplayTest::TearDown();
  }

  // DisplayTest::Start on a record with a clipboard.
  void StartWithClipboard() {
    auto record = std::make_unique<ClipboardRecord>();
    record->common = common_.Path().c_str();
    clipboardRecord_ = record.get();
    record_ = record.get();
    platform_ = std::make_unique<TPlatform>(std::move(record));
    RegisterRenderAssetLoaders();
    services_ = std::make_unique<TRenderServices>(*platform_);
    platform_->AttachEngine(services_.get());
    TRenderer::GetInstance();
  }

  // A handle on the table the script expression gives.
  std::unique_ptr<TLuaTable> Spec(const std::string& expression) {
    const std::string text = "_spec = " + expression;
    EXPECT_EQ(luaL_loadbuffer(L_, text.data(), text.size(), "spec"), 0) << expression;
    EXPECT_EQ(lua_pcall(L_, 0, 0, 0), 0) << expression;
    lua_getglobal(L_, "_spec");
    return std::make_unique<TLuaTable>(L_);
  }

  // A new widget made inside `parent` (the dialog by default) from a spec table, as the
  // window script makes one: added, initialised, given its children, then finished.
  template <class W>
  W* Make(const std::string& spec, TWindow* parent = nullptr, const std::function<void(W*)>& children = {}) {
    auto owned = std::make_unique<W>();
    W* window = owned.get();
    if (!(parent ? parent : dialog_)->AddChild(std::move(owned), true)) return nullptr;
    auto table = Spec(spec);
    TWindowStyle style(*table);
    window->Init(style);
    if (children) children(window);
    window->FinishInit(style);
    return window;
  }

  // "::art/<name>.png" of one colour; the name to ask textures for.
  std::string Art(const std::string& name, int width, int height, uint32_t argb) {
    work_.WriteFile("art/" + name + ".png",
                    test_support::EncodeFlatPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), argb));
    return "::art/" + name + ".png";
  }
  std::string Art(const std::string& name, int width, int height, const std::vector<uint32_t>& argb) {
    work_.WriteFile("art/" + name + ".png",
                    test_support::EncodeRgbaPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), argb));
    return "::art/" + name + ".png";
  }

  void Send(int type, int x = 0, int y = 0, int data = 0, int modifiers = 0) {
    manager_->HandleEvent(ui_test::MakeEvent(type, x, y, data, modifiers));
  }
  void Click(int x, int y) {
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    Send(kEventMouseMove, fromX, fromY);
    Send(kEventLeftDown, fromX, fromY);
    Send(kEventMouseMove, toX, toY);
    Send(kEventLeftUp, toX, toY);
  }
  // Each byte as a character event, as the event pump sends typed text.
  void Type(const std::string& text) {
    for (char ch : text) Send(kEventChar, 0, 0, static_cast<unsigned char>(ch));
  }
  void Key(int code, int modifiers = 0) { Send(kEventKeyDown, 0, 0, code, modifiers); }
  // Moves the clock on, runs the platform's task list (the script's coroutine) and lets the
  // window manager run an idle pass (tasks, messages, a frame), as the game's loop does.
  void Advance(uint32_t ms) {
    record_->time += ms;
    platform_->GetTaskList()->Run(kIdlePass);
    Send(kEventIdle);
  }
  // Runs text in the window script; text that returns a function starts the coroutine.
  int Run(const std::string& text) { return script_->DoLuaString(text.c_str()); }
  std::string Global(const char* name) {
    lua_State* L = script_->GetState();
    lua_getglobal(L, name);
    std::string value = lua_isnil(L, -1) ? "(nil)" : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                                         : lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // Mouse events carry screen points.
  // The messages the dialog was offered since the last call.
  Log TakeMessages() {
    manager_->DeliverQueuedMessages();
    Log taken;
    taken.swap(messages_);
    return taken;
  }

  ClipboardRecord* clipboardRecord_ = nullptr;
  std::unique_ptr<TWindowScript> script_;
  std::unique_ptr<TWindowManager> manager_;
  NotingDialog* dialog_ = nullptr;
  Log messages_;
  lua_State* L_ = nullptr;
};

}  // namespace widget_test
