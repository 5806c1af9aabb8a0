#include "core/lua/opcodes.h"

namespace lua {

const OpInfo opcode_info[NUM_OPCODES] = {
    {"MOVE", MODE_ABC, false, true},      {"LOADK", MODE_ABX, false, true},
    {"LOADBOOL", MODE_ABC, false, true},  {"LOADNIL", MODE_ABC, false, true},
    {"GETUPVAL", MODE_ABC, false, true},  {"GETGLOBAL", MODE_ABX, false, true},
    {"GETTABLE", MODE_ABC, false, true},  {"SETGLOBAL", MODE_ABX, false, false},
    {"SETUPVAL", MODE_ABC, false, false}, {"SETTABLE", MODE_ABC, false, false},
    {"NEWTABLE", MODE_ABC, false, true},  {"SELF", MODE_ABC, false, true},
    {"ADD", MODE_ABC, false, true},       {"SUB", MODE_ABC, false, true},
    {"MUL", MODE_ABC, false, true},       {"DIV", MODE_ABC, false, true},
    {"BAND", MODE_ABC, false, true},      {"BOR", MODE_ABC, false, true},
    {"SHL", MODE_ABC, false, true},       {"SHR", MODE_ABC, false, true},
    {"POW", MODE_ABC, false, true},       {"UNM", MODE_ABC, false, true},
    {"NOT", MODE_ABC, false, true},       {"CONCAT", MODE_ABC, false, true},
    {"JMP", MODE_ASBX, false, false},     {"EQ", MODE_ABC, true, false},
    {"LT", MODE_ABC, true, false},        {"LE", MODE_ABC, true, false},
    {"TEST", MODE_ABC, true, true},       {"CALL", MODE_ABC, false, true},
    {"TAILCALL", MODE_ABC, false, true},  {"RETURN", MODE_ABC, false, false},
    {"FORLOOP", MODE_ASBX, false, false}, {"TFORLOOP", MODE_ABC, true, false},
    {"TFORPREP", MODE_ASBX, false, false}, {"SETLIST", MODE_ABX, false, false},
    {"SETLISTO", MODE_ABX, false, false}, {"CLOSE", MODE_ABC, false, false},
    {"CLOSURE", MODE_ABX, false, true},
};

int int_to_fb(unsigned int x) {
  int e = 0;
  while (x >= 8) {
    x = (x + 1) >> 1;
    e++;
  }
  return (e << 3) | static_cast<int>(x);
}

}  // namespace lua
