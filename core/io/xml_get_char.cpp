#include "core/io/xml_get_char.h"

#include "core/io/file.h"

int TGetChar::ReadUtf8Char(std::string& out) {
  const int lead = GetChar();
  if (lead < 0) return -1;
  out += static_cast<char>(lead);
  int following = 0;
  if (lead >= 0xF0) {
    following = 3;
  } else if (lead >= 0xE0) {
    following = 2;
  } else if (lead >= 0xC0) {
    following = 1;
  }
  for (int i = 0; i < following; ++i) {
    const int next = GetChar();
    if (next < 0) break;
    out += static_cast<char>(next);
  }
  return lead;
}

TGetCharFile::TGetCharFile(const char* name) : name_(name) { Reopen(); }

TGetCharFile::~TGetCharFile() { FileClose(file_); }

bool TGetCharFile::Reopen() {
  FileClose(file_);
  file_ = FileOpen(name_.c_str(), 0);
  return file_ != nullptr;
}

int TGetCharFile::GetChar() { return file_ ? FileGetC(file_) : -1; }

int TGetCharFile::UngetChar(int c) {
  if (!file_ || FileTell(file_) <= 0) return -1;
  FileSeek(file_, -1, 0);
  return c;
}

void TGetCharFile::Rewind() {
  if (file_) FileSeek(file_, 0, 1);
}

int TGetCharString::GetChar() {
  if (position_ >= length_) return -1;
  return static_cast<unsigned char>(bytes_[position_++]);
}

int TGetCharString::UngetChar(int c) {
  if (position_ == 0) return -1;
  --position_;
  return c;
}
