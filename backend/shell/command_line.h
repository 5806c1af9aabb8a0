#pragma once
// The engine's command-line switches. A switch is found by a case-sensitive search anywhere
// in the command line (no tokenising: "--multiple" counts even inside another word), and
// its value starts right after the switch text.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/str.h"

namespace switches {
constexpr const char* kHostWindow = "-wnd=";
constexpr const char* kMultiple = "--multiple";
constexpr const char* kCheat = "--cheat";
constexpr const char* kMsn = "-msn";
constexpr const char* kZylom = "-zylom";
constexpr const char* kAxTest = "--axtest";
constexpr const char* kWorkingFolder = "-wd=";
constexpr const char* kOptions = "options=";
constexpr const char* kHosted = "-pq=";
constexpr const char* kHostProgram = "-host=";
}  // namespace switches

bool HasSwitch(const str& commandLine, const char* name);

// The host window handle after "-wnd=", read as hexadecimal; 0 when absent or unreadable. A
// host that is a program of its own gives the number of the channel it handed over instead.
uintptr_t HostWindowArgument(const str& commandLine);

// The word of "--cheat <word>": from the eighth character after the switch's start to the
// next blank. Empty when the switch ends the command line.
str CheatWord(const str& commandLine);

// The folder of "-wd=": a double-quoted text without its quotes (up to the closing quote,
// or the end when there is none), or the text up to the first blank. Empty when absent.
str WorkingFolderArgument(const str& commandLine);

// The program of "-host=", up to the first white space. Empty when absent.
str HostProgramArgument(const str& commandLine);

// The key=value pairs after "options=", joined by "&". A value ends at "&", else at the
// first blank or the end; parsing stops at a blank that begins the rest, or at a rest
// without "=".
std::vector<std::pair<str, str>> OptionPairs(const str& commandLine);
