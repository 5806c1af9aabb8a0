// string.pack and string.unpack, driven through their C++ interface.
#include "core/lua/string_pack.h"

#include <gtest/gtest.h>

#include "tests/core/lua/fake_arguments.h"

namespace {

using lua_test::Arg;
using lua_test::FakeArguments;
using lua_test::Nil;
using lua_test::RecordingSink;
using lua_test::Wide;

std::string pack(std::string_view format, std::vector<Arg> values) {
  FakeArguments args(std::move(values));
  std::string out;
  lua::pack_values(out, format, args, 1, 2);
  return out;
}

// "position | value | value ..." with the 1-based position unpack answers first.
std::string unpack(std::string_view data, std::string_view format, size_t position = 1) {
  RecordingSink sink;
  size_t end = lua::unpack_values(data, format, position - 1, sink, 2);
  std::string text = std::to_string(end + 1);
  for (const std::string& v : sink.values) text += " | " + v;
  return text;
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

TEST(StringPack, NumbersInBothByteOrders) {
  EXPECT_EQ(pack("b c B B", {200.0, -1.0, true, Nil{}}), bytes({200, 255, 1, 0}));
  EXPECT_EQ(pack("h >h", {-2.0, 258.0}), bytes({0xfe, 0xff, 1, 2}));
  EXPECT_EQ(pack("<I >i", {1.0, 1.0}), bytes({1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(pack("i", {-1.0}), bytes({255, 255, 255, 255}));
  EXPECT_EQ(pack("L", {4294967295.0}), bytes({255, 255, 255, 255}));
  EXPECT_EQ(pack(">f", {1.0}), bytes({0x3f, 0x80, 0, 0}));
  EXPECT_EQ(pack(">d", {1.0}), bytes({0x3f, 0xf0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pack("i3", {1.0, 2.0, 3.0}).size(), 12u);
  EXPECT_EQ(pack("b0", {7.0}), bytes({7}));  // a count of 0 is 1
}

TEST(StringPack, StringsWithTheirLengths) {
  EXPECT_EQ(pack("A", {std::string("abc")}), "abc");
  EXPECT_EQ(pack("z", {std::string("ab")}), bytes({'a', 'b', 0}));
  EXPECT_EQ(pack("p", {std::string("ab")}), bytes({2, 'a', 'b'}));
  EXPECT_EQ(pack(">P", {std::string("ab")}), bytes({0, 2, 'a', 'b'}));
  EXPECT_EQ(pack("a", {std::string("ab")}), bytes({2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(pack("A2", {std::string("x"), std::string("y")}), "xy");
}

TEST(StringPack, WideStrings) {
  Wide hi{'h', 0x263A};
  EXPECT_EQ(pack("wz", {hi}), bytes({'h', 0, 0x3A, 0x26, 0, 0}));
  EXPECT_EQ(pack("w z", {hi}), bytes({'h', 0, 0x3A, 0x26, 0, 0}));
  EXPECT_EQ(pack(">wp", {hi}), bytes({2, 0, 'h', 0x26, 0x3A}));
  EXPECT_EQ(pack("wA", {hi}), bytes({'h', 0, 0x3A, 0x26}));
  // The prefix applies to one string code only.
  EXPECT_EQ(pack("wA A", {hi, std::string("x")}), bytes({'h', 0, 0x3A, 0x26, 'x'}));
  EXPECT_THROW(pack("wz", {std::string("narrow")}), lua_test::ArgumentTypeError);
}

TEST(StringPack, RecordsArePaddedCountingTheWholeOutput) {
  EXPECT_EQ(pack("@8:32 i @", {1.0}), bytes({1, 0, 0, 0, 32, 32, 32, 32}));
  EXPECT_EQ(pack("@8:32 i @ @8:32 i @", {1.0, 2.0}),
            bytes({1, 0, 0, 0, 32, 32, 32, 32, 2, 0, 0, 0, 32, 32, 32, 32}));
  EXPECT_EQ(pack("@4 d @", {1.0}).size(), 8u);  // overfull: nothing added
  EXPECT_EQ(pack("@3 b @", {1.0}), bytes({1, 0, 0}));
  // A record far past the first 512 bytes pads by its own size.
  std::string big(600, 'x');
  EXPECT_EQ(pack("A @10:46 A @", {big, std::string("ab")}), big + "ab" + std::string(8, '.'));
}

TEST(StringPack, Errors) {
  try {
    pack("i q", {1.0, 2.0});
    FAIL() << "bad code accepted";
  } catch (const lua::LibraryError& e) {
    EXPECT_STREQ(e.what(), "bad code `q'");
    EXPECT_EQ(e.argument(), 1);
  }
  EXPECT_THROW(pack("p", {std::string(256, 'x')}), lua::LibraryError);
  EXPECT_EQ(pack("p", {std::string(255, 'x')}).size(), 256u);
  EXPECT_THROW(pack("i", {}), lua_test::ArgumentTypeError);
  EXPECT_THROW(pack("B", {}), lua_test::ArgumentTypeError);  // a missing value is an error
}

TEST(StringUnpack, ReadsBackWhatPackWrote) {
  std::string data = pack("b c h H i I f d B", {200.0, -3.0, -2.0, 65535.0, -5.0, 4294967295.0,
                                                 0.5, 0.1, true});
  EXPECT_EQ(unpack(data, "b c h H i I f d B"),
            "28 | n:200 | n:-3 | n:-2 | n:65535 | n:-5 | n:4294967295 | n:0.5 | n:0.1 | b:true");
  EXPECT_EQ(unpack(pack(">i >H", {7.0, 9.0}), ">i H"), "7 | n:7 | n:9");
}

TEST(StringUnpack, Strings) {
  EXPECT_EQ(unpack("abcdef", "A3 A2"), "6 | s:abc | s:de");
  EXPECT_EQ(unpack(bytes({'a', 0, 'b', 'c', 0}), "z z"), "6 | s:a | s:bc");
  EXPECT_EQ(unpack(bytes({2, 'h', 'i', 1, 'x'}), "p2"), "6 | s:hi | s:x");
  EXPECT_EQ(unpack(bytes({0, 2, 'h', 'i'}), ">P"), "5 | s:hi");
  EXPECT_EQ(unpack(bytes({2, 0, 0, 0, 'h', 'i'}), "a"), "7 | s:hi");
  EXPECT_EQ(unpack(pack("wz", {Wide{'h', 0x263A}}), "wz"), "7 | w:104,9786");
  EXPECT_EQ(unpack(pack(">wP", {Wide{1, 2}}), ">wP"), "7 | w:1,2");
  EXPECT_EQ(unpack(bytes({'a', 0, 'b', 0}), "wA2"), "5 | w:97,98");
}

TEST(StringUnpack, StopsEarlyWhenTheDataRunsOut) {
  EXPECT_EQ(unpack("abc", "i"), "1");
  EXPECT_EQ(unpack(bytes({1, 0, 0, 0, 9}), "i i"), "5 | n:1");
  EXPECT_EQ(unpack("ab", "z"), "1");                   // no terminator
  EXPECT_EQ(unpack(bytes({5, 'a'}), "p"), "1");        // shorter than its length
  EXPECT_EQ(unpack(bytes({1}), ">P"), "1");            // not even the length
  EXPECT_EQ(unpack("abc", "A4"), "1");
  EXPECT_EQ(unpack(bytes({'a', 0, 'b'}), "wz"), "1");  // half a unit is not a terminator
  EXPECT_EQ(unpack("abc", "b", 10), "10");             // starting past the end
  EXPECT_EQ(unpack("abc", "b b", 3), "4 | n:99");
}

TEST(StringUnpack, RecordsAreNotKnown) {
  RecordingSink sink;
  try {
    lua::unpack_values("abc", "b@", 0, sink, 2);
    FAIL() << "@ accepted";
  } catch (const lua::LibraryError& e) {
    EXPECT_STREQ(e.what(), "bad code `@'");
    EXPECT_EQ(e.argument(), 2);
  }
}

}  // namespace
