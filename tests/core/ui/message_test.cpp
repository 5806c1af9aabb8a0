#include "core/ui/message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/ui/lua_message.h"
#include "core/ui/window.h"

namespace {

// A message that counts its deletions.
int gDeleted = 0;
class CountedMessage : public TMessage {
 public:
  using TMessage::TMessage;
  ~CountedMessage() override { ++gDeleted; }
};

// A state with the base library and the message metatable.
class MessageState {
 public:
  MessageState() : L_(lua_open()) {
    luaopen_base(L_);
    lua_settop(L_, 0);
    InstallMessageMetatable(L_);
  }
  ~MessageState() { lua_close(L_); }
  MessageState(const MessageState&) = delete;
  MessageState& operator=(const MessageState&) = delete;
  operator lua_State*() const { return L_; }

  // Runs a snippet; "" on success, else the error.
  std::string Run(const std::string& source) {
    int status = luaL_loadbuffer(L_, source.data(), source.size(), "snippet");
    if (status == 0) status = lua_pcall(L_, 0, 0, 0);
    std::string error = status == 0 ? "" : lua_tostring(L_, -1);
    lua_settop(L_, 0);
    return error;
  }
  std::string Global(const char* name) {
    lua_getglobal(L_, name);
    std::string text = lua_isnil(L_, -1) ? "nil" : lua_tostring(L_, -1);
    lua_pop(L_, 1);
    return text;
  }
  void Collect() { lua_setgcthreshold(L_, 0); }

 private:
  lua_State* L_;
};

TEST(MessageTest, CodesAreConsecutiveAndUserCodesStartAt1000) {
  const int32_t codes[] = {kGeneric,        kCloseWindow,      kDefaultAction, kButtonPress,   kPressAnyKey,
                           kQuitNow,        kModalClosed,      kTextEditChanged, kCommandOnly, kSliderValChanged,
                           kSliderMouseUp,  kSliderPageUp,     kSliderPageDown};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(codes)); ++i) EXPECT_EQ(codes[i], i);
  EXPECT_EQ(kUserMessageBase, 1000);
}

TEST(MessageTest, ClassIdsAnswerForTheirOwnFamilyOnly) {
  MessageState L;
  TMessage plain(kGeneric, str("a"), nullptr);
  lua_pushnil(L);
  TLuaMessageWrapper wrapper(L);
  EXPECT_STREQ(plain.GetClassName(), "TMessage");
  EXPECT_STREQ(wrapper.GetClassName(), "TLuaMessageWrapper");
  EXPECT_TRUE(plain.IsKindOf(TMessage::ClassId()));
  EXPECT_FALSE(plain.IsKindOf(TLuaMessageWrapper::ClassId()));
  EXPECT_TRUE(wrapper.IsKindOf(TMessage::ClassId()));
  EXPECT_TRUE(wrapper.IsKindOf(TLuaMessageWrapper::ClassId()));
  EXPECT_FALSE(wrapper.IsKindOf(ClassIdOf(&TWindow::ClassId)));
}

TEST(MessageTest, AScriptMessageAnswersTypeAndNameAndNilForOtherFields) {
  MessageState L;
  PushLuaMessage(L, std::make_unique<TMessage>(kButtonPress, str("ok"), nullptr));
  lua_setglobal(L, "m");
  ASSERT_EQ(L.Run("t = m.type; n = m.name; o = m.target; c = m[1]"), "");
  EXPECT_EQ(L.Global("t"), "3");
  EXPECT_EQ(L.Global("n"), "ok");
  EXPECT_EQ(L.Global("o"), "nil");
  EXPECT_EQ(L.Global("c"), "nil");
}

TEST(MessageTest, TheScriptDeletesItsMessageExactlyOnceWhenCollected) {
  gDeleted = 0;
  {
    MessageState L;
    PushLuaMessage(L, std::make_unique<CountedMessage>(kGeneric, str("x"), nullptr));
    lua_setglobal(L, "m");
    L.Collect();
    EXPECT_EQ(gDeleted, 0) << "still referenced";
    ASSERT_EQ(L.Run("m = nil"), "");
    L.Collect();
    EXPECT_EQ(gDeleted, 1);
  }
  EXPECT_EQ(gDeleted, 1) << "closing the state does not delete it again";
}

