// Keys and characters: virtual-key codes in key messages, the characters a key press
// translates to, system keys with Alt, UTF-16 units for wide windows, and key state.
#include <gtest/gtest.h>

#include "platform/winsys/key_characters.h"
#include "platform/api/virtual_keys.h"
#include "tests/platform/headless/window_fixture.h"

namespace window_test {
namespace {

struct KeyCase {
  int key;
  KeyModifiers mods;
  KeyText which;
  std::u32string expected;
};

TEST(KeyCharactersTest, TranslatesLikeAUsKeyboard) {
  const KeyModifiers none{}, shift{true, false, false, false}, ctrl{false, true, false, false},
      caps{false, false, false, true}, shiftCaps{true, false, false, true}, ctrlAlt{false, true, true, false};
  const KeyCase cases[] = {
      {vk::Letter('A'), none, KeyText::All, U"a"},
      {vk::Letter('A'), shift, KeyText::All, U"A"},
      {vk::Letter('Z'), caps, KeyText::All, U"Z"},
      {vk::Letter('Z'), shiftCaps, KeyText::All, U"z"},
      {vk::Digit(1), shift, KeyText::All, U"!"},
      {vk::Digit(0), shift, KeyText::All, U")"},
      {vk::Digit(7), none, KeyText::All, U"7"},
      {vk::Equals, shift, KeyText::All, U"+"},
      {vk::Apostrophe, shift, KeyText::All, U"\""},
      {vk::Numpad0 + 5, shift, KeyText::All, U"5"},
      {vk::Divide, none, KeyText::All, U"/"},
      {vk::Space, none, KeyText::All, U" "},
      {vk::Backspace, none, KeyText::All, U"\b"},
      {vk::Tab, shift, KeyText::All, U"\t"},
      {vk::Enter, none, KeyText::All, U"\r"},
      {vk::Escape, none, KeyText::All, U"\x1b"},
      {vk::Letter('C'), ctrl, KeyText::All, U"\x03"},
      {vk::Digit(2), ctrl, KeyText::All, U""},
      {vk::Letter('Q'), ctrlAlt, KeyText::All, U""},
      {vk::Function(1), none, KeyText::All, U""},
      {vk::Left, none, KeyText::All, U""},
      {vk::Shift, shift, KeyText::All, U""},
      // A back end with its own text input asks only for control characters.
      {vk::Letter('A'), none, KeyText::ControlOnly, U""},
      {vk::Enter, none, KeyText::ControlOnly, U"\r"},
      {vk::Escape, none, KeyText::ControlOnly, U"\x1b"},
      {vk::Letter('V'), ctrl, KeyText::ControlOnly, U"\x16"},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyCharacters(c.key, c.mods, c.which), c.expected) << "key 0x" << std::hex << c.key;
  }
}

using KeyboardTest = WindowLayerTest;

TEST_F(KeyboardTest, KeyPressCarriesUpperCaseCodeAndTranslatesToItsCharacter) {
  MakeWindow();
  Pump();
  ws_.PressKey(vk::Letter('Q'));
  const auto got = PumpInput();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, msg::KeyDown);
  EXPECT_EQ(got[0].wParam, 0x51u);
  EXPECT_EQ(got[0].lParam & key_bits::Released, 0);
  EXPECT_EQ(got[1].message, msg::Char);  // made by the translation, before the key-up
  EXPECT_EQ(got[1].wParam, static_cast<uintptr_t>('q'));
  EXPECT_EQ(got[2].message, msg::KeyUp);
  EXPECT_NE(got[2].lParam & key_bits::Released, 0);
  EXPECT_NE(got[2].lParam & key_bits::PreviouslyDown, 0);
}

TEST_F(KeyboardTest, ControlKeysBecomeCharactersAndArrowsDoNot) {
  MakeWindow();
  Pump();
  for (int key : {vk::Backspace, vk::Tab, vk::Enter, vk::Escape, vk::Up, vk::Delete}) ws_.PressKey(key);
  std::vector<uintptr_t> chars;
  for (const Message& m : PumpInput()) {
    if (m.message == msg::Char) chars.push_back(m.wParam);
  }
  EXPECT_EQ(chars, (std::vector<uintptr_t>{8, 9, 13, 27}));
}

