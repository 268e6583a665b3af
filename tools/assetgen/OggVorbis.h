#pragma once
// OggVorbis: encodes a mono sound as an OGG Vorbis file with libvorbisenc, for the page, which
// downloads its music: a track weighs a tenth of its WAV. The stream's serial number is fixed, so
// the same samples always give the same bytes.

#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

// `samples` are in [-1, 1] (anything outside is clipped, as the WAV's are) at `sampleRate`;
// `quality` is libvorbis's scale, from -0.1 (smallest) to 1 (best). Empty when encoding fails.
std::vector<std::uint8_t> EncodeOggVorbis(std::span<const double> samples, int sampleRate,
                                          float quality);

}  // namespace assetgen
