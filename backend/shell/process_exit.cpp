#include "backend/shell/process_exit.h"

#include <cstdio>
#include <cstdlib>

void ExitProgram(int code) {
  std::fflush(nullptr);
  std::exit(code);
}
