// lua-chunk <source> <chunk name> <symbol> <header> <output.cpp>
//
// Compiles the script file <source> under <chunk name> (the name its error messages show)
// and writes <output.cpp>: the compiled chunk as the byte array <symbol> with its size
// <symbol>Size, declared by <header>. A syntax error fails the build with the compiler's
// message.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"

namespace {

int AppendBytes(lua_State*, const void* bytes, size_t size, void* chunk) {
  static_cast<std::string*>(chunk)->append(static_cast<const char*>(bytes), size);
  return 0;
}

std::string CArray(const std::string& bytes) {
  std::string text;
  char hex[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned char>(bytes[i]));
    text += hex;
    text += (i % 16 == 15) ? "\n" : " ";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: lua-chunk <source> <chunk name> <symbol> <header> <output.cpp>\n");
    return 2;
  }
  const std::string sourceFile = argv[1], chunkName = argv[2], symbol = argv[3], header = argv[4], output = argv[5];
  std::ifstream in(sourceFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lua-chunk: cannot read %s\n", sourceFile.c_str());
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  const std::string text = source.str();

  lua_State* L = lua_open();
  if (!L) {
    std::fprintf(stderr, "lua-chunk: not enough memory\n");
    return 1;
  }
  // "@" makes messages name the chunk as a file: "particles.lua:12: ...".
  const std::string name = "@" + chunkName;
  std::string chunk;
  int status = luaL_loadbuffer(L, text.data(), text.size(), name.c_str());
  if (status != 0) {
    std::fprintf(stderr, "lua-chunk: %s\n", lua_tostring(L, -1));
  } else if (lua_dump(L, &AppendBytes, &chunk) != 1 || chunk.empty()) {
    std::fprintf(stderr, "lua-chunk: cannot dump %s\n", sourceFile.c_str());
    status = 1;
  }
  lua_close(L);
  if (status != 0) return 1;

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << "// Made by the build from " << chunkName << " (compiled); do not edit.\n"
      << "#include \"" << header << "\"\n\n"
      << "const unsigned char " << symbol << "[] = {\n" << CArray(chunk) << "};\n"
      << "const size_t " << symbol << "Size = sizeof(" << symbol << ");\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "lua-chunk: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
