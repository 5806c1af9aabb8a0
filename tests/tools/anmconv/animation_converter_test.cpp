// The animation converter: both directions keep every frame, the older binary version
// drops only the alpha, broken input is refused; and the command line.

#include "tools/anmconv/animation_converter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/render/animated_texture_xml.h"
#include "core/render/anm_file.h"
#include "tests/core/render/animation_files.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

TAnimationRecord ParsedAnm(const std::string& bytes) {
  TAnimationRecord record;
  EXPECT_TRUE(ParseAnm(bytes.data(), bytes.size(), "out.anm", record));
  return record;
}

TEST(AnimationConverter, XmlToBinaryAndBackKeepsTheFrames) {
  const TAnimationRecord sample = test_support::SampleRecord();
  const std::string xml = WriteAnimationXml(sample).c_str();
  std::string anm, error;
  ASSERT_TRUE(ConvertAnimation("walk.xml", xml, "walk.anm", 2, anm, error)) << error;
  EXPECT_EQ(EncodeAnm(sample, 2, true), anm);

  std::string back;
  ASSERT_TRUE(ConvertAnimation("walk.anm", anm, "Walk.XML", 2, back, error)) << error;
  EXPECT_EQ(xml, back);

  std::string v1;
  ASSERT_TRUE(ConvertAnimation("walk.xml", xml, "walk.anm", 1, v1, error)) << error;
  const TAnimationRecord old = ParsedAnm(v1);
  ASSERT_EQ(3, old.FrameCount());
  EXPECT_EQ(1.0f, old.frames[1].alpha);
  EXPECT_EQ(2.0f, old.frames[1].xform[0]);
  EXPECT_STREQ(sample.script.c_str(), old.script.c_str());
}

TEST(AnimationConverter, RefusesIncompleteInput) {
  struct Case {
    const char* name;
    std::string input;
    int version;
  } const cases[] = {
      {"x.xml", "<sequence><img name=\"a.png\"/></sequence>", 2},
      {"x.xml", "", 2},
      {"x.anm", "ANIM", 2},
      {"x.xml", "<sequence><img/><framelist><frame/></framelist></sequence>", 3},
  };
  for (const Case& c : cases) {
    std::string output = "untouched", error;
    EXPECT_FALSE(ConvertAnimation(c.name, c.input, "out.anm", c.version, output, error)) << c.input;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ("untouched", output);
  }
}

int RunAnmconv(const std::string& arguments) {
  const std::string command = std::string(ANMCONV_PATH) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AnmconvCommand, ExitCodesTellUsageFailureAndSuccess) {
  test_support::TempFolder temp;
  const std::string xml = temp.WriteFile("walk.xml", WriteAnimationXml(test_support::SampleRecord()).c_str());
  const std::string anm = "'" + temp.Join("walk.anm") + "'";
  EXPECT_EQ(2, RunAnmconv(""));
  EXPECT_EQ(2, RunAnmconv("-1 '" + xml + "'"));
  EXPECT_EQ(1, RunAnmconv("'" + temp.Join("missing.xml") + "' " + anm));
  ASSERT_EQ(0, RunAnmconv("-1 '" + xml + "' " + anm));
  const std::string written = test_support::ReadWholeFile(temp.Join("walk.anm")).value_or("");
  EXPECT_EQ(EncodeAnm(test_support::SampleRecord(), 1, true), written);
}

}  // namespace
