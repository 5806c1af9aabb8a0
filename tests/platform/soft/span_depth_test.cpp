// The general span's depth values: any interpolated depth, however broken, is stored within
// the buffer's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/soft/span_pipeline.h"

namespace {

using namespace platform;
using namespace platform::soft;

struct DepthCase {
  const char* name;
  float z;
  uint16_t stored;
};

class SpanDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(SpanDepth, IsClampedIntoTheBuffersRange) {
  constexpr int kWidth = 4;
  std::vector<uint32_t> target(kWidth, 0x00123456);
  std::vector<uint16_t> depth(kWidth, 0xFFFF);
  PixelPipeline p;
  p.target = reinterpret_cast<uint8_t*>(target.data());
  p.targetPitch = kWidth * 4;
  p.depth = reinterpret_cast<uint8_t*>(depth.data());
  p.depthPitch = kWidth * 2;
  p.depthLayout = PixelLayout::Depth16;
  p.depthTest = true;
  p.depthWrite = true;
  p.depthFunc = kCompareAlways;
  p.Prepare();
  SpanAttributes a;
  a.z = GetParam().z;
  std::fill(a.color, a.color + 4, 255.0f);

  GeneralSpan(p, SpanMode{}, 0, 1, 3, a);

  EXPECT_EQ(depth, (std::vector<uint16_t>{0xFFFF, GetParam().stored, GetParam().stored, 0xFFFF}));
  EXPECT_EQ(target[0], 0x00123456u);
  EXPECT_NE(target[1], 0x00123456u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpanDepth,
    ::testing::Values(DepthCase{"Half", 0.5f, 32768}, DepthCase{"BeyondFar", 2.0f, 65535},
                      DepthCase{"BeforeNear", -1.0f, 0},
                      DepthCase{"Infinite", std::numeric_limits<float>::infinity(), 65535},
                      DepthCase{"NegativeInfinite", -std::numeric_limits<float>::infinity(), 0},
                      DepthCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

}  // namespace
