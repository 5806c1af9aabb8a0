#include "core/script/game_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/script/game_state_host.h"
#include "tests/core/script/script_test_env.h"

namespace {

using script_test::BareState;

// The application as the store sees it: a script state and a master volume.
class FakeHost : public TGameStateHost {
 public:
  lua_State* GetScriptState() override { return state; }
  float GetMasterVolume() override { return volume; }
  void SetMasterVolume(float value) override {
    volume = value;
    ++volumeChanges;
  }
  lua_State* state = nullptr;
  float volume = 0.8f;
  int volumeChanges = 0;
};

// A handler whose answers the test sets, and which records what it is offered.
class ScriptedHandler : public TGameStateHandler {
 public:
  explicit ScriptedHandler(std::vector<std::string>* seen = nullptr) : seen_(seen) {}
  bool OnStateChange(const char* key, const char* value) override {
    if (seen_) seen_->push_back(std::string(key) + "=" + value);
    return takes.count(key) > 0;
  }
  const char* FilterValue(const char* key, const char* value) override {
    auto found = filters.find(key);
    return found == filters.end() ? value : found->second.c_str();
  }
  bool QueryRestartMode() override { return restart; }
  bool QueryMuteGame() override { return mute; }
  bool QuerySuspendGame() override { return suspend; }

  std::map<std::string, int> takes;
  std::map<std::string, std::string> filters;
  bool restart = false;
  bool mute = false;
  bool suspend = false;

 private:
  std::vector<std::string>* seen_;
};

class GameStateTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.state = L.get();
    previous_ = platform::Service<TGameStateHost>::Install(&host_);
  }
  void TearDown() override {
    TGameState::Shutdown();
    platform::Service<TGameStateHost>::Install(previous_);
  }

  TGameState& Store() {
    TGameState* store = TGameState::GetGameState();
    EXPECT_NE(store, nullptr);
    return *store;
  }
  std::string Get(const char* key) { return Store().GetState(key).c_str(); }

  BareState L;
  FakeHost host_;
  TGameStateHost* previous_ = nullptr;
};

TEST_F(GameStateTest, NoStoreExistsBeforeTheApplication) {
  platform::Service<TGameStateHost>::Install(nullptr);
  EXPECT_EQ(TGameState::GetGameState(), nullptr);
  platform::Service<TGameStateHost>::Install(&host_);
  TGameState* store = TGameState::GetGameState();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(TGameState::GetGameState(), store) << "one store";
  TGameState::Shutdown();
  platform::Service<TGameStateHost>::Install(nullptr);
  EXPECT_EQ(TGameState::GetGameState(), nullptr) << "gone, and not made again";
}

TEST_F(GameStateTest, ValuesAndIncrements) {
  EXPECT_EQ(Get("level"), "") << "a missing key reads as empty";
  Store().SetState("level", "3");
  EXPECT_EQ(Get("level"), "3");
  Store().SetStateInt("score", -12);
  EXPECT_EQ(Get("score"), "-12");

  Store().SetState("++bonus", "ignored");
  EXPECT_EQ(Get("bonus"), "1");
  Store().SetStateInt("++bonus", 50);
  EXPECT_EQ(Get("bonus"), "2");
  Store().SetState("++level", "");
  EXPECT_EQ(Get("level"), "4");
  EXPECT_EQ(Get("++level"), "") << "the plus signs are not part of the stored key";
}

TEST_F(GameStateTest, FiltersChangeWhatIsReadAndWhatIncrementsStartFrom) {
  auto* handler = new ScriptedHandler();
  handler->filters["level"] = "7";
  TGameState::AddHandler(handler);
  Store().SetState("level", "2");
  EXPECT_EQ(Get("level"), "7");
  Store().SetState("++level", "");
  handler->filters.clear();
  EXPECT_EQ(Get("level"), "8") << "the increment read the filtered value";
}

TEST_F(GameStateTest, FiltersApplyInChainOrder) {
  auto* first = new ScriptedHandler();
  auto* second = new ScriptedHandler();
  first->filters["mode"] = "first";
  second->filters["mode"] = "second";
  TGameState::AddHandler(first);
  TGameState::AddHandler(second);
  EXPECT_EQ(Get("mode"), "second") << "the last filter has the last word";
}

