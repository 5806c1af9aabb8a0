#pragma once
// TFile: the one file handle of the engine, opened by logical name (see file_names.h).
// Every operation is harmless on a handle that is not open.

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"
#include "core/io/file_data.h"

class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Resolves the name (for reading in modes 0 and 1) and opens its target. Before a disk
  // file is written, the folders on its path are created.
  bool Open(const str& name, int mode);
  void Close();
  bool IsOpen() const { return data_ != nullptr; }

  size_t Read(void* buffer, size_t n);         // 0 when not open
  size_t Write(const void* buffer, size_t n);  // 0 when not open
  void Seek(int32_t offset, int origin);
  int32_t Tell();    // -1 when not open
  int32_t Length();  // 0 when not open
  bool Eof();        // true when not open
  void UngetLastByte();

 private:
  TFileData* data_ = nullptr;
};

// Creates the folders along a disk path about to be written (below the user or common folder
// only those after it). A folder that cannot be made is left for the open to fail on.
void CreateFoldersForPath(const str& path);

// Handle functions in the style of the C library.
TFile* FileOpen(const str& name, int mode);  // null when the open fails
void FileClose(TFile* file);                 // closes and deletes; null is ignored
size_t FileRead(TFile* file, void* buffer, size_t n);         // 0 when not open
size_t FileWrite(TFile* file, const void* buffer, size_t n);  // 0 when not open
void FileSeek(TFile* file, int32_t offset, int origin);
int32_t FileTell(TFile* file);
bool FileEof(TFile* file);
bool FileIsClosed(TFile* file);
// One byte as 0 to 255, or -1 at the end or on a failed read.
int FileGetC(TFile* file);
void FileUngetC(TFile* file);
