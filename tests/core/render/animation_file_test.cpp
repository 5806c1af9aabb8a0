// The two animation file forms: the XML reader with its inheritance rules and messages,
// the binary reader against damaged and truncated files, and the default script.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/render/animated_texture_record.h"
#include "core/render/animated_texture_xml.h"
#include "core/render/anm_file.h"
#include "tests/core/render/animation_files.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::LogCapture;
using test_support::MemoryFiles;
using test_support::SampleRecord;
using Lines = std::vector<std::string>;

void ExpectSameFileContent(const TAnimationRecord& expected, const TAnimationRecord& actual) {
  EXPECT_STREQ(expected.name.c_str(), actual.name.c_str());
  EXPECT_STREQ(expected.source.c_str(), actual.source.c_str());
  EXPECT_STREQ(expected.imageName.c_str(), actual.imageName.c_str());
  EXPECT_STREQ(expected.maskName.c_str(), actual.maskName.c_str());
  EXPECT_STREQ(expected.script.c_str(), actual.script.c_str());
  EXPECT_EQ(expected.imageRegX, actual.imageRegX);
  EXPECT_EQ(expected.imageRegY, actual.imageRegY);
  EXPECT_EQ(expected.imageWidth, actual.imageWidth);
  EXPECT_EQ(expected.imageHeight, actual.imageHeight);
  EXPECT_EQ(expected.widestFrame, actual.widestFrame);
  EXPECT_EQ(expected.tallestFrame, actual.tallestFrame);
  ASSERT_EQ(expected.FrameCount(), actual.FrameCount());
  for (int i = 0; i < expected.FrameCount(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const TAnimationFrame& e = expected.frames[i];
    const TAnimationFrame& a = actual.frames[i];
    EXPECT_STREQ(e.name.c_str(), a.name.c_str());
    EXPECT_EQ(std::vector<int>({e.x, e.y, e.w, e.h, e.regx, e.regy}),
              std::vector<int>({a.x, a.y, a.w, a.h, a.regx, a.regy}));
    EXPECT_EQ(std::vector<float>(e.xform, e.xform + 6), std::vector<float>(a.xform, a.xform + 6));
    EXPECT_EQ(e.alpha, a.alpha);
    ASSERT_EQ(e.anchors.size(), a.anchors.size());
    for (size_t j = 0; j < e.anchors.size(); ++j) {
      EXPECT_STREQ(e.anchors[j].name.c_str(), a.anchors[j].name.c_str());
      EXPECT_EQ(e.anchors[j].x, a.anchors[j].x);
      EXPECT_EQ(e.anchors[j].y, a.anchors[j].y);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Default script

TEST(DefaultAnimationScript, ListsEveryFrameInTurn) {
  struct Case {
    int frames;
    const char* script;
  } const cases[] = {
      {0, "function DoAnim()\n    delay(60);\nend\n"},
      {-3, "function DoAnim()\n    delay(60);\nend\n"},
      {1, "function DoAnim()\n    delay(60);\n    frames{1};\nend\n"},
      {3, "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n"},
      {12, "function DoAnim()\n    delay(60);\n    frames{1,2,3,4,5,6,7,8,9,10,11,12};\nend\n"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.script, GenerateDefaultScript(c.frames).c_str()) << c.frames;
}

TEST(AnimationFolder, EndsAtTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* folder;
  } const cases[] = {
      {"anims/walk", "anims/"},   {"a\\b/c\\walk.xml", "a\\b/c\\"}, {"a/b\\walk", "a/b\\"},
      {"walk", ""},               {"", ""},                         {"anims/", "anims/"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.folder, FolderOfPath(c.path).c_str()) << c.path;
}

// ---------------------------------------------------------------------------------------
// XML form

class AnimationXmlTest : public testing::Test {
 protected:
  // Reads `document` as "anims/x.xml" into a record whose path is "anims/x".
  bool Read(const std::string& document, TAnimationRecord& record) {
    files_.Add("anims/x.xml", document);
    record.path = "anims/x";
    return ReadAnimationXml("anims/x.xml", record);
  }

  MemoryFiles files_;
  LogCapture log_;
};

TEST_F(AnimationXmlTest, EachMissingPartIsLoggedAndFailsTheRead) {
  const char* kImg = "<img w=\"1\" h=\"1\" name=\"s.png\"/>";
  const char* kFrames = "<framelist><frame x=\"0\" y=\"0\" w=\"4\" h=\"5\"/></framelist>";
  struct Case {
    const char* name;
    std::string document;
    bool result;
    Lines log;
    int frames;
  } const cases[] = {
      {"complete", std::string("<sequence>") + kImg + kFrames + "</sequence>", true, {}, 1},
      {"empty file", "", false, {"Animation anims/x does not contain a sequence node"}, 0},
      {"other root", "<animation><img/></animation>", false, {"Animation anims/x does not contain a sequence node"}, 0},
      {"no img", std::string("<sequence>") + kFrames + "</sequence>", false,
       {"Animation anims/x does not contain an img node"}, 1},
      {"no framelist", std::string("<sequence>") + kImg + "</sequence>", false,
       {"Animation anims/x does not contain a framelist node"}, 0},
      {"empty framelist", std::string("<sequence>") + kImg + "<framelist><note/></framelist></sequence>", false,
       {"Animation anims/x does not contain any frames!"}, 0},
      {"nothing inside", "<sequence/>", false,
       {"Animation anims/x does not contain an img node", "Animation anims/x does not contain a framelist node"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    MemoryFiles files;
    files.Add("anims/x.xml", c.document);
    TAnimationRecord record;
    record.path = "anims/x";
    EXPECT_EQ(c.result, ReadAnimationXml("anims/x.xml", record));
    EXPECT_EQ(c.log, log.Messages());
    EXPECT_EQ(c.frames, record.FrameCount());
  }
}

TEST_F(AnimationXmlTest, FramesInheritRegistrationAndTransformFromTheFrameBefore) {
  TAnimationRecord record;
  ASSERT_TRUE(Read(R"(<sequence name="walk" source="walk.psd">
      <img regx="3" regy="4" w="64" h="32" name="walk.png" mask="walk_mask.png"/>
      <framelist>
        <frame name="first" x="1" y="2" w="10" h="20"/>
        <frame name="second" x="11" y="2" w="12" h="22" regx="5" regy="6" xform="2 0 0 3 7 8" alpha="0.25"/>
        <other x="99"/>
        <frame name="third" x="23" y="2" w="30" h="4" alpha="">
          <anchor name="hand" x="7" y="-2"/>
          <ignored/>
          <anchor name="foot" x="1"/>
        </frame>
        <frame name="fourth" regx="9" xform="0 1 -1 0 0 0"/>
      </framelist>
    </sequence>)",
                   record));
  EXPECT_TRUE(log_.Messages().empty());
  EXPECT_STREQ("walk", record.name.c_str());
  EXPECT_STREQ("walk.psd", record.source.c_str());
  EXPECT_STREQ("walk.png", record.imageName.c_str());
  EXPECT_STREQ("walk_mask.png", record.maskName.c_str());
  EXPECT_EQ((std::vector<int>{3, 4, 64, 32}),
            (std::vector<int>{record.imageRegX, record.imageRegY, record.imageWidth, record.imageHeight}));
  ASSERT_EQ(4, record.FrameCount());
  EXPECT_EQ(30, record.widestFrame);
  EXPECT_EQ(22, record.tallestFrame);

  struct Expected {
    const char* name;
    int regx, regy;
    bool hasTransform;
    std::vector<float> xform;
    float alpha;
    size_t anchors;
  } const expected[] = {
      {"first", 0, 0, false, {}, 1.0f, 0},
      {"second", 5, 6, true, {2, 0, 0, 3, 7, 8}, 0.25f, 0},
      {"third", 5, 6, true, {2, 0, 0, 3, 7, 8}, 1.0f, 2},
      {"fourth", 9, 0, true, {0, 1, -1, 0, 0, 0}, 1.0f, 0},  // regy read as 0 once regx is given
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    const TAnimationFrame& frame = record.frames[i];
    EXPECT_STREQ(expected[i].name, frame.name.c_str());
    EXPECT_EQ(expected[i].regx, frame.regx);
    EXPECT_EQ(expected[i].regy, frame.regy);
    EXPECT_EQ(expected[i].hasTransform, frame.HasTransform());
    if (expected[i].hasTransform) {
      EXPECT_EQ(expected[i].xform, std::vector<float>(frame.xform, frame.xform + 6));
    }
    EXPECT_EQ(expected[i].alpha, frame.alpha);
    EXPECT_EQ(expected[i].anchors, frame.anchors.size());
  }
  EXPECT_STREQ("hand", record.frames[2].anchors[0].name.c_str());
  EXPECT_EQ(7, record.frames[2].anchors[0].x);
  EXPECT_EQ(-2, record.frames[2].anchors[0].y);
  EXPECT_EQ(0, record.frames[2].anchors[1].y);
  // The frame rectangle of a frame without attributes is empty.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), (std::vector<int>{record.frames[3].x, record.frames[3].y,
                                                              record.frames[3].w, record.frames[3].h}));
  EXPECT_STREQ(GenerateDefaultScript(4).c_str(), record.script.c_str());
}

TEST_F(AnimationXmlTest, ImageRegistrationIsReadOnlyWithRegx) {
  TAnimationRecord record;
  record.imageRegX = 11;
  record.imageRegY = 12;
  ASSERT_TRUE(Read("<sequence><img regy=\"5\" name=\"s.png\"/><framelist><frame/></framelist></sequence>", record));
  EXPECT_EQ(11, record.imageRegX);
  EXPECT_EQ(12, record.imageRegY);
  EXPECT_STREQ("", record.maskName.c_str());
}

TEST_F(AnimationXmlTest, ScriptComesFromItsAttributeElseItsText) {
  struct Case {
    const char* name;
    const char* script;  // the script element, or "" for none
    const char* expected;
  } const cases[] = {
      {"attribute", "<script luascript=\"function DoAnim()&#10;frames{1};&#10;end\"/>",
       "function DoAnim()\nframes{1};\nend"},
      {"text", "<script>frames{1}</script>", "frames{1}"},
      {"attribute wins over text", "<script luascript=\"a()\">b()</script>", "a()"},
      {"empty attribute gives the text", "<script luascript=\"\">b()</script>", "b()"},
      {"empty element", "<script/>", ""},
      {"no element", "", "function DoAnim()\n    delay(60);\n    frames{1,2};\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    files.Add("s.xml", std::string("<sequence><img/><framelist><frame/><frame/></framelist>") + c.script +
                           "</sequence>");
    TAnimationRecord record;
    EXPECT_TRUE(ReadAnimationXml("s.xml", record));
    EXPECT_STREQ(c.expected, record.script.c_str());
  }
}

TEST_F(AnimationXmlTest, PackedDocumentsAreRead) {
  const std::string text = "<sequence><img name=\"p.png\"/><framelist><frame w=\"3\" h=\"4\"/></framelist></sequence>";
  uLongf packedLength = compressBound(text.size());
  std::string packed(packedLength, '\0');
  ASSERT_EQ(Z_OK, compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
                           reinterpret_cast<const Bytef*>(text.data()), text.size()));
  packed.resize(packedLength);
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  TAnimationRecord record;
  ASSERT_TRUE(Read("ZXML" + le32(uint32_t(packed.size())) + le32(uint32_t(text.size())) + packed, record));
  EXPECT_STREQ("p.png", record.imageName.c_str());
  EXPECT_EQ(3, record.widestFrame);
}

TEST_F(AnimationXmlTest, WrittenDocumentReadsBackTheSameRecord) {
  const TAnimationRecord sample = SampleRecord();
  TAnimationRecord record;
  ASSERT_TRUE(Read(WriteAnimationXml(sample).c_str(), record));
  ExpectSameFileContent(sample, record);
  EXPECT_FALSE(record.frames[0].HasTransform());
}

TEST(FrameTransformText, ReadsUpToSixNumbersAfterSpaces) {
  struct Case {
    const char* text;
    std::vector<float> values;
  } const cases[] = {
      {"1 2 3 4 5 6", {1, 2, 3, 4, 5, 6}},
      {"0.5 -1 1e1 4 5.25 -6", {0.5f, -1, 10, 4, 5.25f, -6}},
      {"1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6}},
      {"2", {2, 0, 0, 1, 0, 0}},                // the rest from the identity
      {"2 3", {2, 3, 0, 1, 0, 0}},
      {"x 3", {0, 3, 0, 1, 0, 0}},              // what atof makes of a word
      {" 4 5", {4, 5, 0, 1, 0, 0}},             // atof skips the leading space
      {"1  2", {1, 2, 0, 1, 0, 0}},             // and the second of two
  };
  for (const Case& c : cases) {
    float values[6];
    ParseFrameTransform(c.text, values);
    EXPECT_EQ(c.values, std::vector<float>(values, values + 6)) << c.text;
  }
}

// ---------------------------------------------------------------------------------------
// Binary form

std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(AnmFile, BothVersionsReadBackWhatWasWritten) {
  const TAnimationRecord sample = SampleRecord();
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    const std::string bytes = EncodeAnm(sample, version, true);
    TAnimationRecord record;
    ASSERT_TRUE(ParseAnm(bytes.data(), bytes.size(), "x.anm", record));
    TAnimationRecord expected = sample;
    // Version 1 has no alpha per frame.
    if (version == 1) expected.frames[1].alpha = 1.0f;
    ExpectSameFileContent(expected, record);
  }
}

TEST(AnmFile, VersionOneSkipsFourFloatsAfterThePictureSize) {
  const std::string v1 = EncodeAnm(SampleRecord(), 1, false);
  const std::string v2 = EncodeAnm(SampleRecord(), 2, false);
  // 16 bytes more in the picture block, 4 fewer in each of the three frames.
  EXPECT_EQ(v2.size() + 16 - 3 * 4, v1.size());
  const size_t imgn = v1.find("IMGN");
  ASSERT_NE(std::string::npos, imgn);
  std::string poisoned = v1;
  // Whatever the skipped floats hold does not matter.
  for (size_t i = imgn + 4 + 16; i < imgn + 4 + 32; ++i) poisoned[i] = char(0xFF);
  TAnimationRecord record;
  EXPECT_TRUE(ParseAnm(poisoned.data(), poisoned.size(), "v1.anm", record));
  EXPECT_STREQ("walk.png", record.imageName.c_str());
}

TEST(AnmFile, WithoutScriptBlockTheDefaultScriptIsUsed) {
  TAnimationRecord sample = SampleRecord();
  struct Case {
    const char* name;
    std::string tail;
    const char* script;
  } const cases[] = {
      {"ends after the frames", "", "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n"},
      {"other bytes follow", "JUNKJUNK", "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n"},
      {"part of a tag", "SCR", "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n"},
      {"empty script", "SCRP" + Le32(0), ""},
      {"negative length", "SCRP" + Le32(uint32_t(-4)), ""},
      {"script", "SCRP" + Le32(3) + "f()", "f()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = EncodeAnm(sample, 2, false) + c.tail;
    TAnimationRecord record;
    ASSERT_TRUE(ParseAnm(bytes.data(), bytes.size(), "x.anm", record));
    EXPECT_STREQ(c.script, record.script.c_str());
  }
}

TEST(AnmFile, EveryTruncationFailsWithOneLogLineAndLeavesTheRecord) {
  const TAnimationRecord sample = SampleRecord();
  const std::string withoutScript = EncodeAnm(sample, 2, false);
  const std::string bytes = EncodeAnm(sample, 2, true);
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    LogCapture log;
    TAnimationRecord record;
    record.path = "kept/x";
    record.name = "before";
    const bool read = ParseAnm(bytes.data(), length, "cut.anm", record);
    // Cut anywhere in "SCRP" the file simply has no script; cut later, the script is damaged.
    const bool complete = length >= withoutScript.size() && length < withoutScript.size() + 4;
    EXPECT_EQ(complete, read);
    EXPECT_STREQ("kept/x", record.path.c_str());
    if (complete) {
      EXPECT_TRUE(log.Messages().empty());
      EXPECT_EQ(3, record.FrameCount());
    } else {
      ASSERT_EQ(1u, log.Messages().size());
      EXPECT_EQ(0u, log.Messages()[0].rfind("Animation cut.anm is damaged: ", 0)) << log.Messages()[0];
      EXPECT_STREQ("before", record.name.c_str());
      EXPECT_EQ(0, record.FrameCount());
    }
  }
}

TEST(AnmFile, DamagedTagsAndAbsurdCountsFailSafely) {
  const std::string good = EncodeAnm(SampleRecord(), 2, true);
  const size_t frms = good.find("FRMS");
  const size_t firstAnchorCount = good.find(Le32(2) + Le32(20));  // the third frame's two anchors
  ASSERT_NE(std::string::npos, firstAnchorCount);
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } const cases[] = {
      {"not an animation", patched(0, "ANIX"), "Animation bad.anm is damaged: it does not begin with ANIM"},
      {"picture tag", patched(good.find("IMGN"), "imgn"),
       "Animation bad.anm is damaged: the picture block (IMGN) is missing"},
      {"frame tag", patched(frms, "FRMZ"), "Animation bad.anm is damaged: the frame block (FRMS) is missing"},
      {"huge frame count", patched(frms + 4, Le32(0x7FFFFFFF)),
       "Animation bad.anm is damaged: the frame count is larger than the file"},
      // The fourth frame is read from the script block, wherever that leads.
      {"frame count one too many", patched(frms + 4, Le32(4)), nullptr},
      {"huge anchor count", patched(firstAnchorCount, Le32(0x40000000)),
       "Animation bad.anm is damaged: an anchor count is larger than the file"},
      {"huge name length", patched(12, Le32(0x7FFFFFF0)),
       "Animation bad.anm is damaged: a text runs past the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TAnimationRecord record;
    EXPECT_FALSE(ParseAnm(c.bytes.data(), c.bytes.size(), "bad.anm", record));
    ASSERT_EQ(1u, log.Messages().size());
    if (c.message) {
      EXPECT_EQ(c.message, log.Messages()[0]);
    } else {
      EXPECT_EQ(0u, log.Messages()[0].rfind("Animation bad.anm is damaged: ", 0)) << log.Messages()[0];
    }
    EXPECT_EQ(0, record.FrameCount());
  }
}

TEST(AnmFile, NegativeCountsMeanNone) {
  TAnimationRecord sample = SampleRecord();
  sample.frames.clear();
  std::string bytes = EncodeAnm(sample, 2, false);
  bytes.replace(bytes.find("FRMS") + 4, 4, Le32(uint32_t(-7)));
  TAnimationRecord record;
  ASSERT_TRUE(ParseAnm(bytes.data(), bytes.size(), "none.anm", record));
  EXPECT_EQ(0, record.FrameCount());
  EXPECT_EQ(0, record.widestFrame);
  EXPECT_STREQ("function DoAnim()\n    delay(60);\nend\n", record.script.c_str());
}

TEST(AnmFile, ReadByLogicalName) {
  MemoryFiles files;
  files.Add("anims/walk.anm", EncodeAnm(SampleRecord(), 2, true));
  TAnimationRecord record;
  ASSERT_TRUE(ReadAnmFile("anims/walk.anm", record));
  ExpectSameFileContent(SampleRecord(), record);

  LogCapture log;
  EXPECT_FALSE(ReadAnmFile("anims/missing.anm", record));
  EXPECT_EQ(Lines{"Animation anims/missing.anm could not be opened"}, log.Messages());
}

}  // namespace
