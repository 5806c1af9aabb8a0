#include "core/script/script_file_loader.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/io/file.h"

namespace {

// Hands the file to the loader 512 bytes at a time.
struct FileReader {
  TFile* file;
  char buffer[512];
};

const char* ReadPiece(lua_State*, void* data, size_t* size) {
  FileReader* reader = static_cast<FileReader*>(data);
  if (FileEof(reader->file)) {
    *size = 0;
    return nullptr;
  }
  *size = FileRead(reader->file, reader->buffer, sizeof reader->buffer);
  return *size > 0 ? reader->buffer : nullptr;
}

int CannotRead(lua_State* L, const char* name) {
  const int error = errno != 0 ? errno : ENOENT;
  lua_pushfstring(L, "cannot read %s: %s", name, std::strerror(error));
  return LUA_ERRFILE;
}

// True when the file starts like source text rather than a compiled chunk.
bool StartsAsText(TFile* file) {
  const int first = FileGetC(file);
  if (first < 0) return true;
  FileUngetC(file);
  return std::isspace(first) || std::isprint(first);
}

}  // namespace

int LoadScriptFile(lua_State* L, const char* name) {
  errno = 0;
  FileReader reader{FileOpen(name, 1), {}};
  if (!reader.file) return CannotRead(L, name);
  if (!StartsAsText(reader.file)) {
    FileClose(reader.file);
    reader.file = FileOpen(name, 0);
    if (!reader.file) return CannotRead(L, name);
  }
  const std::string chunkName = std::string("@") + name;
  const int status = lua_load(L, &ReadPiece, &reader, chunkName.c_str());
  const bool lost = FileIsClosed(reader.file);
  FileClose(reader.file);
  if (lost) {
    lua_pop(L, 1);
    return CannotRead(L, name);
  }
  return status;
}
