// Text edits driven by typed characters and keys through the window manager: length limits,
// password and UTF-8 modes, ignored characters, the cursor, deleting, pasting, Tab through
// the focus chain and the blinking cursor bar.
#include "core/ui/modal_window.h"
#include "core/ui/text_edit.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class TextEditTest : public WidgetTest {
 protected:
  // An edit at (100, 100 + 40 * index) holding the focus.
  TTextEdit* MakeEdit(const std::string& keys = "", int index = 0) {
    auto* edit = Make<TTextEdit>("{ name = 'edit" + std::to_string(index) + "', x = 100, y = " +
                                 std::to_string(100 + 40 * index) + ", w = 300, h = 30, " + keys + " }");
    manager_->SetFocusWindow(edit);
    TakeMessages();
    return edit;
  }
  // The number of text-changed messages since the last call.
  int Changes() {
    int count = 0;
    for (const std::string& message : TakeMessages()) count += message.rfind("7:", 0) == 0;
    return count;
  }
  void TypeUnicode(uint32_t codePoint) { Send(kEventUnicodeChar, 0, 0, static_cast<int>(codePoint)); }
};

TEST_F(TextEditTest, TheLengthLimitCountsBytesWithoutUtf8AndCharactersWithIt) {
  struct Case {
    const char* keys;
    const char* typed;
    const char* kept;
    int changes;
    bool full;  // what IsFull says afterwards: the next character would be refused
  } const cases[] = {
      {"", "abcdefghijk", "abcdefghi", 9, true},            // (bytes + 1) < 10
      {"utf8 = true", "abcdefghijk", "abcdefghij", 10, true},
      {"utf8 = true", "abcdefghi", "abcdefghi", 9, false},
      {"length = 3", "abc", "ab", 2, true},
      {"length = -4", "abc", "", 0, true},                  // clamped to 0
      {"length = 1e12", "abc", "abc", 3, false},            // clamped to the longest length
  };
  for (const Case& c : cases) {
    TTextEdit* edit = MakeEdit(c.keys);
    Type(c.typed);
    EXPECT_EQ(edit->GetText(), str(c.kept)) << c.keys;
    EXPECT_EQ(Changes(), c.changes) << c.keys;
    EXPECT_EQ(edit->IsFull(), c.full) << c.keys << " after " << c.typed;
  }
}

TEST_F(TextEditTest, TypedCharactersOutsideWhatTheEditTakesAreRefused) {
  TTextEdit* edit = MakeEdit();
  Type(std::string("a\x01\x1b") + "\xc3\xa9" + "b");
  EXPECT_EQ(edit->GetText(), str("ab")) << "control characters and bytes of 128 or more without UTF-8";
  EXPECT_EQ(Changes(), 2);
  TypeUnicode(0xE9);
  EXPECT_EQ(edit->GetText(), str("ab"));

  TTextEdit* wide = MakeEdit("utf8 = true", 1);
  TypeUnicode(0xE9);
  TypeUnicode(0x4E2D);  // no glyph for it in the default fonts
  EXPECT_EQ(wide->GetText(), str("\xc3\xa9"));
  EXPECT_EQ(Changes(), 1);
}

TEST_F(TextEditTest, PasswordModeShowsOneStarPerByte) {
  TTextEdit* edit = MakeEdit("password = true");
  Type("abc");
  EXPECT_EQ(edit->GetShownText(), str("***"));
  TypeUnicode(0xE9);  // password mode takes it even without UTF-8
  EXPECT_EQ(edit->GetText(), str("abc\xc3\xa9"));
  EXPECT_EQ(edit->GetShownText(), str("*****"));

  // Without UTF-8 the limit counts bytes: a character of several bytes must fit whole.
  TTextEdit* tight = MakeEdit("password = true, length = 4", 1);
  Type("ab");
  TypeUnicode(0xE9);
  EXPECT_EQ(tight->GetText(), str("ab")) << "two more bytes would reach the limit";
  TypeUnicode(0x20AC);
  Type("c");
  EXPECT_EQ(tight->GetText(), str("abc"));
  EXPECT_EQ(Changes(), 3);
}

TEST_F(TextEditTest, BackspaceAndDeleteRemoveWholeCharacters) {
  TTextEdit* edit = MakeEdit("utf8 = true");
  edit->SetText(str("a\xc3\xa9" "b"));
  TakeMessages();
  Key(kKeyLeft);
  Type("\b");
  EXPECT_EQ(edit->GetText(), str("ab"));
  EXPECT_EQ(edit->GetCursor(), 1);
  edit->SetText(str("a\xc3\xa9" "b"));
  Key(kKeyLeft);
  Key(kKeyLeft);
  Key(kKeyDelete);
  EXPECT_EQ(edit->GetText(), str("ab"));
  EXPECT_EQ(Changes(), 1) << "Delete posts nothing";
  // At the ends there is nothing to remove.
  Key(kKeyLeft);
  Type("\b");
  edit->SetText(str("ab"));
  Key(kKeyDelete);
  EXPECT_EQ(edit->GetText(), str("ab"));
  EXPECT_EQ(Changes(), 0);
}

