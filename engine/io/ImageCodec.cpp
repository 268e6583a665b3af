#include "engine/io/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/QoiCodec.h"

namespace engine {

namespace {

// stb reads sizes as int; a buffer larger than that cannot be described to it.
constexpr std::size_t MAX_INPUT_BYTES = 0x7fffffff;

// Rows come out bottom row first, as textures keep them, for this thread's decodes only.
struct FlipRows {
  // stb keeps this flag per thread, so decodes on other threads are unaffected. It holds until the
  // object is destroyed, hence the narrow blocks around each decode that uses it.
  FlipRows() { stbi_set_flip_vertically_on_load_thread(1); }
  // Sets 0 instead of restoring an earlier value, so a nested FlipRows would end the outer one's
  // effect.
  ~FlipRows() { stbi_set_flip_vertically_on_load_thread(0); }
};

// Write callback for stb; `context` is the vector EncodePng passes. Appending keeps the result
// right however many chunks arrive.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

// Sizes the buffer from the end position, then reads it in one call. An empty file succeeds with
// no bytes and is left to the decoder's own check; a file that shrinks in between gives a short
// read and false.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0)
    return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// Averages `source` (top row first, four bytes a pixel) down to width x height boxes.
std::vector<std::uint8_t> BoxScaled(const stbi_uc* source, int sourceWidth, int sourceHeight,
                                    int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Box edges are index * source / size in whole numbers, widened because the product can pass
    // the int range. When shrinking, neighbouring boxes share an edge without gap or overlap: 5
    // rows into 2 give 0..2 and 2..5, upper bound excluded. The max keeps at least one row, so
    // `count` below is never zero.
    const int y0 = static_cast<int>(static_cast<long long>(y) * sourceHeight / height);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sourceHeight / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * sourceWidth / width);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sourceWidth / width));
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const stbi_uc* p = source + (static_cast<std::size_t>(sy) * sourceWidth + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          // Colour is weighted by alpha so that clear pixels do not tint the result. An opaque red
          // and a clear green pixel sum to r = 65025, g = 0, a = 255.
          r += static_cast<std::uint64_t>(p[0]) * p[3];
          g += static_cast<std::uint64_t>(p[1]) * p[3];
          b += static_cast<std::uint64_t>(p[2]) * p[3];
          a += p[3];
        }
      }
      const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
      std::uint8_t* q = &out[(static_cast<std::size_t>(y) * width + x) * 4];
      // Dividing by the summed alpha undoes the weighting, and adding half the divisor rounds to
      // nearest: the pair above gives red (65025 + 127) / 255 = 255 and alpha (255 + 1) / 2 = 128.
      // A wholly clear box has a = 0 and becomes clear black.
      q[0] = static_cast<std::uint8_t>(a ? (r + a / 2) / a : 0);
      q[1] = static_cast<std::uint8_t>(a ? (g + a / 2) / a : 0);
      q[2] = static_cast<std::uint8_t>(a ? (b + a / 2) / a : 0);
      q[3] = static_cast<std::uint8_t>((a + count / 2) / count);
    }
  }
  return out;
}

