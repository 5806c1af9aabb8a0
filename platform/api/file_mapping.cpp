#include "platform/api/file_mapping.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<FileMapper*> g_fileMapper{nullptr};
}

FileMapper& fileMapper() {
  FileMapper* impl = g_fileMapper.load(std::memory_order_acquire);
  if (!impl) {
    std::fputs("platform::fileMapper(): no implementation installed; call platform::InstallFileMapper first\n",
               stderr);
    std::abort();
  }
  return *impl;
}

FileMapper* InstallFileMapper(FileMapper* impl) {
  return g_fileMapper.exchange(impl, std::memory_order_acq_rel);
}

}  // namespace platform
