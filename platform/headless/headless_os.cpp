#include "platform/headless/headless_os.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

int FolderSlot(SpecialFolder which) { return int(which); }

std::string MakeTempRoot() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/fernhollow-headless-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::perror("HeadlessOs: cannot create a temporary folder");
    std::abort();
  }
  return buf.data();
}

void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
}

}  // namespace

HeadlessOs::HeadlessOs() : root_(MakeTempRoot()) { Reset(); }

HeadlessOs::~HeadlessOs() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string HeadlessOs::DefaultFolder(SpecialFolder which) const {
  switch (which) {
    case SpecialFolder::UserData: return root_ + "/user";
    case SpecialFolder::CommonData: return root_ + "/common";
    case SpecialFolder::Desktop: return root_ + "/desktop";
  }
  return root_;
}

void HeadlessOs::Reset() {
  manualClock_ = true;
  manualMs_ = 0;
  std::lock_guard<std::mutex> lock(mutex_);
  ctimeText_.clear();
  for (SpecialFolder which : {SpecialFolder::UserData, SpecialFolder::CommonData, SpecialFolder::Desktop}) {
    folders_[FolderSlot(which)] = DefaultFolder(which);
    EmptyFolder(folders_[FolderSlot(which)]);
  }
  guids_.clear();
  adapterMode_ = AdapterMode::None;
  adapter_.fill(0);
  failing_.clear();
}

void HeadlessOs::SetCtimeText(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  ctimeText_ = text;
}

void HeadlessOs::SetSpecialFolder(SpecialFolder which, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  folders_[FolderSlot(which)] = path;
}

void HeadlessOs::QueueGuid(const std::array<uint8_t, 16>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  guids_.push_back(bytes);
}

void HeadlessOs::SetAdapterAddress(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  adapterMode_ = AdapterMode::Injected;
  adapter_.fill(0);
  std::memcpy(adapter_.data(), bytes.data(), std::min<size_t>(bytes.size(), adapter_.size()));
}

void HeadlessOs::SetNoAdapter() {
  std::lock_guard<std::mutex> lock(mutex_);
  adapterMode_ = AdapterMode::None;
}

void HeadlessOs::UseRealAdapter() {
  std::lock_guard<std::mutex> lock(mutex_);
  adapterMode_ = AdapterMode::Real;
}

void HeadlessOs::SetFailing(OsOp op, bool failing) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failing) failing_.insert(op);
  else failing_.erase(op);
}

bool HeadlessOs::Failing(OsOp op) {
  std::lock_guard<std::mutex> lock(mutex_);
  return failing_.count(op) != 0;
}

int32_t HeadlessOs::MonotonicMs() { return manualClock_ ? manualMs_.load() : LinuxOs::MonotonicMs(); }

std::string HeadlessOs::CtimeText() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ctimeText_.empty()) return ctimeText_;
  }
  return LinuxOs::CtimeText();
}

std::string HeadlessOs::SpecialFolderPath(SpecialFolder which) {
  if (Failing(OsOp::SpecialFolderPath)) return std::string();
  std::lock_guard<std::mutex> lock(mutex_);
  return folders_[FolderSlot(which)];
}

std::string HeadlessOs::WorkingFolder() {
  return Failing(OsOp::WorkingFolder) ? std::string() : LinuxOs::WorkingFolder();
}

std::string HeadlessOs::AbsolutePath(const std::string& path) {
  return Failing(OsOp::AbsolutePath) ? std::string() : LinuxOs::AbsolutePath(path);
}

bool HeadlessOs::MakeDir(const std::string& path) { return !Failing(OsOp::MakeDir) && LinuxOs::MakeDir(path); }

bool HeadlessOs::RemoveFile(const std::string& path) {
  return !Failing(OsOp::RemoveFile) && LinuxOs::RemoveFile(path);
}

bool HeadlessOs::FlushFileToDisk(const std::string& path) {
  return !Failing(OsOp::FlushFileToDisk) && LinuxOs::FlushFileToDisk(path);
}

bool HeadlessOs::ReplaceFile(const std::string& from, const std::string& to) {
  return !Failing(OsOp::ReplaceFile) && LinuxOs::ReplaceFile(from, to);
}

bool HeadlessOs::LinkFile(const std::string& existing, const std::string& newName) {
  return !Failing(OsOp::LinkFile) && LinuxOs::LinkFile(existing, newName);
}

bool HeadlessOs::ListDir(const std::string& folder, std::vector<DirEntry>& out) {
  if (Failing(OsOp::ListDir)) {
    out.clear();
    return false;
  }
  return LinuxOs::ListDir(folder, out);
}

bool HeadlessOs::NewGuid(uint8_t out[16]) {
  if (Failing(OsOp::NewGuid)) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!guids_.empty()) {
      std::memcpy(out, guids_.front().data(), 16);
      guids_.pop_front();
      return true;
    }
  }
  return LinuxOs::NewGuid(out);
}

bool HeadlessOs::FirstAdapterAddress(uint8_t out[8]) {
  if (Failing(OsOp::FirstAdapterAddress)) return false;
  AdapterMode mode;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mode = adapterMode_;
    if (mode == AdapterMode::Injected) std::memcpy(out, adapter_.data(), 8);
  }
  if (mode == AdapterMode::Real) return LinuxOs::FirstAdapterAddress(out);
  return mode == AdapterMode::Injected;
}

}  // namespace platform
