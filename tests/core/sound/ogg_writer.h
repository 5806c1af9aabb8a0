#pragma once
// Makes small Ogg Vorbis files in tests: a sine tone of an exact number of frames,
// encoded at test time, so no binary fixtures are stored.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_sounds {

// `frames` frames of a 440 Hz tone at half amplitude, in every channel.
inline std::string EncodeTone(int rate, int channels, long frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string bytes;
  ogg_page page;
  auto appendPage = [&bytes](const ogg_page& p) {
    bytes.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
    bytes.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
  };

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

  const long chunk = 1024;
  long written = 0;
  bool ended = false;
  bool allWritten = false;
  while (!ended) {
    const long count = std::min(chunk, frames - written);
    if (count > 0) {
      float** channelsOut = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        const float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(written + i) / rate);
        for (int c = 0; c < channels; ++c) channelsOut[c][i] = value;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      written += count;
    } else if (!allWritten) {
      vorbis_analysis_wrote(&dsp, 0);
      allWritten = true;
    } else {
      break;  // nothing left to encode
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

// A tone of `seconds` (rounded to whole frames).
inline std::string EncodeToneSeconds(int rate, int channels, double seconds) {
  return EncodeTone(rate, channels, std::lround(seconds * rate));
}

}  // namespace test_sounds
