// Operating-system services for tests: the real Linux services underneath, with a
// manual clock the test steps, special folders pointed at a private temporary tree,
// injectable GUID and adapter bytes, and operations that can be made to fail.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/linux_os.h"

namespace platform {

// Operations whose failure a test can force.
enum class OsOp {
  SpecialFolderPath,  // answers "" (folder not available)
  WorkingFolder,      // answers ""
  AbsolutePath,       // answers ""
  MakeDir,
  RemoveFile,
  FlushFileToDisk,
  ReplaceFile,
  LinkFile,  // as on a file system without links
  ListDir,
  NewGuid,
  FirstAdapterAddress,
};

class HeadlessOs : public LinuxOs {
 public:
  // Creates a private temporary tree with the folders "user", "common" and "desktop";
  // the destructor removes the whole tree.
  HeadlessOs();
  ~HeadlessOs() override;
  HeadlessOs(const HeadlessOs&) = delete;
  HeadlessOs& operator=(const HeadlessOs&) = delete;

  // Back to the state a test starts from: manual clock at 0, the three special folders
  // emptied and pointed back at the private tree, fixed ctime text off, no injected
  // GUIDs, no adapter, no failures.
  void Reset();

  // Clock. The manual clock is on by default; sleeping takes real time and never moves it.
  void UseManualClock(bool manual) { manualClock_ = manual; }
  void SetTimeMs(int32_t ms) { manualMs_ = ms; }
  void AdvanceMs(int32_t ms) { manualMs_.fetch_add(ms); }
  // A fixed text for CtimeText(); an empty text goes back to the real local time.
  void SetCtimeText(const std::string& text);

  // Folders.
  const std::string& Root() const { return root_; }
  void SetSpecialFolder(SpecialFolder which, const std::string& path);

  // Identity. Queued GUIDs are handed out first, in order; then real random bytes.
  void QueueGuid(const std::array<uint8_t, 16>& bytes);
  // Adapter: none by default, so runs do not depend on the machine.
  void SetAdapterAddress(const std::vector<uint8_t>& bytes);  // up to 8 bytes, zero-padded
  void SetNoAdapter();
  void UseRealAdapter();

  // Fault injection: while set, the operation fails.
  void SetFailing(OsOp op, bool failing);

  int32_t MonotonicMs() override;
  std::string CtimeText() override;
  std::string SpecialFolderPath(SpecialFolder which) override;
  std::string WorkingFolder() override;
  std::string AbsolutePath(const std::string& path) override;
  bool MakeDir(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool FlushFileToDisk(const std::string& path) override;
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  bool LinkFile(const std::string& existing, const std::string& newName) override;
  bool ListDir(const std::string& folder, std::vector<DirEntry>& out) override;
  bool NewGuid(uint8_t out[16]) override;
  bool FirstAdapterAddress(uint8_t out[8]) override;

 private:
  enum class AdapterMode { None, Injected, Real };

  bool Failing(OsOp op);
  std::string DefaultFolder(SpecialFolder which) const;

  std::string root_;
  std::atomic<bool> manualClock_{true};
  std::atomic<int32_t> manualMs_{0};

  std::mutex mutex_;  // guards everything below; tests may call from several threads
  std::string ctimeText_;
  std::string folders_[3];
  std::deque<std::array<uint8_t, 16>> guids_;
  AdapterMode adapterMode_ = AdapterMode::None;
  std::array<uint8_t, 8> adapter_{};
  std::set<OsOp> failing_;
};

}  // namespace platform
