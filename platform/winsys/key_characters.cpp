#include "platform/winsys/key_characters.h"

#include "platform/api/virtual_keys.h"

namespace platform {

namespace {

struct PunctuationKey {
  int key;
  char plain;
  char shifted;
};

constexpr PunctuationKey kPunctuation[] = {
    {vk::Semicolon, ';', ':'},   {vk::Equals, '=', '+'},      {vk::Comma, ',', '<'},
    {vk::Minus, '-', '_'},       {vk::Period, '.', '>'},      {vk::Slash, '/', '?'},
    {vk::Grave, '`', '~'},       {vk::LeftBracket, '[', '{'}, {vk::Backslash, '\\', '|'},
    {vk::RightBracket, ']', '}'}, {vk::Apostrophe, '\'', '"'}, {vk::Space, ' ', ' '},
    {vk::Multiply, '*', '*'},    {vk::Add, '+', '+'},         {vk::Subtract, '-', '-'},
    {vk::Decimal, '.', '.'},     {vk::Divide, '/', '/'},
};

constexpr char kShiftedDigits[] = ")!@#$%^&*(";

char32_t ControlCharacter(int key, const KeyModifiers& m) {
  switch (key) {
    case vk::Backspace: return 8;
    case vk::Tab: return 9;
    case vk::Enter: return 13;
    case vk::Escape: return 27;
    default: break;
  }
  const bool letter = key >= vk::LetterA && key < vk::LetterA + 26;
  if (letter && m.control && !m.alt) return char32_t(key - vk::LetterA + 1);
  return 0;
}

char32_t PrintableCharacter(int key, const KeyModifiers& m) {
  // Ctrl with Alt is how some layouts reach a third level; without a layout to ask,
  // type nothing rather than a guess.
  if (m.control) return 0;
  if (key >= vk::LetterA && key < vk::LetterA + 26) {
    const bool upper = m.shift != m.capsLock;
    return char32_t((upper ? 'A' : 'a') + (key - vk::LetterA));
  }
  if (key >= vk::Digit0 && key <= vk::Digit0 + 9) {
    const int d = key - vk::Digit0;
    return char32_t(m.shift ? kShiftedDigits[d] : '0' + d);
  }
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return char32_t('0' + (key - vk::Numpad0));
  for (const auto& p : kPunctuation) {
    if (p.key == key) return char32_t(m.shift ? p.shifted : p.plain);
  }
  return 0;
}

}  // namespace

std::u32string KeyCharacters(int virtualKey, const KeyModifiers& modifiers, KeyText which) {
  char32_t c = ControlCharacter(virtualKey, modifiers);
  if (c == 0 && which == KeyText::All) c = PrintableCharacter(virtualKey, modifiers);
  return c ? std::u32string(1, c) : std::u32string();
}

}  // namespace platform
