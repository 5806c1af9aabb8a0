#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/support/file_helpers.h"

namespace test_support {

TempFolder::TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/fernhollow-test-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    return;
  }
  path_ = buf.data();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Join(const std::string& relative) const { return path_ + "/" + relative; }

std::string TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
  std::string path = Join(relative);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  EXPECT_TRUE(WriteWholeFile(path, bytes)) << path;
  return path;
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  EXPECT_FALSE(ec) << "cannot change to " << folder;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace test_support
