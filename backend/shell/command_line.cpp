#include "backend/shell/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text after the first occurrence of the switch, or null when it is absent.
const char* AfterSwitch(const str& commandLine, const char* name) {
  const char* found = std::strstr(commandLine.c_str(), name);
  return found ? found + std::strlen(name) : nullptr;
}

str UpTo(const char* text, bool (*stop)(char)) {
  const char* end = text;
  while (*end != '\0' && !stop(*end)) ++end;
  return str(text, static_cast<int>(end - text));
}

bool IsBlank(char c) { return c == ' '; }
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool HasSwitch(const str& commandLine, const char* name) { return AfterSwitch(commandLine, name) != nullptr; }

uintptr_t HostWindowArgument(const str& commandLine) {
  const char* value = AfterSwitch(commandLine, switches::kHostWindow);
  if (!value) return 0;
  unsigned long long handle = 0;
  if (std::sscanf(value, "%llx", &handle) != 1) return 0;
  return static_cast<uintptr_t>(handle);
}

str CheatWord(const str& commandLine) {
  const char* found = std::strstr(commandLine.c_str(), switches::kCheat);
  if (!found) return str("");
  // The switch is followed by one blank, then the word; at the very end there is none.
  const char* word = found + std::strlen(switches::kCheat);
  if (*word == '\0') return str("");
  return UpTo(word + 1, IsBlank);
}

str WorkingFolderArgument(const str& commandLine) {
  const char* value = AfterSwitch(commandLine, switches::kWorkingFolder);
  if (!value) return str("");
  if (*value == '"') return UpTo(value + 1, [](char c) { return c == '"'; });
  return UpTo(value, IsBlank);
}

str HostProgramArgument(const str& commandLine) {
  const char* value = AfterSwitch(commandLine, switches::kHostProgram);
  return value ? UpTo(value, IsWhiteSpace) : str("");
}

std::vector<std::pair<str, str>> OptionPairs(const str& commandLine) {
  std::vector<std::pair<str, str>> pairs;
  const char* after = AfterSwitch(commandLine, switches::kOptions);
  if (!after) return pairs;
  std::string rest = after;
  while (!rest.empty()) {
    if (rest[0] == ' ') break;
    const size_t equals = rest.find('=');
    if (equals == std::string::npos) break;
    const std::string key = rest.substr(0, equals);
    const size_t valueStart = equals + 1;
    size_t valueEnd = rest.find('&', valueStart);
    if (valueEnd == std::string::npos) valueEnd = rest.find(' ', valueStart);
    const std::string value = rest.substr(valueStart, valueEnd == std::string::npos ? std::string::npos
                                                                                    : valueEnd - valueStart);
    pairs.emplace_back(str(key.c_str()), str(value.c_str()));
    rest = valueEnd == std::string::npos ? std::string() : rest.substr(valueEnd + 1);
  }
  return pairs;
}