TEST(MessageTest, ScriptsCannotReachTheMetatableToCollectAMessageTwice) {
  gDeleted = 0;
  {
    MessageState L;
    PushLuaMessage(L, std::make_unique<CountedMessage>(kGeneric, str("x"), nullptr));
    lua_setglobal(L, "m");
    EXPECT_EQ(L.Run("assert(getmetatable(m) == false)"), "");
    EXPECT_NE(L.Run("getmetatable(m).__gc(m)"), "");
    EXPECT_EQ(gDeleted, 0);
  }
  EXPECT_EQ(gDeleted, 1);
}

TEST(MessageTest, OnlyMessageObjectsReadAsMessages) {
  MessageState L;
  auto owned = std::make_unique<TMessage>(kGeneric, str(""), nullptr);
  TMessage* message = owned.get();
  PushLuaMessage(L, std::move(owned));
  EXPECT_EQ(ToMessage(L, -1), message);
  lua_newuserdata(L, 8);  // a userdata of another kind
  EXPECT_EQ(ToMessage(L, -1), nullptr);
  lua_pushlightuserdata(L, message);
  EXPECT_EQ(ToMessage(L, -1), nullptr);
  lua_pushstring(L, "text");
  EXPECT_EQ(ToMessage(L, -1), nullptr);
  EXPECT_EQ(lua_gettop(L), 4);
  lua_settop(L, 0);
}

TEST(MessageTest, AWrapperCarriesTheScriptMessageAndKeepsItAlive) {
  gDeleted = 0;
  MessageState L;
  TWindow target;
  auto owned = std::make_unique<CountedMessage>(kUserMessageBase + 5, str("fire"), &target);
  CountedMessage* inner = owned.get();
  PushLuaMessage(L, std::move(owned));
  auto wrapper = std::make_unique<TLuaMessageWrapper>(L);
  EXPECT_EQ(lua_gettop(L), 0) << "the value is taken off the stack";
  EXPECT_EQ(wrapper->GetType(), kUserMessageBase + 5);
  EXPECT_EQ(wrapper->GetName(), str("fire"));
  EXPECT_EQ(wrapper->GetTarget(), &target);
  EXPECT_EQ(wrapper->GetMessage(), inner);

  L.Collect();
  EXPECT_EQ(gDeleted, 0) << "the wrapper anchors the script object";
  wrapper->PushLuaObject();
  EXPECT_EQ(ToMessage(L, -1), inner);
  lua_settop(L, 0);
  wrapper.reset();
  L.Collect();
  EXPECT_EQ(gDeleted, 1);
}

TEST(MessageTest, AWrapperOfAnotherValueIsAnEmptyMessageOfItsOwn) {
  MessageState L;
  lua_pushnumber(L, 12);
  TLuaMessageWrapper wrapper(L);
  EXPECT_EQ(wrapper.GetType(), kGeneric);
  EXPECT_EQ(wrapper.GetName(), str(""));
  EXPECT_EQ(wrapper.GetTarget(), nullptr);
  EXPECT_EQ(wrapper.GetMessage(), &wrapper);
}

TEST(MessageTest, ADeletedWindowIsNoLongerAnyMessagesTarget) {
  auto parent = std::make_unique<TWindow>();
  TWindow* child = AddChildWindow(*parent, std::make_unique<TWindow>());
  TWindow other;
  TMessage atChild(kGeneric, str(""), child);
  TMessage atParent(kGeneric, str(""), parent.get());
  TMessage atOther(kGeneric, str(""), &other);
  parent.reset();  // deletes the child too
  EXPECT_EQ(atChild.GetTarget(), nullptr);
  EXPECT_EQ(atParent.GetTarget(), nullptr);
  EXPECT_EQ(atOther.GetTarget(), &other);
}

}  // namespace