TEST_F(KeyboardTest, AltMakesSystemKeysWithTheAltBit) {
  MakeWindow();
  Pump();
  struct Case {
    std::vector<int> held;
    int key;
    bool extended;
    uint32_t message;
    bool altBit;
  };
  const Case cases[] = {
      {{vk::Alt}, vk::Letter('A'), false, msg::SysKeyDown, true},
      {{vk::Alt}, vk::Enter, false, msg::SysKeyDown, true},
      {{vk::Alt}, vk::Function(1), false, msg::SysKeyDown, true},
      {{}, vk::F10, false, msg::SysKeyDown, false},
      {{vk::Control, vk::Alt}, vk::Letter('A'), false, msg::KeyDown, false},  // a third keyboard level
      {{}, vk::Insert, true, msg::KeyDown, false},
  };
  for (const Case& c : cases) {
    for (int k : c.held) ws_.KeyDown(k);
    ws_.KeyDown(c.key, c.extended);
    ws_.KeyUp(c.key, c.extended);
    for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) ws_.KeyUp(*it);
    bool found = false;
    for (const Message& m : PumpInput()) {
      if (m.wParam != static_cast<uintptr_t>(c.key) || (m.message != msg::KeyDown && m.message != msg::SysKeyDown))
        continue;
      found = true;
      EXPECT_EQ(m.message, c.message) << "key 0x" << std::hex << c.key;
      EXPECT_EQ((m.lParam & key_bits::AltContext) != 0, c.altBit) << "key 0x" << std::hex << c.key;
      EXPECT_EQ((m.lParam & key_bits::Extended) != 0, c.extended) << "key 0x" << std::hex << c.key;
    }
    EXPECT_TRUE(found) << "key 0x" << std::hex << c.key;
  }
}

TEST_F(KeyboardTest, AltWithALetterTranslatesToASystemCharacter) {
  MakeWindow();
  Pump();
  ws_.KeyDown(vk::Alt);
  ws_.PressKey(vk::Letter('F'));
  ws_.KeyUp(vk::Alt);
  int sysChars = 0, chars = 0;
  for (const Message& m : PumpInput()) {
    sysChars += m.message == msg::SysChar;
    chars += m.message == msg::Char;
  }
  EXPECT_EQ(sysChars, 1);
  EXPECT_EQ(chars, 0);
}

TEST_F(KeyboardTest, WideWindowsGetUtf16UnitsAndOthersLatin1Bytes) {
  struct Case {
    bool wide;
    std::string text;
    std::vector<uintptr_t> units;
  };
  const Case cases[] = {
      {true, "a\xC3\xA9", {0x61, 0xE9}},
      {true, "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},  // U+1F600 as a surrogate pair
      {true, "\xE2\x82\xAC", {0x20AC}},
      {false, "a\xC3\xA9", {0x61, 0xE9}},
      {false, "\xE2\x82\xAC\xF0\x9F\x98\x80", {'?', '?'}},
  };
  for (const Case& c : cases) {
    const WindowHandle w = MakeWindow(c.wide);
    Pump();
    ws_.TypeText(c.text);
    std::vector<uintptr_t> units;
    for (const Message& m : PumpInput()) {
      EXPECT_EQ(m.message, msg::Char);
      EXPECT_EQ(m.window, w);
      units.push_back(m.wParam);
    }
    EXPECT_EQ(units, c.units) << c.text;
    ws_.DestroyWindow(w);
  }
}

TEST_F(KeyboardTest, KeyStateFollowsTheMessagesTaken) {
  MakeWindow();
  Pump();
  ws_.KeyDown(vk::Shift);
  EXPECT_FALSE(ws_.IsKeyDown(vk::Shift)) << "not before its message is taken";
  ws_.PressKey(vk::Letter('B'));
  ws_.KeyUp(vk::Shift);
  std::vector<uintptr_t> chars;
  bool shiftSeenDown = false;
  Message m;
  while (ws_.PeekMessage(m, PeekFilter::Any)) {
    if (m.message == msg::KeyDown && m.wParam == static_cast<uintptr_t>('B')) shiftSeenDown = ws_.IsKeyDown(vk::Shift);
    if (m.message == msg::Char) chars.push_back(m.wParam);
    ws_.TranslateMessage(m);
    ws_.DispatchMessage(m);
  }
  EXPECT_TRUE(shiftSeenDown);
  EXPECT_FALSE(ws_.IsKeyDown(vk::Shift));
  EXPECT_EQ(chars, (std::vector<uintptr_t>{'B'}));
}

TEST_F(KeyboardTest, KeysHeldWhenSwitchingAwayAreForgotten) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.KeyDown(vk::Alt);
  Pump();
  ASSERT_TRUE(ws_.IsKeyDown(vk::Alt));
  ws_.ActivateOtherApplication();  // Alt+Tab: the release goes to the other program
  ws_.KeyUp(vk::Alt);
  ws_.ActivateBySystem(w);
  EXPECT_FALSE(ws_.IsKeyDown(vk::Alt));
  ws_.PressKey(vk::Letter('A'));
  const auto got = PumpInput();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].message, msg::KeyDown) << "not a system key: Alt is no longer held";
}

TEST_F(KeyboardTest, KeysGoToTheFocusWindowAndNowhereWhileInactive) {
  const WindowHandle main = MakeWindow();
  WindowDesc child;
  child.className = "wide";
  child.parent = main;
  child.style = style::Child | style::Visible;
  child.width = child.height = 50;
  const WindowHandle inner = ws_.CreateWindow(child);
  ASSERT_NE(inner, 0u);
  Pump();
  ws_.SetFocus(inner);
  ws_.PressKey(vk::Letter('X'));
  for (const Message& m : PumpInput()) EXPECT_EQ(m.window, inner);

  ws_.ActivateOtherApplication();
  ws_.PressKey(vk::Letter('X'));
  EXPECT_TRUE(PumpInput().empty());
}

}  // namespace
}  // namespace window_test