// Reads a picture stb knows (PNG above all) into bottom-up RGBA `pixels`; false with `failure`
// said when the data is not one, names an absurd size or is damaged.
bool DecodeWithStb(std::span<const std::uint8_t> bytes, int& width, int& height,
                   Texture::PixelBuffer& pixels, std::string& failure) {
  const int length = static_cast<int>(bytes.size());
  int channels = 0;
  // The header alone tells the size; checking it first keeps absurd sizes from being allocated.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    failure = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > ImageCodec::MAX_SIDE || height > ImageCodec::MAX_SIDE) {
    failure = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
              std::to_string(ImageCodec::MAX_SIDE);
    return false;
  }
  // stb allocates with malloc, so its buffer becomes the texture's pixels without another copy.
  static_assert(sizeof(Rgba) == 4, "Rgba must be four packed bytes");
  {
    FlipRows flip;
    pixels.reset(reinterpret_cast<Rgba*>(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4)));
  }
  if (!pixels) {
    failure = std::string("damaged or truncated data (") + stbi_failure_reason() + ")";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Texture> ImageCodec::DecodeToFit(std::span<const std::uint8_t> bytes,
                                                 std::uint64_t maxPixelBytes, int fitWidth,
                                                 int fitHeight, std::string& failure) {
  if (bytes.empty()) {
    failure = "no data";
    return nullptr;
  }
  if (bytes.size() > MAX_INPUT_BYTES) {
    failure = std::to_string(bytes.size()) + " bytes is too large";
    return nullptr;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    failure = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
    failure = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
              std::to_string(MAX_SIDE);
    return nullptr;
  }
  const std::uint64_t pixelBytes =
      std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (pixelBytes > maxPixelBytes) {
    failure = "size " + std::to_string(width) + " x " + std::to_string(height) + " would take " +
              std::to_string(pixelBytes) + " bytes decoded, more than " +
              std::to_string(maxPixelBytes);
    return nullptr;
  }
  const double scale = std::min({1.0, static_cast<double>(std::max(1, fitWidth)) / width,
                                 static_cast<double>(std::max(1, fitHeight)) / height});
  const int outWidth = std::max(1, static_cast<int>(width * scale + 0.5));
  const int outHeight = std::max(1, static_cast<int>(height * scale + 0.5));
  const bool scaled = outWidth != width || outHeight != height;
  // A picture kept at its size is decoded bottom row first and taken over as it is; one to be
  // scaled is decoded as the file lays it out and averaged into the smaller picture.
  Texture::PixelBuffer pixels;
  if (scaled) {
    pixels.reset(reinterpret_cast<Rgba*>(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4)));
  } else {
    FlipRows flip;
    pixels.reset(reinterpret_cast<Rgba*>(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4)));
  }
  if (!pixels) {
    failure = std::string("damaged or truncated data (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  if (scaled) {
    texture = Texture::Create(0, 0);
    texture->LoadTopDown(outWidth, outHeight,
                         BoxScaled(reinterpret_cast<const stbi_uc*>(pixels.get()), width, height,
                                   outWidth, outHeight));
  } else {
    texture = Texture::Adopt(width, height, std::move(pixels));
  }
  if (!texture) {
    failure = "no pixels decoded";
    return nullptr;
  }
  texture->Apply();
  return texture;
}

bool ImageCodec::TryDecode(Texture& texture, std::span<const std::uint8_t> bytes,
                           std::string& failure) {
  if (bytes.empty()) {
    failure = "no data";
    return false;
  }
  if (bytes.size() > MAX_INPUT_BYTES) {
    failure = std::to_string(bytes.size()) + " bytes is too large";
    return false;
  }
  int width = 0, height = 0;
  Texture::PixelBuffer pixels;
  if (QoiCodec::IsQoi(bytes)) {
    if (!QoiCodec::Decode(bytes, MAX_SIDE, width, height, pixels, failure))
      return false;
  } else if (!DecodeWithStb(bytes, width, height, pixels, failure)) {
    return false;
  }
  if (!texture.Replace(width, height, std::move(pixels))) {
    failure = "no pixels decoded";
    return false;
  }
  texture.Apply();
  return true;
}

bool ImageCodec::DecodeInto(Texture& texture, std::span<const std::uint8_t> bytes) {
  std::string failure;
  if (TryDecode(texture, bytes, failure))
    return true;
  Log::Warning("image decode failed: " + failure);
  return false;
}

// Reports a failure once: into `failure` when given, otherwise to the log.
std::shared_ptr<Texture> ImageCodec::Decode(std::span<const std::uint8_t> bytes,
                                            std::string* failure) {
  auto texture = Texture::Create(0, 0);
  std::string why;
  if (TryDecode(*texture, bytes, why))
    return texture;
  if (failure) {
    *failure = std::move(why);
  } else {
    Log::Warning("image decode failed: " + why);
  }
  return nullptr;
}

