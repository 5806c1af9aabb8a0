// A test-hook library for the runner's tests: asked with a command line that holds
// "--hook-me", it hands the runner another command line; any other command line it leaves
// alone. It answers no window.
#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) uintptr_t TestHook(const char** commandLine) {
  static const char kReplacement[] = "--multiple --cheat hooked options=fromhook=yes";
  if (commandLine && *commandLine && std::strstr(*commandLine, "--hook-me")) *commandLine = kReplacement;
  return 0;
}
