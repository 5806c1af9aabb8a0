#include <gtest/gtest.h>

#include <string>

#include "core/script/script.h"
#include "tests/core/script/script_test_env.h"

namespace {

std::string Global(TScript& script, const char* name) {
  return script_test::GlobalText(script.GetState(), name);
}

TEST(DumpTableTest, ListsNestedTablesAndStopsOnCycles) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("function DebugOut(text) dumped = text end"), 0);
  ASSERT_EQ(script.DoLuaString("DumpTable({ a = { b = 1 } })"), 0);
  EXPECT_EQ(Global(script, "dumped"), "Dump Table: \n  a -> {\n    b -> 1\n  }\n");

  ASSERT_EQ(script.DoLuaString("loop = {}; loop.self = loop; DumpTable(loop)"), 0);
  EXPECT_EQ(Global(script, "dumped"),
            "Dump Table: \n"
            "  self -> {\n"
            "    self -> {\n"
            "      self -> {\n"
            "        self -> {\n"
            "          self -> {\n"
            "            ...\n"
            "          }\n"
            "        }\n"
            "      }\n"
            "    }\n"
            "  }\n");
}

}  // namespace
