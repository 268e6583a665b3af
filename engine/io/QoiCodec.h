#pragma once
// QoiCodec: pictures in QOI (the "Quite OK Image" format), which the game's own pictures ship in
// beside their PNG. It decodes in one pass over the bytes, with no inflate, at about three times
// PNG's speed, so a level's pictures are ready in fewer of its loading frames. Losslessly the
// same pixels as the PNG they are made from.
//
// A file is a 14-byte header ("qoif", width and height big-endian, channels, colour space), then
// chunks (an index into the last 64 colours seen, a small difference from the previous pixel, a
// luma difference, a run of the previous pixel, or a literal colour), then seven zero bytes and a
// one. Decode checks every chunk against the bytes there are and the pixels the header declares:
// damaged or hostile bytes give a reason, never a read past the end or an outsized allocation.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class QoiCodec {
 public:
  // Whether `bytes` begin as a QOI file does.
  static bool IsQoi(std::span<const std::uint8_t> bytes);

  // Decodes `bytes` into `pixels` (bottom row first, as textures keep them) and its size. A side
  // past `maxSide`, a truncated file or a chunk that runs past the declared pixels gives false
  // and the reason in `failure`, with nothing allocated for a size refused by the header.
  static bool Decode(std::span<const std::uint8_t> bytes, int maxSide, int& width, int& height,
                     Texture::PixelBuffer& pixels, std::string& failure);

  // Encodes `rgba` (width x height pixels, four bytes each, top row first as image files are).
  static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width,
                                          int height);
};

}  // namespace engine
