// Text conversions the window layer needs at its edges: UTF-8 from the system's text
// input and clipboard, UTF-16 units for wide windows, Latin-1 bytes for the others.
#pragma once

#include <string>

namespace platform {

// Malformed bytes become U+FFFD, one per byte.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);
// One unit, or a surrogate pair beyond the basic plane.
std::u16string Utf16Units(char32_t codePoint);
std::u16string Utf8ToUtf16(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
std::string Latin1ToUtf8(const std::string& bytes);
// Characters beyond U+00FF become '?'.
std::string Utf8ToLatin1(const std::string& text);
bool IsValidUtf8(const std::string& text);

}  // namespace platform
