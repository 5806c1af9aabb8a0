#include "core/app/event.h"

#include <gtest/gtest.h>

#include "platform/api/virtual_keys.h"

namespace {

namespace vk = platform::vk;

TEST(EventTest, VirtualKeysTranslateToKeyCodes) {
  struct Case {
    int virtualKey;
    int32_t keyCode;
  } const cases[] = {
      {vk::Up, 0xFF80},        {vk::Down, 0xFF81},          {vk::Left, 0xFF82},         {vk::Right, 0xFF83},
      {vk::Insert, 0xFF84},    {vk::PageUp, 0xFF85},        {vk::PageDown, 0xFF86},     {vk::Delete, 0xFFFF},
      {vk::Numpad0, '0'},      {vk::Numpad0 + 9, '9'},      {vk::Multiply, '*'},        {vk::Add, '+'},
      {vk::Subtract, '-'},     {vk::Decimal, '.'},          {vk::Divide, '/'},          {vk::Separator, '\n'},
      {vk::Semicolon, ';'},    {vk::Equals, '+'},           {vk::Comma, ','},           {vk::Minus, '-'},
      {vk::Period, '.'},       {vk::Slash, '/'},            {vk::Grave, '`'},           {vk::LeftBracket, '['},
      {vk::Backslash, '\\'},   {vk::RightBracket, ']'},     {vk::Apostrophe, '\''},
      // Everything else passes unchanged.
      {vk::Letter('A'), 'A'},  {vk::Digit(7), '7'},         {vk::Enter, 13},            {vk::Escape, 27},
      {vk::Backspace, 8},      {vk::Tab, 9},                {vk::F1, 0x70},             {vk::Home, 0x24},
      {vk::End, 0x23},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromVirtualKey(c.virtualKey), c.keyCode) << c.virtualKey;
}

TEST(EventTest, MovedKeyCodesNeverMeetCharacterCodes) {
  for (int virtualKey = 0; virtualKey < 256; ++virtualKey) {
    const int32_t code = KeyCodeFromVirtualKey(virtualKey);
    EXPECT_TRUE(code < 0x100 || code >= 0xFF80) << virtualKey;
  }
}

TEST(EventTest, PointerCoordinatesAreSignExtendedFrom16Bits) {
  EXPECT_EQ(SignExtend16(0x0000FFFFu), -1);
  EXPECT_EQ(SignExtend16(0x12348000u), -32768);
  EXPECT_EQ(SignExtend16(0xFFFF7FFFu), 32767);
  EXPECT_EQ(SignExtend16(640u), 640);
}

}  // namespace
