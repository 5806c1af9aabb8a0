#include "tests/core/io/file_layer_fixture.h"

#include <filesystem>
#include <sstream>

#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "core/io/file_settings.h"
#include "platform/linux/linux_file_mapping.h"
#include "tests/support/file_helpers.h"
#include "tools/qzpack/archive_packer.h"

void FileLayerTest::SetUp() {
  platform::InstallLinuxFileMapper();
  FileNameMap().Clear();
  ExclusionSet().Clear();
  user_ = temp_.Join("Home/Alice/User Data");  // capitals and a blank on purpose
  common_ = temp_.Join("common");
  desktop_ = temp_.Join("desktop");
  for (const std::string& f : {user_, common_, desktop_}) std::filesystem::create_directories(f);
  SetUserFolder(user_.c_str());
  SetCommonFolder(common_.c_str());
  SetDesktopFolder(desktop_.c_str());
  SetFileSettingLookup([this](const char* key, str& value) {
    auto it = settings_.find(key);
    if (it == settings_.end()) return false;
    value = it->second.c_str();
    return true;
  });
  SetLogFolder(temp_.Join("log").c_str());
}

void FileLayerTest::TearDown() {
  SetLogFolder(nullptr);
  SetFileSettingLookup(nullptr);
  SetUserFolder("");
  SetCommonFolder("");
  SetDesktopFolder("");
  FileNameMap().Clear();
  ExclusionSet().Clear();
}

std::string FileLayerTest::LogText() const {
  return test_support::ReadWholeFile(temp_.Join("log/logfile.txt")).value_or("");
}

std::vector<std::string> FileLayerTest::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream in(LogText());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool FileLayerTest::ReadLogical(const char* name, int mode, std::string& out) const {
  TFile file;
  if (!file.Open(name, mode)) return false;
  out.clear();
  char buf[7];  // small on purpose: reads cross buffer boundaries
  for (size_t n; (n = file.Read(buf, sizeof buf)) > 0;) out.append(buf, n);
  return true;
}

std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<TPackedFile> packed;
  for (const auto& [name, data] : files) packed.push_back({name, std::vector<uint8_t>(data.begin(), data.end())});
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildArchive(packed, bytes, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}
