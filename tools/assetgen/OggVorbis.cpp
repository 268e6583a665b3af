#include "tools/assetgen/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

namespace assetgen {
namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbis's and libogg's state, each released however encoding ends.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool dspReady = false;
  bool streamReady = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (streamReady)
      ogg_stream_clear(&stream);
    if (dspReady) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// Takes every finished packet out of the encoder into the stream, and every full page into `out`.
void Drain(Encoder& encoder, std::vector<std::uint8_t>& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
    vorbis_analysis(&encoder.block, nullptr);
    vorbis_bitrate_addblock(&encoder.block);
    while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
      ogg_stream_packetin(&encoder.stream, &packet);
      while (ogg_stream_pageout(&encoder.stream, &page) != 0)
        Append(out, page);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(std::span<const double> samples, int sampleRate,
                                          float quality) {
  Encoder encoder;
  if (vorbis_encode_init_vbr(&encoder.info, 1, sampleRate, quality) != 0)
    return {};
  if (vorbis_analysis_init(&encoder.dsp, &encoder.info) != 0)
    return {};
  vorbis_block_init(&encoder.dsp, &encoder.block);
  encoder.dspReady = true;
  constexpr int SERIAL_NUMBER = 1;
  if (ogg_stream_init(&encoder.stream, SERIAL_NUMBER) != 0)
    return {};
  encoder.streamReady = true;

  std::vector<std::uint8_t> out;
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&encoder.stream, &identification);
  ogg_stream_packetin(&encoder.stream, &comments);
  ogg_stream_packetin(&encoder.stream, &codebooks);
  // The headers end their own page, so the sound starts on a page of its own, as decoders expect.
  ogg_page page;
  while (ogg_stream_flush(&encoder.stream, &page) != 0)
    Append(out, page);

  constexpr std::size_t CHUNK = 4096;
  for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
    const std::size_t count = std::min(CHUNK, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i)
      buffer[0][i] = static_cast<float>(std::clamp(samples[at + i], -1.0, 1.0));
    vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
    Drain(encoder, out);
  }
  // The end of the sound: the last packets, and the stream's last page.
  vorbis_analysis_wrote(&encoder.dsp, 0);
  Drain(encoder, out);
  while (ogg_stream_flush(&encoder.stream, &page) != 0)
    Append(out, page);
  return out;
}

}  // namespace assetgen
