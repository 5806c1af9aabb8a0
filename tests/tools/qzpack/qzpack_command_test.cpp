// The qzpack command line: usage errors, failures and a packed folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/io/archive_directory.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

int RunQzpack(const std::string& arguments) {
  std::string command = std::string(QZPACK_PATH) + " " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEST(QzpackCommand, ExitCodesTellUsageFailureAndSuccess) {
  test_support::TempFolder temp;
  temp.WriteFile("src/Scripts/main.lua", "print(1)");
  temp.WriteFile("src/a.txt", "a");
  EXPECT_EQ(RunQzpack(""), 2);
  EXPECT_EQ(RunQzpack(Quoted(temp.Join("src"))), 2);
  EXPECT_EQ(RunQzpack(Quoted(temp.Join("nothing")) + " " + Quoted(temp.Join("x.qzp"))), 1);
  ASSERT_EQ(RunQzpack(Quoted(temp.Join("src")) + " " + Quoted(temp.Join("game.qzp"))), 0);

  std::string bytes = test_support::ReadWholeFile(temp.Join("game.qzp")).value_or("");
  TArchiveDirectory dir = ParseArchiveDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                bytes.size());
  ASSERT_EQ(dir.entries.size(), 2u);
  EXPECT_FALSE(dir.IsDamaged());
  EXPECT_EQ(dir.entries[0].name, "Scripts/main.lua");
  EXPECT_EQ(bytes.substr(dir.entries[0].offset, dir.entries[0].length), "print(1)");
  EXPECT_EQ(dir.entries[1].name, "a.txt");
}

}  // namespace
