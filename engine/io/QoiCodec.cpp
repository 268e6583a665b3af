#include "engine/io/QoiCodec.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr std::size_t HEADER_BYTES = 14;
constexpr std::array<std::uint8_t, 8> END_MARK = {0, 0, 0, 0, 0, 0, 0, 1};

constexpr std::uint8_t OP_INDEX = 0x00;  // 00xxxxxx
constexpr std::uint8_t OP_DIFF = 0x40;   // 01xxxxxx
constexpr std::uint8_t OP_LUMA = 0x80;   // 10xxxxxx
constexpr std::uint8_t OP_RUN = 0xC0;    // 11xxxxxx
constexpr std::uint8_t OP_RGB = 0xFE;
constexpr std::uint8_t OP_RGBA = 0xFF;
constexpr std::uint8_t TAG_MASK = 0xC0;
constexpr int MAX_RUN = 62;

std::size_t Slot(Rgba p) {
  return static_cast<std::size_t>((p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64);
}

std::uint32_t ReadBigEndian32(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
         static_cast<std::uint32_t>(b[2]) << 8 | static_cast<std::uint32_t>(b[3]);
}

void WriteBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0})
    out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

bool QoiCodec::IsQoi(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "qoif", 4) == 0;
}

bool QoiCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide, int& width, int& height,
                      Texture::PixelBuffer& pixels, std::string& failure) {
  if (!IsQoi(bytes)) {
    failure = "not a QOI file";
    return false;
  }
  if (bytes.size() < HEADER_BYTES + END_MARK.size()) {
    failure = "truncated QOI: " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  const std::uint32_t w = ReadBigEndian32(bytes.data() + 4);
  const std::uint32_t h = ReadBigEndian32(bytes.data() + 8);
  const std::uint8_t channels = bytes[12];
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(maxSide) ||
      h > static_cast<std::uint32_t>(maxSide)) {
    failure = "size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
              std::to_string(maxSide);
    return false;
  }
  if (channels != 3 && channels != 4) {
    failure = "QOI with " + std::to_string(channels) + " channels";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(w) * h;
  Texture::PixelBuffer out(static_cast<Rgba*>(std::malloc(count * sizeof(Rgba))));
  if (!out) {
    failure = "no memory for " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }

  std::array<Rgba, 64> seen{};
  Rgba p{0, 0, 0, 255};
  const std::uint8_t* at = bytes.data() + HEADER_BYTES;
  // Chunks stop where the end mark starts: a chunk that needs bytes beyond it is damage.
  const std::uint8_t* const end = bytes.data() + bytes.size() - END_MARK.size();
  int run = 0;
  // Files lay rows out top row first; textures keep the bottom row first.
  for (std::uint32_t row = 0; row < h; ++row) {
    Rgba* line = out.get() + static_cast<std::size_t>(h - 1 - row) * w;
    for (std::uint32_t x = 0; x < w; ++x) {
      if (run > 0) {
        --run;
      } else {
        if (at >= end) {
          failure = "truncated QOI: the chunks end before pixel " +
                    std::to_string(static_cast<std::size_t>(row) * w + x) + " of " +
                    std::to_string(count);
          return false;
        }
        const std::uint8_t b = *at++;
        if (b == OP_RGB || b == OP_RGBA) {
          const std::ptrdiff_t need = b == OP_RGB ? 3 : 4;
          if (end - at < need) {
            failure = "truncated QOI: a colour chunk runs past the data";
            return false;
          }
          p.r = at[0];
          p.g = at[1];
          p.b = at[2];
          if (b == OP_RGBA)
            p.a = at[3];
          at += need;
        } else if ((b & TAG_MASK) == OP_INDEX) {
          p = seen[b];
        } else if ((b & TAG_MASK) == OP_DIFF) {
          p.r = static_cast<std::uint8_t>(p.r + ((b >> 4) & 3) - 2);
          p.g = static_cast<std::uint8_t>(p.g + ((b >> 2) & 3) - 2);
          p.b = static_cast<std::uint8_t>(p.b + (b & 3) - 2);
        } else if ((b & TAG_MASK) == OP_LUMA) {
          if (at >= end) {
            failure = "truncated QOI: a luma chunk runs past the data";
            return false;
          }
          const int dg = (b & 0x3F) - 32;
          const std::uint8_t b2 = *at++;
          p.r = static_cast<std::uint8_t>(p.r + dg - 8 + ((b2 >> 4) & 0x0F));
          p.g = static_cast<std::uint8_t>(p.g + dg);
          p.b = static_cast<std::uint8_t>(p.b + dg - 8 + (b2 & 0x0F));
        } else {
          run = b & 0x3F;  // this pixel and `run` more
        }
        seen[Slot(p)] = p;
      }
      line[x] = p;
    }
  }
  if (run > 0) {
    failure = "damaged QOI: a run goes past the last pixel";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixels = std::move(out);
  return true;
}

std::vector<std::uint8_t> QoiCodec::Encode(std::span<const std::uint8_t> rgba, int width,
                                           int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width <= 0 || height <= 0 || rgba.size() != count * 4)
    return {};
  std::vector<std::uint8_t> out = {'q', 'o', 'i', 'f'};
  WriteBigEndian32(out, static_cast<std::uint32_t>(width));
  WriteBigEndian32(out, static_cast<std::uint32_t>(height));
  out.push_back(4);  // channels
  out.push_back(0);  // sRGB with linear alpha
  std::array<Rgba, 64> seen{};
  Rgba prev{0, 0, 0, 255};
  int run = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Rgba p{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
    if (p == prev) {
      if (++run == MAX_RUN || i + 1 == count) {
        out.push_back(static_cast<std::uint8_t>(OP_RUN | (run - 1)));
        run = 0;
      }
      continue;
    }
    if (run > 0) {
      out.push_back(static_cast<std::uint8_t>(OP_RUN | (run - 1)));
      run = 0;
    }
    const std::size_t slot = Slot(p);
    if (seen[slot] == p) {
      out.push_back(static_cast<std::uint8_t>(OP_INDEX | slot));
    } else {
      seen[slot] = p;
      const int dr = static_cast<std::int8_t>(p.r - prev.r);
      const int dg = static_cast<std::int8_t>(p.g - prev.g);
      const int db = static_cast<std::int8_t>(p.b - prev.b);
      const int drg = dr - dg, dbg = db - dg;
      if (p.a != prev.a) {
        out.insert(out.end(), {OP_RGBA, p.r, p.g, p.b, p.a});
      } else if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
        out.push_back(
            static_cast<std::uint8_t>(OP_DIFF | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
      } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
        out.push_back(static_cast<std::uint8_t>(OP_LUMA | (dg + 32)));
        out.push_back(static_cast<std::uint8_t>((drg + 8) << 4 | (dbg + 8)));
      } else {
        out.insert(out.end(), {OP_RGB, p.r, p.g, p.b});
      }
    }
    prev = p;
  }
  out.insert(out.end(), END_MARK.begin(), END_MARK.end());
  return out;
}

}  // namespace engine
