// Read-only file views on Linux: mmap of the whole file (see platform/api/file_mapping.h).
#pragma once

#include "platform/api/file_mapping.h"

namespace platform {

class LinuxFileMapper : public FileMapper {
 public:
  std::unique_ptr<MappedFile> MapReadOnly(const std::string& path) override;
};

// Installs a process-wide LinuxFileMapper; executables call this at the top of main().
void InstallLinuxFileMapper();

}  // namespace platform
