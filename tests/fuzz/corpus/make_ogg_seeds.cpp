// Writes the seed files of fuzz_ogg_sound: two tiny Ogg Vorbis tones.
//   g++ -std=c++20 -I. tests/fuzz/corpus/make_ogg_seeds.cpp -lvorbisenc -lvorbis -logg -o /tmp/make_ogg_seeds
//   /tmp/make_ogg_seeds tests/fuzz/corpus/ogg_sound
#include <fstream>
#include <string>

#include "tests/core/sound/ogg_writer.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::ofstream(folder + "/mono_8000.ogg", std::ios::binary) << test_sounds::EncodeTone(8000, 1, 400);
  std::ofstream(folder + "/stereo_11025.ogg", std::ios::binary) << test_sounds::EncodeTone(11025, 2, 1500);
  return 0;
}
