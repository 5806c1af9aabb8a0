// Captures what the code under test writes to the failure log: while the object lives,
// the log goes to a private temporary folder with a fixed time stamp, and the messages
// can be read back without their stamps. Header-only, so that only tests that use it
// link the log.
#pragma once

#include <string>
#include <vector>

#include "core/base/log.h"
#include "tests/support/file_helpers.h"
#include "tests/support/headless_env.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class LogCapture {
 public:
  static constexpr const char* kStamp = "Thu Jan  1 00:00:00 2026";

  LogCapture() {
    TestOs().SetCtimeText(kStamp);
    SetLogFolder(folder_.Path().c_str());
  }
  ~LogCapture() {
    SetLogFolder(nullptr);
    TestOs().SetCtimeText("");
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The whole log file as written.
  std::string Text() const { return ReadWholeFile(folder_.Join("logfile.txt")).value_or(""); }

  // The messages in order, without stamps or final newlines; a message may hold newlines.
  std::vector<std::string> Messages() const {
    const std::string text = Text();
    const std::string prefix = std::string(kStamp) + ": ";
    std::vector<std::string> messages;
    size_t at = text.rfind(prefix, 0) == 0 ? prefix.size() : std::string::npos;
    while (at != std::string::npos) {
      size_t next = text.find("\n" + prefix, at);
      size_t end = next == std::string::npos ? text.size() : next + 1;
      std::string message = text.substr(at, end - at);
      if (!message.empty() && message.back() == '\n') message.pop_back();
      messages.push_back(message);
      at = next == std::string::npos ? std::string::npos : next + 1 + prefix.size();
    }
    return messages;
  }

  // True when some message contains the fragment.
  bool Contains(const std::string& fragment) const {
    for (const std::string& message : Messages())
      if (message.find(fragment) != std::string::npos) return true;
    return false;
  }

 private:
  TempFolder folder_;
};

}  // namespace test_support
