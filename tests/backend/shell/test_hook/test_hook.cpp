// A test-hook library for the runner's tests: asked with a command line that holds
// "--hook-me", it hands the runner another command line; any other command line it leaves
// alone. It answers the window named by "--hook-window=<hex>", else none.
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" __attribute__((visibility("default"))) uintptr_t TestHook(const char** commandLine) {
  static const char kReplacement[] = "--multiple --cheat hooked options=fromhook=yes";
  if (commandLine == nullptr || *commandLine == nullptr) return 0;
  unsigned long window = 0;
  if (const char* named = std::strstr(*commandLine, "--hook-window="))
    std::sscanf(named + std::strlen("--hook-window="), "%lx", &window);
  if (std::strstr(*commandLine, "--hook-me")) *commandLine = kReplacement;
  return static_cast<uintptr_t>(window);
}
