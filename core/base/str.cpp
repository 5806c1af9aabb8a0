#include "core/base/str.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int64_t kMinCapacity = 16;
constexpr int64_t kMaxCapacity = INT32_MAX;
constexpr int kFormatBuffer = 4096;

// Capacity for texts built from a byte count: n + 1, at least 16; a size that would not
// fit a signed 32-bit count also falls back to 16.
int64_t AtLeastMinimum(int64_t capacity) {
  return (capacity < kMinCapacity || capacity > kMaxCapacity) ? kMinCapacity : capacity;
}

int Upper(char ch) { return std::toupper(static_cast<unsigned char>(ch)); }

bool MatchesAt(const char* text, const char* pattern, int patternLength, bool noCase) {
  for (int i = 0; i < patternLength; ++i) {
    if (noCase ? Upper(text[i]) != Upper(pattern[i]) : text[i] != pattern[i]) return false;
  }
  return true;
}

}  // namespace

// Records -----------------------------------------------------------------------------

// Blocks are zero-filled so that bytes never written read as NUL: a text written by Put
// without a terminator still ends inside its block.
str::Record* str::NewRecord(int64_t capacity) {
  if (capacity < 1 || capacity > kMaxCapacity) return nullptr;
  Record* rec = static_cast<Record*>(std::malloc(sizeof(Record)));
  if (!rec) return nullptr;
  rec->chars = static_cast<char*>(std::calloc(size_t(capacity), 1));
  if (!rec->chars) {
    std::free(rec);
    return nullptr;
  }
  rec->refs = 1;
  rec->capacity = int32_t(capacity);
  return rec;
}

str::Record* str::RecordOf(const char* text, int64_t length, int64_t capacity) {
  Record* rec = NewRecord(capacity);
  if (rec && length > 0) std::memcpy(rec->chars, text, size_t(length));
  return rec;
}

void str::Release() {
  if (rec_ && --rec_->refs == 0) {
    std::free(rec_->chars);
    std::free(rec_);
  }
  rec_ = nullptr;
}

// Copy on write: a shared record is left to its other holders; this string takes a
// fresh record of exactly its length + 1 holding its own text.
void str::MakeUnique() {
  if (!rec_ || rec_->refs <= 1) return;
  int64_t len = length();
  Record* fresh = RecordOf(rec_->chars, len, len + 1);
  Release();
  rec_ = fresh;
}

// Replaces the block by one of exactly `capacity` bytes, keeping the whole old block
// (bytes past the first NUL included) as far as it fits.
void str::GrowExact(int64_t capacity) {
  MakeUnique();
  int64_t keep = rec_ ? std::min<int64_t>(rec_->capacity, capacity - 1) : 0;
  Record* fresh = RecordOf(rec_ ? rec_->chars : "", keep, capacity);
  Release();
  rec_ = fresh;
}

// Construction and assignment -----------------------------------------------------

str::str(const char* text) {
  if (!text) {
    rec_ = NewRecord(kMinCapacity);
    return;
  }
  int64_t len = int64_t(std::strlen(text));
  rec_ = RecordOf(text, len, len + 1);
}

str::str(const char* bytes, int n) {
  if (!bytes || n < 0) n = 0;
  rec_ = RecordOf(bytes, n, AtLeastMinimum(int64_t(n) + 1));
}

str::str(const str& other) : rec_(other.rec_) {
  if (rec_) ++rec_->refs;
}

str::str(str&& other) noexcept : rec_(other.rec_) { other.rec_ = nullptr; }

str::~str() { Release(); }

str& str::operator=(const str& other) {
  if (this == &other || rec_ == other.rec_) return *this;
  Release();
  rec_ = other.rec_;
  if (rec_) ++rec_->refs;
  return *this;
}

str& str::operator=(str&& other) noexcept {
  if (this != &other) {
    Release();
    rec_ = other.rec_;
    other.rec_ = nullptr;
  }
  return *this;
}

str& str::operator=(const char* text) { return *this = str(text); }

void str::Reserve(int n) {
  int64_t capacity = n < kMinCapacity ? kMinCapacity : n;
  int64_t len = std::min<int64_t>(length(), capacity - 1);
  Record* fresh = RecordOf(c_str(), len, capacity);
  Release();
  rec_ = fresh;
}

// Reading -------------------------------------------------------------------------------

int str::length() const { return rec_ ? int(std::strlen(rec_->chars)) : 0; }

const char* str::c_str() const { return rec_ ? rec_->chars : ""; }

int str::Capacity() const { return rec_ ? rec_->capacity : 0; }

