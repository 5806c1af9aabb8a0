#include "platform/linux/linux_file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class LinuxMappedFile : public MappedFile {
 public:
  LinuxMappedFile(void* base, uint64_t size) : base_(base), size_(size) {}
  ~LinuxMappedFile() override {
    if (size_ > 0) munmap(base_, size_);
  }
  const uint8_t* Data() const override {
    // mmap cannot map zero bytes; an empty file gets a valid empty view instead.
    static const uint8_t kEmpty = 0;
    return size_ > 0 ? static_cast<const uint8_t*>(base_) : &kEmpty;
  }
  uint64_t Size() const override { return size_; }

 private:
  void* base_;
  uint64_t size_;
};

}  // namespace

std::unique_ptr<MappedFile> LinuxFileMapper::MapReadOnly(const std::string& path) {
  // Without waiting: a pipe in a file's place would hold the open until something writes to it.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  uint64_t size = uint64_t(st.st_size);
  void* base = nullptr;
  if (size > 0) {
    base = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
  }
  close(fd);  // the mapping outlives the descriptor
  return std::make_unique<LinuxMappedFile>(base, size);
}

void InstallLinuxFileMapper() {
  static LinuxFileMapper mapper;
  Service<FileMapper>::Install(&mapper);
}

}  // namespace platform
