#include "core/script/dll_game_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/game_state.h"
#include "core/script/game_state_host.h"
#include "platform/headless/headless_shell.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::LogCapture;

class DllGameStateTest : public testing::Test {
 protected:
  // Reads one of the plug-in's counters, loading the module a second time so that it stays
  // mapped while the handler comes and goes.
  int Counter(const char* path, const char* exportName) {
    platform::LibraryHandle module = shell_.LoadLibrary(path);
    EXPECT_NE(module, nullptr);
    auto read = reinterpret_cast<int (*)()>(shell_.GetSymbol(module, exportName));
    const int value = read ? read() : -1;
    shell_.FreeLibrary(module);
    return value;
  }

  platform::HeadlessShell shell_;
  platform::Service<platform::Shell>::ScopedInstall installedShell_{&shell_};
  LogCapture log_;
};

TEST_F(DllGameStateTest, APluginHandlerAnswersThroughTheWrapper) {
  platform::LibraryHandle keep = shell_.LoadLibrary(FH_PLUGIN_HANDLER);
  const int createdBefore = Counter(FH_PLUGIN_HANDLER, "PluginHandlersCreated");
  const int destroyedBefore = Counter(FH_PLUGIN_HANDLER, "PluginHandlersDestroyed");

  auto plugin = std::make_unique<TDllGameState>();
  ASSERT_TRUE(plugin->Load((std::string("::") + FH_PLUGIN_HANDLER).c_str()));
  EXPECT_EQ(Counter(FH_PLUGIN_HANDLER, "PluginHandlersCreated"), createdBefore + 1);
  EXPECT_STREQ(plugin->FilterValue("level", "2"), "7");
  EXPECT_STREQ(plugin->FilterValue("score", "2"), "2");
  EXPECT_TRUE(plugin->OnStateChange("secret", "1"));
  EXPECT_FALSE(plugin->OnStateChange("other", "1"));
  EXPECT_TRUE(plugin->QueryMuteGame());
  EXPECT_FALSE(plugin->QueryRestartMode());
  EXPECT_FALSE(plugin->QueryJumpToMenu());
  EXPECT_FALSE(plugin->QuerySuspendGame());

  plugin.reset();
  EXPECT_EQ(Counter(FH_PLUGIN_HANDLER, "PluginHandlersDestroyed"), destroyedBefore + 1)
      << "the handler went back to its module";
  EXPECT_TRUE(log_.Messages().empty());
  shell_.FreeLibrary(keep);
}

TEST_F(DllGameStateTest, APluginInTheStoreFiltersAndTakesChanges) {
  class NoHost : public TGameStateHost {
    lua_State* GetScriptState() override { return nullptr; }
    float GetMasterVolume() override { return 1; }
    void SetMasterVolume(float) override {}
  } host;
  TGameStateHost* previous = platform::Service<TGameStateHost>::Install(&host);
  auto* plugin = new TDllGameState();
  ASSERT_TRUE(plugin->Load((std::string("::") + FH_PLUGIN_HANDLER).c_str()));
  TGameState::AddHandler(plugin);
  TGameState* store = TGameState::GetGameState();
  ASSERT_NE(store, nullptr);
  store->SetState("level", "1");
  EXPECT_EQ(std::string(store->GetState("level").c_str()), "7");
  EXPECT_TRUE(store->QueryMuteGame());
  TGameState::Shutdown();
  platform::Service<TGameStateHost>::Install(previous);
}

TEST_F(DllGameStateTest, ModulesThatCannotServeAreRefusedWithOneLogLine) {
  const struct {
    std::string path;
    const char* logged;
  } cases[] = {
      {std::string("::") + FH_PLUGIN_REFUSES, "refused to create a handler"},
      {std::string("::") + FH_PLUGIN_NO_DESTROY, "no DestroyHandler export"},
      {std::string("::") + FH_PLUGIN_NO_CREATE, "no CreateHandler export"},
      {"::/nonexistent/folder/none.qzmod", "file not found"},
      {std::string("::") + FH_TEST_DATA_DIR + "/game_state_test.cpp", "cannot load"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    TDllGameState plugin;
    EXPECT_FALSE(plugin.Load(c.path.c_str())) << c.path;
    ASSERT_EQ(log.Messages().size(), 1u) << c.path;
    EXPECT_NE(log.Messages()[0].find(c.logged), std::string::npos) << log.Messages()[0];
    EXPECT_FALSE(plugin.OnStateChange("a", "b")) << "without a handler nothing is taken";
    EXPECT_STREQ(plugin.FilterValue("a", "b"), "b");
    EXPECT_FALSE(plugin.QueryMuteGame());
  }
}

}  // namespace
