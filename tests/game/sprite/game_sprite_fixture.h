// Game-sprite tests: the animated-sprite home of the engine's tests (application object on
// a manual clock, surfaces kept in memory) with pictures and animations of chosen sizes
// and registration points written as memory files.
#pragma once

#include <string>

#include "core/render/animated_texture.h"
#include "core/render/animated_texture_xml.h"
#include "core/render/texture.h"
#include "core/script/script.h"
#include "core/sprite/animated_sprite.h"
#include "tests/core/sprite/animation_fixture.h"

namespace game_sprite_test {

class GameSpriteTest : public sprite_test::AnimationTest {
 protected:
  // "pics/<name>.png", width x height, one colour; answers the name to load it by.
  std::string AddPicture(const std::string& name, int width, int height) {
    const std::string path = "pics/" + name + ".png";
    files_.Add(path, sprite_test::EncodeFlatPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                0xFFFFFFFFu));
    return path;
  }
  // "<folder><name>.xml" with `frames` frames of width x height, each with its registration
  // point at (regx, regy) and the script text (by default one that defines "Idle");
  // answers the name.
  std::string AddSizedAnimation(const std::string& name, int frames, int width, int height, int regx = 0,
                                int regy = 0, const std::string& folder = "anims/",
                                const std::string& script = "function Idle() frames{1} end") {
    TAnimationRecord record;
    record.name = name.c_str();
    record.imageName = (name + ".png").c_str();
    record.imageWidth = width * frames;
    record.imageHeight = height;
    record.frames.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      TAnimationFrame& frame = record.frames[static_cast<size_t>(i)];
      frame.name = str::Format("f%d", i);
      frame.x = width * i;
      frame.w = width;
      frame.h = height;
      frame.regx = regx;
      frame.regy = regy;
    }
    record.script = script.c_str();
    record.MeasureFrames();
    files_.Add(folder + name + ".xml", WriteAnimationXml(record).c_str());
    files_.Add(folder + name + ".png", sprite_test::EncodeFlatPng(static_cast<uint32_t>(width * frames),
                                                                   static_cast<uint32_t>(height), 0xFFFFFFFFu));
    return folder + name + ".xml";
  }
  int LogLinesWith(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : log_.Messages())
      if (line.find(fragment) != std::string::npos) ++count;
    return count;
  }
};

}  // namespace game_sprite_test
