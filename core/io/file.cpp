#include "core/io/file.h"

#include <memory>

#include "core/io/disk_file_data.h"
#include "core/io/file_names.h"
#include "core/io/flat_file_map.h"
#include "core/io/memory_file.h"
#include "platform/api/os.h"

namespace {

bool StartsWith(const str& text, const str& prefix) {
  return prefix.length() > 0 && text.Substr(0, prefix.length()) == prefix;
}

}  // namespace

// Below the user or common folder only the part after that folder is walked; otherwise the
// whole path. Only "/" separates.
void CreateFoldersForPath(const str& path) {
  int walkFrom = 0;
  for (const str& root : {UserFolder(), CommonFolder()}) {
    if (StartsWith(path, root)) {
      walkFrom = root.length() + 1;
      break;
    }
  }
  for (int slash = path.FindChar('/', 0, walkFrom); slash >= 0; slash = path.FindChar('/', 0, slash + 1)) {
    if (slash == 0) continue;
    str folder = path.Substr(0, slash);
    if (!platform::os().CanReadWrite(folder.c_str())) platform::os().MakeDir(folder.c_str());
  }
}

TFile::~TFile() { Close(); }

bool TFile::Open(const str& name, int mode) {
  Close();
  str target = ResolveFileName(name, IsReadingMode(mode));
  if (target.length() == 0) return false;

  std::unique_ptr<TFileData> data;
  switch (target.CharAt(0)) {
    case '@': data = std::make_unique<TFlatFileMap>(); break;
    case '&': data = std::make_unique<TMemoryFile>(); break;
    default:
      // The disk file's open refuses, with a log line, whatever is no file.
      if (mode >= kFileWriteBinary && mode <= kFileAppendText) CreateFoldersForPath(target);
      data = std::make_unique<TDiskFileData>();
      break;
  }
  if (!data->Open(target, mode)) return false;
  data_ = data.release();
  return true;
}

void TFile::Close() {
  delete data_;  // the data's destructor closes it
  data_ = nullptr;
}

size_t TFile::Read(void* buffer, size_t n) { return data_ ? data_->Read(buffer, n) : 0; }
size_t TFile::Write(const void* buffer, size_t n) { return data_ ? data_->Write(buffer, n) : 0; }
void TFile::Seek(int32_t offset, int origin) {
  if (data_) data_->Seek(offset, origin);
}
int32_t TFile::Tell() { return data_ ? data_->Tell() : -1; }
int32_t TFile::Length() { return data_ ? data_->Length() : 0; }
bool TFile::Eof() { return data_ ? data_->Eof() : true; }
void TFile::UngetLastByte() {
  if (data_) data_->UngetLastByte();
}

// Handle functions ----------------------------------------------------------------------

TFile* FileOpen(const str& name, int mode) {
  auto file = std::make_unique<TFile>();
  return file->Open(name, mode) ? file.release() : nullptr;
}

void FileClose(TFile* file) { delete file; }

size_t FileRead(TFile* file, void* buffer, size_t n) { return file ? file->Read(buffer, n) : 0; }
size_t FileWrite(TFile* file, const void* buffer, size_t n) { return file ? file->Write(buffer, n) : 0; }
void FileSeek(TFile* file, int32_t offset, int origin) {
  if (file) file->Seek(offset, origin);
}
int32_t FileTell(TFile* file) { return file ? file->Tell() : -1; }
bool FileEof(TFile* file) { return file ? file->Eof() : true; }
bool FileIsClosed(TFile* file) { return !file || !file->IsOpen(); }

int FileGetC(TFile* file) {
  if (!file || file->Eof()) return -1;
  unsigned char byte;
  return file->Read(&byte, 1) == 1 ? int(byte) : -1;
}

void FileUngetC(TFile* file) {
  if (file) file->UngetLastByte();
}
