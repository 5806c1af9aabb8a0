// Fixtures for the animation tests: memory files that live as long as the object, and a
// small record to write out in either animation form.
#pragma once

#include <list>
#include <string>
#include <utility>

#include "core/render/animated_texture_record.h"
#include "core/io/file_names.h"

namespace test_support {

// Registers memory files under logical names and removes them on destruction.
class MemoryFiles {
 public:
  MemoryFiles() = default;
  ~MemoryFiles() {
    for (const auto& [name, bytes] : files_) RegisterMemoryFile(str(name.c_str()), nullptr, 0);
  }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  void Add(const std::string& name, std::string bytes) {
    files_.emplace_back(name, std::move(bytes));
    const std::string& kept = files_.back().second;
    // An empty file still needs an address.
    RegisterMemoryFile(str(name.c_str()), kept.empty() ? static_cast<const void*>(&kEmpty) : kept.data(),
                       static_cast<uint32_t>(kept.size()));
  }

 private:
  static inline const char kEmpty = 0;
  std::list<std::pair<std::string, std::string>> files_;  // a list: the blocks never move
};

// Three frames of a 64 x 32 sheet: the second with a transform and half alpha, the third
// with two anchors; a script of two lines.
inline TAnimationRecord SampleRecord() {
  TAnimationRecord record;
  record.name = "walk";
  record.source = "walk.psd";
  record.imageName = "walk.png";
  record.maskName = "walk_mask.png";
  record.imageRegX = 3;
  record.imageRegY = 4;
  record.imageWidth = 64;
  record.imageHeight = 32;
  record.frames.resize(3);
  record.frames[0].name = "a";
  record.frames[0].x = 0;
  record.frames[0].y = 0;
  record.frames[0].w = 16;
  record.frames[0].h = 32;
  record.frames[0].regx = 8;
  record.frames[0].regy = 30;
  record.frames[1].name = "b";
  record.frames[1].x = 16;
  record.frames[1].w = 20;
  record.frames[1].h = 30;
  record.frames[1].regx = 10;
  record.frames[1].regy = 29;
  record.frames[1].alpha = 0.5f;
  const float xform[6] = {2.0f, 0.0f, 0.0f, -1.0f, 5.0f, 6.0f};
  std::copy(xform, xform + 6, record.frames[1].xform);
  record.frames[2].name = "c";
  record.frames[2].x = 36;
  record.frames[2].w = 28;
  record.frames[2].h = 31;
  record.frames[2].anchors = {{"hand", 20, 12}, {"foot", -1, 30}};
  record.script = "function DoAnim()\n    frames{1,2,3,2};\nend\n";
  record.MeasureFrames();
  return record;
}

}  // namespace test_support
