#pragma once
// Points the failure log at a temporary folder for the life of the object, and reads back
// the messages written so far (without their time stamps).

#include <string>
#include <vector>

#include "core/base/log.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class LogCapture {
 public:
  LogCapture() { SetLogFolder(folder_.Path().c_str()); }
  ~LogCapture() { SetLogFolder(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    const auto text = ReadWholeFile(folder_.Join("logfile.txt"));
    if (!text) return messages;
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      const std::string line = text->substr(start, end - start);
      // Each line is "<24-character time>: <message>".
      messages.push_back(line.size() >= 26 ? line.substr(26) : line);
      start = end + 1;
    }
    return messages;
  }

  bool Contains(const std::string& fragment) const {
    for (const std::string& message : Messages()) {
      if (message.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

 private:
  TempFolder folder_;
};

}  // namespace test_support