std::shared_ptr<Texture> ImageCodec::DecodeFile(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    Log::Warning("image decode failed: cannot read " + path.filename().string());
    return nullptr;
  }
  // Called without a `failure` string, Decode logs the reason itself, so the null result needs no
  // second message.
  auto texture = Decode(bytes);
  if (!texture)
    return nullptr;
  texture->name = path.filename().string();
  // The file stays where it is, so a backend holding the pixels may let ours go.
  texture->SetReload([path](std::string& failure) -> std::shared_ptr<Texture> {
    // Reads the file afresh through the lambda's own copy of the path. Decode gets `failure` here,
    // so the reason goes back to whoever asked for the reload instead of the log.
    std::vector<std::uint8_t> again;
    if (!ReadWholeFile(path, again)) {
      failure = "cannot read " + path.filename().string();
      return nullptr;
    }
    return Decode(again, &failure);
  });
  return texture;
}

bool ImageCodec::KeepCompressed(Texture& texture) {
  const int width = texture.Width(), height = texture.Height();
  const std::span<const Rgba> pixels = texture.Pixels();
  if (width <= 0 || height <= 0 || pixels.empty())
    return false;
  // QOI runs top row first; textures keep the bottom row first.
  const std::size_t rowPixels = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> topDown(pixels.size() * sizeof(Rgba));
  for (int row = 0; row < height; ++row) {
    std::memcpy(&topDown[static_cast<std::size_t>(height - 1 - row) * rowPixels * sizeof(Rgba)],
                &pixels[static_cast<std::size_t>(row) * rowPixels], rowPixels * sizeof(Rgba));
  }
  std::vector<std::uint8_t> encoded = QoiCodec::Encode(topDown, width, height);
  // The encoder grows its buffer as it goes; what is kept is only what it wrote.
  encoded.shrink_to_fit();
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded));
  texture.SetReload([bytes](std::string& failure) { return Decode(*bytes, &failure); });
  texture.ReleasePixels();
  return true;
}

// An empty vector is the failure sign EncodePngFile tests for; the reason is logged by then.
std::vector<std::uint8_t> ImageCodec::EncodePng(const Texture& texture) {
  const int width = texture.Width(), height = texture.Height();
  if (width <= 0 || height <= 0) {
    Log::Warning("PNG encode failed: the texture is empty");
    return {};
  }
  // Textures keep the bottom row first; PNG wants the top row first.
  const std::size_t rowPixels = static_cast<std::size_t>(width);
  std::vector<Rgba> topDown(rowPixels * static_cast<std::size_t>(height));
  const std::span<const Rgba> source = texture.Pixels();
  for (int row = 0; row < height; ++row) {
    // With a height of 3, row 0 lands in row 2 and row 2 in row 0.
    std::memcpy(&topDown[static_cast<std::size_t>(height - 1 - row) * rowPixels],
                &source[static_cast<std::size_t>(row) * rowPixels], rowPixels * sizeof(Rgba));
  }
  static_assert(sizeof(Rgba) == 4, "Rgba must be four packed bytes");
  std::vector<std::uint8_t> out;
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, topDown.data(), width * 4)) {
    Log::Warning("PNG encode failed for " + std::to_string(width) + " x " + std::to_string(height));
    return {};
  }
  return out;
}

bool ImageCodec::EncodePngFile(const Texture& texture, const std::filesystem::path& path) {
  const std::vector<std::uint8_t> png = EncodePng(texture);
  if (png.empty())
    return false;
  std::filesystem::path partial = path;
  // Added to the whole name: shot.png becomes shot.png.part in the same folder. The destination
  // keeps its old content until the rename.
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so an error that shows only then is caught by the test below, as
    // is a failed open.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      Log::Warning("PNG write failed: cannot write " + path.filename().string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    Log::Warning("PNG write failed: cannot move " + path.filename().string() + " into place");
    return false;
  }
  return true;
}

}  // namespace engine