TEST_F(GameStateTest, ChangesAreOfferedInOrderUntilOneHandlerTakesThem) {
  std::vector<std::string> firstSeen, secondSeen;
  auto* first = new ScriptedHandler(&firstSeen);
  auto* second = new ScriptedHandler(&secondSeen);
  first->takes["secret"] = 1;
  TGameState::AddHandler(first);
  TGameState::AddHandler(second);
  Store().SetState("secret", "x");
  Store().SetState("++count", "");
  EXPECT_EQ(firstSeen, (std::vector<std::string>{"secret=x", "count=1"}));
  EXPECT_EQ(secondSeen, (std::vector<std::string>{"count=1"}));
  EXPECT_EQ(Get("secret"), "x") << "taken changes are stored all the same";
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheMasterVolume) {
  Store().SetState("mute", "1");
  EXPECT_EQ(Get("mute"), "1");
  EXPECT_EQ(host_.volume, 0.0f);
  Store().SetState("mute", "2");
  EXPECT_EQ(host_.volumeChanges, 1) << "still muted: nothing changes";
  host_.volume = 0.3f;  // someone else changed it meanwhile
  Store().SetState("mute", "0");
  EXPECT_EQ(host_.volume, 0.8f) << "the saved volume comes back";
  Store().SetState("mute", "");
  EXPECT_EQ(host_.volumeChanges, 2) << "empty reads as 0: unmuted already";
}

TEST_F(GameStateTest, AHandlerTakingMuteLeavesTheVolumeAlone) {
  auto* handler = new ScriptedHandler();
  handler->takes["mute"] = 1;
  TGameState::AddHandler(handler);
  Store().SetState("mute", "1");
  EXPECT_EQ(host_.volumeChanges, 0);
  EXPECT_EQ(host_.volume, 0.8f);
}

TEST_F(GameStateTest, QueriesAskTheHandlersThenTheMuteKey) {
  EXPECT_FALSE(Store().QueryMuteGame());
  EXPECT_EQ(Get("mute"), "") << "asking stored an empty value";
  Store().SetState("mute", "2");
  EXPECT_TRUE(Store().QueryMuteGame());
  Store().SetState("mute", "0");

  auto* quiet = new ScriptedHandler();
  auto* loud = new ScriptedHandler();
  loud->mute = true;
  loud->restart = true;
  loud->suspend = true;
  TGameState::AddHandler(quiet);
  TGameState::AddHandler(loud);
  EXPECT_TRUE(Store().QueryMuteGame());
  EXPECT_TRUE(Store().QueryRestartMode());
  EXPECT_TRUE(Store().QuerySuspendGame());
  EXPECT_FALSE(Store().QueryJumpToMenu());
}

TEST_F(GameStateTest, ScriptsReachTheStoreThroughItsFunctions) {
  Store().SetState("level", "5");
  ASSERT_EQ(L.Run(R"(
    level = GetState("level")
    _SetState("score", 100)
    muted = QueryMuteGame()
    restart = QueryRestartMode()
    menu = QueryJumpToMenu()
    suspend = QuerySuspendGame
  )"),
            "");
  EXPECT_EQ(L.GlobalString("level"), "5");
  EXPECT_EQ(Get("score"), "100");
  L.PushGlobal("muted");
  EXPECT_TRUE(lua_isboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(L.GlobalString("suspend"), "(nil)") << "the suspend query is not for scripts";

  TGameState::Shutdown();
  platform::Service<TGameStateHost>::Install(nullptr);
  ASSERT_EQ(L.Run("after = GetState('level'); _SetState('x', 'y')"), "") << "a script outliving the store";
  EXPECT_EQ(L.GlobalString("after"), "");
}

TEST_F(GameStateTest, AScriptStateMadeAfterTheStoreGetsTheFunctionsWhenRegistered) {
  host_.state = nullptr;  // no window manager yet when the store is made
  Store().SetState("level", "3");
  BareState later;
  EXPECT_EQ(later.GlobalString("GetState"), "(nil)");
  TGameState::RegisterScriptFunctions(later);
  ASSERT_EQ(later.Run("level = GetState('level'); _SetState('score', '9')"), "");
  EXPECT_EQ(later.GlobalString("level"), "3");
  EXPECT_EQ(Get("score"), "9");
}

TEST_F(GameStateTest, HandlersAddedBeforeTheStoreBelongToIt) {
  platform::Service<TGameStateHost>::Install(nullptr);
  auto* early = new ScriptedHandler();
  early->filters["cmdline"] = "-window";
  TGameState::AddHandler(early);
  platform::Service<TGameStateHost>::Install(&host_);
  EXPECT_EQ(Get("cmdline"), "-window");
}

}  // namespace