char str::CharAt(int index) const {
  return unsigned(index) < unsigned(length()) ? rec_->chars[index] : '\0';
}

int str::ToInt() const { return rec_ ? std::atoi(rec_->chars) : 0; }

float str::ToFloat() const { return rec_ ? float(std::atof(rec_->chars)) : 0.0f; }

int str::Compare(const str& other) const {
  if (rec_ == other.rec_) return 0;
  return std::strcmp(c_str(), other.c_str());
}

// Searching ---------------------------------------------------------------------------

int str::FindChar(char ch, int flags, int start) const {
  int len = length();
  if (!rec_ || unsigned(start) >= unsigned(len)) return -1;
  bool noCase = flags & kNoCase;
  auto same = [&](char c) { return noCase ? Upper(c) == Upper(ch) : c == ch; };
  if (flags & kBackward) {
    for (int i = len - 1 - start; i >= 0; --i)
      if (same(rec_->chars[i])) return i;
  } else {
    for (int i = start; i < len; ++i)
      if (same(rec_->chars[i])) return i;
  }
  return -1;
}

int str::Find(const char* pattern, int flags, int start) const {
  int len = length();
  if (!rec_ || unsigned(start) >= unsigned(len)) return -1;
  if (!pattern) pattern = "";
  int patternLength = int(std::strlen(pattern));
  int last = len - patternLength;  // the last candidate position
  bool noCase = flags & kNoCase;
  if (flags & kBackward) {
    for (int i = last - start; i >= 0; --i)
      if (MatchesAt(rec_->chars + i, pattern, patternLength, noCase)) return i;
  } else {
    for (int i = start; i <= last; ++i)
      if (MatchesAt(rec_->chars + i, pattern, patternLength, noCase)) return i;
  }
  return -1;
}

str str::Substr(int pos, int len) const {
  int total = length();
  if (unsigned(pos) >= unsigned(total) || len == 0) return str("", 0);
  int available = total - pos;
  if (len < 0 || len > available) len = available;
  return str(rec_->chars + pos, len);
}

// Changing in place ---------------------------------------------------------------------

int str::Put(int pos, const void* bytes, int n, bool terminate) {
  if (n < 0 || !bytes) n = 0;
  // Bytes taken from this string's own block would move when the block grows.
  std::string ownBytes;
  const char* from = static_cast<const char*>(bytes);
  std::less<const char*> below;  // a total order, also for pointers into other blocks
  if (rec_ && n > 0 && !below(from, rec_->chars) && below(from, rec_->chars + rec_->capacity)) {
    ownBytes.assign(static_cast<const char*>(bytes), size_t(n));
    bytes = ownBytes.data();
  }
  MakeUnique();
  if (pos < 0) pos = length();
  int64_t needed = int64_t(pos) + n + 1;
  if (needed > kMaxCapacity) return pos;
  if (!rec_) {
    rec_ = NewRecord(AtLeastMinimum(needed));
    if (!rec_) return pos;
  } else if (rec_->capacity < needed) {
    int64_t capacity = rec_->capacity;
    while (capacity < needed) capacity *= 2;
    GrowExact(std::min(capacity, kMaxCapacity));
    if (!rec_) return pos;
  }
  std::memmove(rec_->chars + pos, bytes, size_t(n));
  if (terminate) rec_->chars[pos + n] = '\0';
  return pos + n;
}

str& str::operator+=(const str& other) {
  str keep(other);  // `other` may be this very string
  int addLength = keep.length();
  if (addLength == 0) return *this;
  MakeUnique();
  int64_t oldLength = length();
  int64_t newLength = oldLength + addLength;
  if (Capacity() < newLength + 1) GrowExact(newLength + 1);
  if (!rec_) return *this;
  std::memcpy(rec_->chars + oldLength, keep.c_str(), size_t(addLength) + 1);
  return *this;
}

str& str::operator+=(char ch) {
  if (ch == '\0') return *this;
  MakeUnique();
  int64_t oldLength = length();
  if (Capacity() < oldLength + 2) GrowExact(oldLength + 2);
  if (!rec_) return *this;
  rec_->chars[oldLength] = ch;
  rec_->chars[oldLength + 1] = '\0';
  return *this;
}

str& str::Append(const char* bytes, int n) { return *this += str(bytes, n); }