TEST_F(TextEditTest, CursorKeysMoveByCharacterAndOtherKeysAnswerByTheirModifiers) {
  TTextEdit* edit = MakeEdit("utf8 = true");
  edit->SetText(str("\xc3\xa9z"));
  EXPECT_EQ(edit->GetCursor(), 3);
  Key(kKeyLeft);
  EXPECT_EQ(edit->GetCursor(), 2);
  Key(kKeyLeft);
  EXPECT_EQ(edit->GetCursor(), 0);
  Key(kKeyLeft);
  EXPECT_EQ(edit->GetCursor(), 0);
  Key(kKeyRight);
  EXPECT_EQ(edit->GetCursor(), 2);
  Type("x");
  EXPECT_EQ(edit->GetText(), str("\xc3\xa9xz"));

  struct Case {
    int key, modifiers;
    bool handled;
  } const cases[] = {
      {'A', 0, true},  {'A', kModCtrl, false}, {'A', kModAlt, false}, {'a', 0, false},  // above 'Z'
      {kKeyUp, 0, true}, {kKeyPageDown, kModExtended, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(edit->OnKeyDown(static_cast<char>(c.key & 0xFF), c.modifiers), c.handled) << c.key << "," << c.modifiers;
}

TEST_F(TextEditTest, HeldKeysActOncePerRepeat) {
  TTextEdit* edit = MakeEdit();
  edit->SetText(str("abcdef"));
  for (int i = 0; i < 2; ++i) Key(kKeyLeft);  // repeats come as further key downs
  EXPECT_EQ(edit->GetCursor(), 4);
  for (int i = 0; i < 3; ++i) {
    Key(8);
    Send(kEventChar, 0, 0, 8);
  }
  EXPECT_EQ(edit->GetText(), str("aef"));
  EXPECT_EQ(Changes(), 3);
}

TEST_F(TextEditTest, IgnoredCharactersChangeNothingButCountAsTyped) {
  TTextEdit* edit = MakeEdit("ignore = 'xy'");
  Type("axyb");
  EXPECT_EQ(edit->GetText(), str("ab"));
  EXPECT_EQ(Changes(), 4);
}

TEST_F(TextEditTest, PastingReplacesTheTextWithTheCleanedClipboard) {
  struct Case {
    const char* keys;
    const char* clipboard;
    const char* result;
  } const cases[] = {
      {"", "hello world!", "hello worl"},                 // cut to the length in characters
      {"", "a\tb\nc", "abc"},                             // control bytes go
      {"ignore = 'l'", "hello", "heo"},
      {"", "caf\xc3\xa9", "old"},                         // an accented text without UTF-8: refused whole
      {"utf8 = true", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"", "", "old"},                                    // nothing to paste
  };
  for (const Case& c : cases) {
    TTextEdit* edit = MakeEdit(c.keys);
    edit->SetText(str("old"));
    clipboardRecord_->clipboard = str(c.clipboard);
    Key('V', kModCtrl);
    EXPECT_EQ(edit->GetText(), str(c.result)) << c.clipboard;
    EXPECT_EQ(Changes(), 0) << "a paste posts nothing";
  }
  TTextEdit* edit = MakeEdit();
  clipboardRecord_->clipboard = str("ins");
  Key(kKeyInsert);
  EXPECT_EQ(edit->GetText(), str("ins"));
}

TEST_F(TextEditTest, TabMovesTheFocusAlongTheChainAndWrapsToTheFirst) {
  TTextEdit* first = MakeEdit("", 0);
  TTextEdit* second = MakeEdit("", 1);
  TTextEdit* third = MakeEdit("", 2);
  EXPECT_EQ(first->GetFocusChain(), (std::vector<TTextEdit*>{first, second, third}));
  manager_->SetFocusWindow(second);
  Type("\t");
  EXPECT_EQ(manager_->GetFocusWindow(), third);
  Type("\t");
  EXPECT_EQ(manager_->GetFocusWindow(), first);
  EXPECT_EQ(Changes(), 0);
  // A click gives the focus too.
  Click(110, 185);
  EXPECT_EQ(manager_->GetFocusWindow(), third);
}

TEST_F(TextEditTest, EachModalWindowKeepsItsOwnChain) {
  // A second modal window over the first holds an edit that has joined its own chain.
  auto over = std::make_unique<TModalWindow>();
  TModalWindow* top = over.get();
  ui_test::Place(*over, 0, 300, 800, 300);
  manager_->PushModal(std::move(over));
  TTextEdit* upper = Make<TTextEdit>("{ name = 'upper', x = 10, y = 10, w = 300, h = 30 }", top);
  ASSERT_EQ(upper->GetFocusChain(), std::vector<TTextEdit*>{upper});
  // An edit added below it afterwards starts the lower window's chain.
  TTextEdit* lower = Make<TTextEdit>("{ name = 'lower', x = 10, y = 10, w = 300, h = 30 }");
  EXPECT_EQ(lower->GetFocusChain(), std::vector<TTextEdit*>{lower});
  EXPECT_EQ(upper->GetFocusChain(), std::vector<TTextEdit*>{upper});
}

TEST_F(TextEditTest, AnEditOutsideAModalWindowHasNoChain) {
  TTextEdit loose;
  loose.JoinFocusChain();
  EXPECT_TRUE(loose.GetFocusChain().empty());
  EXPECT_FALSE(loose.OnText(str("\t")));
}

TEST_F(TextEditTest, TheCursorBlinksOnlyInTheFocusedEdit) {
  TTextEdit* edit = MakeEdit();
  TTextEdit* other = MakeEdit("", 1);
  manager_->SetFocusWindow(edit);
  edit->SetText(str("ab"));
  other->SetText(str("cd"));
  Key(kKeyLeft);
  bool shown = false, hidden = false;
  for (int step = 0; step < 8; ++step) {
    Advance(100);
    const std::string text = edit->GetShownText().c_str();
    if (text == "a<cursor>b") shown = true;
    if (text == "ab") hidden = true;
    EXPECT_EQ(other->GetShownText(), str("cd"));
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
}

TEST_F(TextEditTest, TheFirstCharacterTypedIntoAnEmptyEditIsDrawn) {
  TTextEdit* edit = MakeEdit();
  Advance(20);  // a frame takes the pending redraw; the cursor is in its hidden phase
  ASSERT_EQ(edit->GetShownText(), str(""));
  ASSERT_FALSE(manager_->IsRedrawRequested());
  Type("a");
  EXPECT_EQ(edit->GetShownText(), str("a"));
  EXPECT_TRUE(manager_->IsRedrawRequested());
}

TEST_F(TextEditTest, TypedMarkupIsShownAsTypedAndNeverReadAsTags) {
  TTextEdit* edit = MakeEdit("length = 40");
  Type("<a id='quit'>x\\");
  EXPECT_EQ(edit->GetText(), str("<a id='quit'>x\\"));
  EXPECT_EQ(edit->GetShownText(), str("\\<a id='quit'>x\\\\"));
  ASSERT_NE(edit->GetBlock(), nullptr);
  EXPECT_EQ(edit->GetBlock()->LinkAt(TVec2(20, 10), 0), str(""));
}

TEST_F(TextEditTest, EnterIsLeftToTheModalWindow) {
  TTextEdit* edit = MakeEdit();
  Type("a\r");
  EXPECT_EQ(edit->GetText(), str("a"));
  EXPECT_EQ(TakeMessages(), (Log{"7:edit0", "2:"}));
}

TEST_F(TextEditTest, TheLabelIsTheEditTextAndIsNeverLookedUp) {
  SetLabelLookup(true);
  TTextEdit* edit = MakeEdit("label = 'hello'");
  SetLabelLookup(false);
  EXPECT_EQ(edit->GetText(), str("hello"));
  EXPECT_EQ(edit->GetCursor(), 5);
}

TEST(Utf8Lengths, CountCharactersAndStepBackWithoutLeavingTheText) {
  EXPECT_EQ(Utf8Length(str("a\xc3\xa9\xe4\xb8\xad")), 3);
  EXPECT_EQ(Utf8Length(str("a\xe4")), 2) << "a cut sequence counts once";
  EXPECT_EQ(Utf8PrevLength(3, str("a\xc3\xa9")), 2);
  EXPECT_EQ(Utf8PrevLength(1, str("a\xc3\xa9")), 1);
  EXPECT_EQ(Utf8PrevLength(0, str("ab")), 0);
  EXPECT_EQ(Utf8PrevLength(2, str("\x80\x80")), 1) << "stray continuation bytes go one by one";
  EXPECT_EQ(Utf8PrevLength(99, str("ab")), 1);
}

}  // namespace
}  // namespace widget_test
