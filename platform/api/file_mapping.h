// Read-only views of whole files, for archives whose entries are read straight from memory.
// Reached like every platform interface (see platform/api/os.h): `platform::fileMapper()`
// hands out the implementation installed in `platform::Service<FileMapper>`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/service.h"

namespace platform {

// A read-only view of a whole file. The bytes stay valid, and unchanged, until the view is
// destroyed.
class MappedFile {
 public:
  virtual ~MappedFile() = default;
  virtual const uint8_t* Data() const = 0;
  virtual uint64_t Size() const = 0;
};

class FileMapper {
 public:
  virtual ~FileMapper() = default;
  // Maps an existing file read-only. Null when it cannot be opened or mapped. An empty
  // file gives a view of size 0 with a non-null Data().
  virtual std::unique_ptr<MappedFile> MapReadOnly(const std::string& path) = 0;
};

// The installed implementation; aborts with a message when none is installed.
inline FileMapper& fileMapper() { return Service<FileMapper>::Require(); }

}  // namespace platform