str& str::ToLower() {
  MakeUnique();
  if (rec_)
    for (char* p = rec_->chars; *p; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
  return *this;
}

str& str::Erase(int pos, int len) {
  MakeUnique();
  int total = length();
  if (unsigned(pos) >= unsigned(total)) return *this;
  if (len < 0 || int64_t(pos) + len >= total) {
    rec_->chars[pos] = '\0';
  } else {
    std::memmove(rec_->chars + pos, rec_->chars + pos + len, size_t(total - pos - len) + 1);
  }
  return *this;
}

// With kAll, each further search starts just after the inserted replacement, so the
// replacement itself is never searched again. An empty pattern matches everywhere and
// would never run out of matches, so it is replaced once. Backwards with kAll, the
// search goes on below the previous match.
str& str::Replace(const char* pattern, const char* replacement, int flags, int start) {
  MakeUnique();
  // Own copies: either text may point into this string's block, which moves below.
  const std::string what(pattern ? pattern : "");
  const std::string with(replacement ? replacement : "");
  const int patternLength = int(what.size());
  const int replacementLength = int(with.size());
  const int searchFlags = flags & (kNoCase | kBackward);

  int index = Find(what.c_str(), searchFlags, start);
  while (index >= 0) {
    int64_t oldLength = length();
    int64_t newLength = oldLength - patternLength + replacementLength;
    if (newLength > oldLength && Capacity() < newLength + 1) {
      GrowExact(newLength + 1);
      if (!rec_) return *this;
    }
    char* at = rec_->chars + index;
    if (patternLength != replacementLength)
      std::memmove(at + replacementLength, at + patternLength, size_t(oldLength - index - patternLength) + 1);
    std::memcpy(at, with.data(), size_t(replacementLength));

    if (!(flags & kAll) || patternLength == 0) break;
    if (flags & kBackward) {
      // Next candidates end at or before `index`: first candidate index - patternLength.
      int next = index - patternLength;
      if (next < 0) break;
      index = Find(what.c_str(), searchFlags, int(newLength) - patternLength - next);
    } else {
      index = Find(what.c_str(), searchFlags, index + replacementLength);
    }
  }
  return *this;
}

// New strings ---------------------------------------------------------------------------

str str::operator+(const str& other) const {
  int64_t a = length(), b = other.length();
  str result;
  result.rec_ = NewRecord(std::max<int64_t>(a + b + 1, kMinCapacity));
  if (!result.rec_) return result;
  std::memcpy(result.rec_->chars, c_str(), size_t(a));
  std::memcpy(result.rec_->chars + a, other.c_str(), size_t(b));
  return result;
}

str str::operator+(char ch) const {
  int64_t a = length();
  str result;
  result.rec_ = NewRecord(std::max<int64_t>(a + 2, kMinCapacity));
  if (!result.rec_) return result;
  std::memcpy(result.rec_->chars, c_str(), size_t(a));
  result.rec_->chars[a] = ch;
  return result;
}

str operator+(const char* left, const str& right) { return str(left) + right; }

// One pass into a 4096-byte buffer; a longer text is measured by that same pass (the
// C library returns the full length) and formatted again straight into a record of
// exactly the right size, so output is never cut.
str str::VFormat(const char* format, va_list args) {
  if (!format) return str("");
  char buffer[kFormatBuffer];
  va_list again;
  va_copy(again, args);
  int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
  str result;
  if (needed < 0) {
    result = str("");
  } else if (needed < kFormatBuffer) {
    result = str(buffer);
  } else {
    result.rec_ = NewRecord(int64_t(needed) + 1);
    if (result.rec_) std::vsnprintf(result.rec_->chars, size_t(needed) + 1, format, again);
  }
  va_end(again);
  return result;
}

str str::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  str result = VFormat(format, args);
  va_end(args);
  return result;
}

str& str::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  *this = VFormat(format, args);
  va_end(args);
  return *this;
}

str str::FromCodePoint(uint32_t codePoint) {
  char bytes[4];
  int n = Utf8Encode(codePoint, bytes);
  return n == 0 ? str() : str(bytes, n);
}

// UTF-8 -----------------------------------------------------------------------------------

int Utf8CharLength(const char* p) {
  unsigned char lead = static_cast<unsigned char>(*p);
  if (lead == 0) return 0;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

int Utf8Encode(uint32_t cp, char* out) {
  if (cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF) return 0;
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp <= 0xFFFF) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

uint32_t Utf8Decode(const char* p) {
  static const uint32_t kOffsets[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
  int n = Utf8CharLength(p);
  if (n == 0) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
  if (n == 1) return (bytes[0] & 0x80) ? 0 : bytes[0];
  uint32_t value = bytes[0];
  // Stops at the first byte without its top bit, the NUL included, so it never reads
  // past the end of the text.
  for (int i = 1; i < n; ++i) {
    if (!(bytes[i] & 0x80)) return 0;
    value = value * 64 + bytes[i];
  }
  return value - kOffsets[n];
}
