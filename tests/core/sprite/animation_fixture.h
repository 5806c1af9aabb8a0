// Animated-sprite tests: the application object on a manual clock (its task list runs the
// sprites' coroutines), a display back end that keeps texture surfaces, and animations of
// small frame strips written as memory files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/render/animated_texture.h"
#include "core/render/animated_texture_xml.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/render/render_services.h"
#include "core/render/renderer.h"
#include "core/render/texture_data.h"
#include "core/base/task_list.h"
#include "tests/core/render/animation_files.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/image_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace sprite_test {

using test_support::EncodeFlatPng;
using test_support::SizedSurfaceData;

class SurfaceBackEnd : public test_support::RecordingBackEnd {
 public:
  std::unique_ptr<TTextureData> CreateTextureData() override { return std::make_unique<SizedSurfaceData>(); }
};

class ManualClockRecord : public TPlatformRecord {
 public:
  uint32_t time = 10000;
  uint32_t Timer() override { return time; }
  void Sleep(int milliseconds) override { time += static_cast<uint32_t>(milliseconds); }
};

class AnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    previousFactory_ = SetDisplayBackEndFactory([] { return std::make_unique<SurfaceBackEnd>(); });
    work_.WriteFile("assets/readme.txt", "assets folder");
    auto record = std::make_unique<ManualClockRecord>();
    record_ = record.get();
    platform_ = std::make_unique<TPlatform>(std::move(record));
    RegisterRenderAssetLoaders();
    TRenderer::GetInstance();
  }
  void TearDown() override {
    platform_.reset();
    TRenderer::Destroy();
    SetDisplayBackEndFactory(previousFactory_);
  }

  // "anims/<name>.xml" with `frames` frames of 8 x 8 side by side; frame i has its
  // registration point at (i, 2 * i). An empty script gives the generated default.
  void AddAnimation(const std::string& name, int frames, const std::string& script) {
    TAnimationRecord record;
    record.name = name.c_str();
    record.imageName = (name + ".png").c_str();
    record.imageWidth = 8 * frames;
    record.imageHeight = 8;
    record.frames.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      TAnimationFrame& frame = record.frames[static_cast<size_t>(i)];
      frame.name = str::Format("f%d", i);
      frame.x = 8 * i;
      frame.w = 8;
      frame.h = 8;
      frame.regx = i;
      frame.regy = 2 * i;
    }
    record.script = script.c_str();
    record.MeasureFrames();
    std::string xml = WriteAnimationXml(record).c_str();
    if (script.empty()) {
      // No script element at all: the reader then generates its default script.
      const size_t start = xml.find("<script");
      const size_t close = xml.find('>', start);
      if (start != std::string::npos && close != std::string::npos) {
        const bool selfClosing = xml[close - 1] == '/';
        const size_t end = selfClosing ? close + 1 : xml.find("</script>", close) + 9;
        xml.erase(start, end - start);
      }
    }
    files_.Add("anims/" + name + ".xml", xml);
    files_.Add("anims/" + name + ".png", EncodeFlatPng(8 * frames, 8, 0xFFFFFFFFu));
  }

  // Moves the clock on and runs the platform task list, as the event pump's idle pass does.
  void Advance(uint32_t ms) {
    record_->time += ms;
    platform_->GetTaskList()->Run(kIdlePass);
  }
  // Advances `steps` times by `ms` and notes the frame after each step.
  std::vector<int> FramesEvery(TAnimatedSprite& sprite, uint32_t ms, int steps) {
    std::vector<int> frames;
    for (int i = 0; i < steps; ++i) {
      Advance(ms);
      frames.push_back(sprite.GetFrame());
    }
    return frames;
  }
  bool Logged(const std::string& fragment) const {
    for (const std::string& line : log_.Messages())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  test_support::LogCapture log_;
  test_support::MemoryFiles files_;
  TDisplayBackEndFactory previousFactory_;
  ManualClockRecord* record_ = nullptr;
  std::unique_ptr<TPlatform> platform_;
};

}  // namespace sprite_test
