#include "platform/linux/linux_file_mapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using platform::LinuxFileMapper;
using platform::MappedFile;
using test_support::TempFolder;

std::string ViewText(const MappedFile& view) {
  return std::string(reinterpret_cast<const char*>(view.Data()), size_t(view.Size()));
}

TEST(LinuxFileMappingTest, MapsWholeFilesAndRefusesWhatIsNoFile) {
  TempFolder temp;
  const std::string binary("QZPK\0\x01\xff\r\n", 9);
  temp.WriteFile("archive.qzp", binary);
  temp.WriteFile("empty.qzp", "");
  std::filesystem::create_directories(temp.Join("folder.qzp"));

  struct Case {
    const char* name;
    bool maps;
    std::string bytes;
  };
  const Case cases[] = {
      {"archive.qzp", true, binary},  // every byte, NULs and CRs included
      {"empty.qzp", true, ""},        // an empty view, never a failure
      {"folder.qzp", false, ""},
      {"missing.qzp", false, ""},
  };
  LinuxFileMapper mapper;
  for (const Case& c : cases) {
    std::unique_ptr<MappedFile> view = mapper.MapReadOnly(temp.Join(c.name));
    ASSERT_EQ(view != nullptr, c.maps) << c.name;
    if (!view) continue;
    ASSERT_NE(view->Data(), nullptr) << c.name;
    EXPECT_EQ(ViewText(*view), c.bytes) << c.name;
  }
}

TEST(LinuxFileMappingTest, ViewOutlivesTheFileAndKeepsItsBytes) {
  TempFolder temp;
  const std::string path = temp.WriteFile("a.qzp", "first contents");
  std::unique_ptr<MappedFile> view = LinuxFileMapper().MapReadOnly(path);
  ASSERT_NE(view, nullptr);

  // A file replaced or removed on disk leaves the view as it was mapped.
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << "other";
  EXPECT_EQ(ViewText(*view), "first contents");
}

}  // namespace
