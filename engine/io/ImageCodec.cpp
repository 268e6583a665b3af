#include "engine/io/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// stb reads sizes as int; a buffer larger than that cannot be described to it.
constexpr std::size_t kMaxInputBytes = 0x7fffffff;

// Rows come out bottom row first, as textures keep them, for this thread's decodes only.
struct FlipRows {
  FlipRows() { stbi_set_flip_vertically_on_load_thread(1); }
  ~FlipRows() { stbi_set_flip_vertically_on_load_thread(0); }
};

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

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

}  // namespace

bool ImageCodec::TryDecode(Texture& texture, std::span<const std::uint8_t> bytes,
                           std::string& failure) {
  if (bytes.empty()) {
    failure = "no data";
    return false;
  }
  if (bytes.size() > kMaxInputBytes) {
    failure = std::to_string(bytes.size()) + " bytes is too large";
    return false;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header alone tells the size; checking it first keeps absurd sizes from being allocated.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    failure = std::string("not a readable image (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    failure = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
              std::to_string(kMaxSide);
    return false;
  }
  // stb allocates with malloc, so its buffer becomes the texture's pixels without another copy.
  static_assert(sizeof(Rgba) == 4, "Rgba must be four packed bytes");
  Texture::PixelBuffer pixels;
  {
    FlipRows flip;
    pixels.reset(reinterpret_cast<Rgba*>(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4)));
  }
  if (!pixels) {
    failure = std::string("damaged or truncated data (") + stbi_failure_reason() + ")";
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
  auto texture = Decode(bytes);
  if (texture)
    texture->name = path.filename().string();
  return texture;
}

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
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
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
