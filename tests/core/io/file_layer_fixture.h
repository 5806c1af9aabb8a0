// A clean file layer for each test: empty name map and exclusion set, the three folders
// in a temporary tree, no settings, the real read-only file mapper, and a log to read back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "tests/support/temp_folder.h"

class FileLayerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The settings the file layer sees (absent unless set here).
  void SetSetting(const std::string& key, const std::string& value) { settings_[key] = value; }

  // The log's text so far, and its lines.
  std::string LogText() const;
  std::vector<std::string> LogLines() const;

  // The whole content of a logical file read in the given mode; false when it cannot be
  // opened.
  bool ReadLogical(const char* name, int mode, std::string& out) const;

  test_support::TempFolder temp_;
  std::string user_, common_, desktop_;  // the folders behind "user:", "common:", "desktop:"

 private:
  std::map<std::string, std::string> settings_;
};

// The bytes of an archive with these (name, data) entries, in order.
std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& files);
