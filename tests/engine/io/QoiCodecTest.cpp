#include "engine/io/QoiCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/io/ImageCodec.h"

namespace iotest {
namespace {

using engine::QoiCodec;

struct Picture {
  std::string name;
  int width;
  int height;
  // Four bytes a pixel, top row first.
  std::function<std::vector<std::uint8_t>(int, int)> make;
};

std::vector<std::uint8_t> Solid(int w, int h) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i)
    rgba.insert(rgba.end(), {0x20, 0x80, 0xF0, 0xFF});
  return rgba;
}

// Small and large steps between neighbours, and alpha changing along each row: every kind of
// chunk the coder has.
std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x * 7 + y),
                               static_cast<std::uint8_t>(y * 3),
                               static_cast<std::uint8_t>(x < w / 2 ? 255 : x)});
    }
  }
  return rgba;
}

std::vector<std::uint8_t> Noise(int w, int h) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (auto& b : rgba)
    b = static_cast<std::uint8_t>(random());
  return rgba;
}

// Cases are named by their generators; these keep gtest from printing the bytes of one.
void PrintTo(const Picture& picture, std::ostream* out) {
  *out << picture.name;
}

class QoiRoundTrip : public ::testing::TestWithParam<Picture> {};

// The decoded texture is the picture, bottom row first, and the same texture a PNG of the same
// pixels decodes to.
TEST_P(QoiRoundTrip, DecodesToThePixelsItWasMadeFrom) {
  const Picture& p = GetParam();
  const std::vector<std::uint8_t> rgba = p.make(p.width, p.height);
  const std::vector<std::uint8_t> qoi = QoiCodec::Encode(rgba, p.width, p.height);
  ASSERT_TRUE(QoiCodec::IsQoi(qoi));
  const auto fromQoi = engine::ImageCodec::Decode(qoi);
  ASSERT_NE(fromQoi, nullptr);
  ASSERT_EQ(fromQoi->Width(), p.width);
  ASSERT_EQ(fromQoi->Height(), p.height);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4;
      const engine::Rgba want{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
      ASSERT_EQ(fromQoi->GetPixel(x, y), want) << "at " << x << ", " << y;
    }
  }
  const auto fromPng = engine::ImageCodec::Decode(engine::ImageCodec::EncodePng(*fromQoi));
  ASSERT_NE(fromPng, nullptr);
  EXPECT_TRUE(std::equal(fromPng->Pixels().begin(), fromPng->Pixels().end(),
                         fromQoi->Pixels().begin(), fromQoi->Pixels().end()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, QoiRoundTrip,
                         ::testing::Values(Picture{"OnePixel", 1, 1, Solid},
                                           // Runs longer than one chunk holds, across rows.
                                           Picture{"SolidRows", 300, 3, Solid},
                                           Picture{"Gradient", 256, 40, Gradient},
                                           Picture{"Noise", 64, 64, Noise}),
                         [](const auto& info) { return info.param.name; });

std::vector<std::uint8_t> Header(std::uint32_t w, std::uint32_t h, std::uint8_t channels = 4) {
  std::vector<std::uint8_t> out = {'q', 'o', 'i', 'f'};
  for (std::uint32_t v : {w, h}) {
    for (int shift : {24, 16, 8, 0})
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  out.insert(out.end(), {channels, 0});
  return out;
}

std::vector<std::uint8_t> WithEnd(std::vector<std::uint8_t> bytes) {
  bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 1});
  return bytes;
}

struct Damage {
  std::string name;
  std::function<std::vector<std::uint8_t>()> bytes;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

class QoiDamage : public ::testing::TestWithParam<Damage> {};

// Damaged or hostile files are refused with a reason: nothing is read past their end and no
// pixels are allocated for a size the header claims beyond the limit.
TEST_P(QoiDamage, IsRefusedWithAReason) {
  const std::vector<std::uint8_t> bytes = GetParam().bytes();
  int width = 0, height = 0;
  engine::Texture::PixelBuffer pixels;
  std::string failure;
  EXPECT_FALSE(
      QoiCodec::Decode(bytes, engine::ImageCodec::MAX_SIDE, width, height, pixels, failure));
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(pixels, nullptr);
  std::string why;
  EXPECT_EQ(engine::ImageCodec::Decode(bytes, &why), nullptr);
  EXPECT_EQ(why, failure);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QoiDamage,
    ::testing::Values(
        Damage{"HeaderOnly", [] { return Header(4, 4); }},
        Damage{"HugeSize", [] { return WithEnd(Header(100000, 100000)); }},
        Damage{"NoPixels", [] { return WithEnd(Header(0, 3)); }},
        Damage{"TwoChannels", [] { return WithEnd(Header(1, 1, 2)); }},
        Damage{"ChunksEndEarly",
               [] {
                 auto b = Header(4, 4);
                 b.insert(b.end(), {0xFE, 1, 2, 3});  // one pixel of sixteen
                 return WithEnd(b);
               }},
        Damage{"ColourCutShort",
               [] {
                 auto b = Header(2, 1);
                 b.insert(b.end(), {0xFE, 1, 2, 3, 0xFF, 9});  // the second colour lacks three
                 return WithEnd(b);
               }},
        Damage{"RunPastTheLastPixel",
               [] {
                 auto b = Header(2, 1);
                 b.push_back(0xC0 | 5);  // six pixels of two
                 return WithEnd(b);
               }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace iotest
