// `str`: the engine's string type. A handle of one pointer on a shared, reference-counted
// buffer record; copies share the record and a writer takes its own copy first (copy on
// write). A null handle is the empty string. The length is measured each time (bytes
// before the first NUL), never stored. Text is UTF-8 where it holds anything beyond ASCII.
//
// Reference counts are plain integers: a string and every copy sharing its record belong
// to one thread at a time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>

class str {
 public:
  // Search and replace flags (bits).
  enum : int {
    kNoCase = 1,    // compare case-insensitively (both sides through toupper)
    kAll = 2,       // Replace: go on replacing until no match remains
    kBackward = 4,  // search from the end; `start` then counts from the end
  };

  str() = default;
  str(const char* text);            // a copy of the text; null gives a record holding ""
  str(const char* bytes, int n);    // the first n bytes, then a NUL
  str(const str& other);
  str(str&& other) noexcept;
  ~str();
  str& operator=(const str& other);
  str& operator=(str&& other) noexcept;
  str& operator=(const char* text);

  // Reading.
  int length() const;
  const char* c_str() const;  // never null
  int Capacity() const;       // bytes in the character block, NUL included; 0 for the null handle
  char CharAt(int index) const;  // 0 at or beyond the length
  int ToInt() const;
  float ToFloat() const;
  // strcmp order (unsigned bytes); the null handle compares as "".
  int Compare(const str& other) const;
  bool operator==(const str& other) const { return Compare(other) == 0; }
  bool operator!=(const str& other) const { return Compare(other) != 0; }
  bool operator<(const str& other) const { return Compare(other) < 0; }

  // Searching: the index found, or -1. See the flag bits above.
  int FindChar(char ch, int flags = 0, int start = 0) const;
  int Find(const char* pattern, int flags = 0, int start = 0) const;
  int Find(const str& pattern, int flags = 0, int start = 0) const { return Find(pattern.c_str(), flags, start); }
  // len -1 = to the end; empty when pos is out of range or len is 0.
  str Substr(int pos, int len = -1) const;

  // Changing in place.
  // Writes n bytes at pos (-1 = append), growing the block by doubling; returns pos + n.
  int Put(int pos, const void* bytes, int n, bool terminate = true);
  str& operator+=(const str& other);
  str& operator+=(char ch);
  str& Append(const char* bytes, int n);
  str& ToLower();
  str& Erase(int pos, int len = -1);
  str& Replace(const char* pattern, const char* replacement, int flags = 0, int start = 0);
  // A new unshared block of max(n, 16) bytes holding the text (used to grow).
  void Reserve(int n);

  // New strings.
  str operator+(const str& other) const;
  str operator+(char ch) const;
  static str VFormat(const char* format, va_list args);
  static str Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
  str& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The UTF-8 bytes of one code point; the null handle when the code point is refused.
  static str FromCodePoint(uint32_t codePoint);

 private:
  struct Record {
    char* chars;
    int32_t refs;
    int32_t capacity;
  };

  static Record* NewRecord(int64_t capacity);
  static Record* RecordOf(const char* text, int64_t length, int64_t capacity);
  void Release();
  void MakeUnique();
  void GrowExact(int64_t capacity);

  Record* rec_ = nullptr;
};

str operator+(const char* left, const str& right);

// The ordered map from str to str used by the string table, the settings store and the
// file-name map; operator[] inserts an empty value for a missing key.
using StrMap = std::map<str, str>;

// UTF-8 helpers on byte pointers.
// The length of the sequence starting at p: 0 for the NUL, 4 for a lead byte >= 0xF0,
// 3 for 0xE0-0xEF, 2 for 0xC0-0xDF, 1 for everything else (stray continuation bytes too).
int Utf8CharLength(const char* p);
// Writes 1 to 4 bytes and returns their number; 0 (nothing written) for U+FEFF, U+FFFE,
// U+FFFF and anything above U+10FFFF.
int Utf8Encode(uint32_t codePoint, char* out);
// The code point of the sequence at p; 0 for a stray continuation byte, a missing
// continuation byte, or the NUL. Overlong forms are accepted.
uint32_t Utf8Decode(const char* p);
