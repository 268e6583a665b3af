#pragma once
// ImageCodec: turns image file bytes (PNG, JPEG and the other formats stb_image reads, and QOI,
// which the game's own pictures ship in: see QoiCodec) into Textures, and Textures into PNG bytes.
// Decoded textures are ordinary readable Textures owned by the caller (a file's may later be
// released by a backend: see DecodeFile); nothing is cached. Bad input gives nullptr, false or no
// bytes, and one log line saying why (unless the caller takes the reason to report it itself).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class ImageCodec {
 public:
  // Pictures wider or taller than this many pixels are refused before any pixel memory is
  // allocated, so a hostile or damaged header cannot exhaust memory.
  static constexpr int MAX_SIDE = 8192;

  // Decodes `bytes` into a new texture whose size is the picture's, with four channels forced.
  // When `failure` is given, the reason for a nullptr goes there instead of the log.
  static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes,
                                         std::string* failure = nullptr);
  // Decodes into an existing texture, replacing its size and pixels. On failure the texture is
  // left as it was and false is returned.
  [[nodiscard]] static bool DecodeInto(Texture& texture, std::span<const std::uint8_t> bytes);
  // The texture decoded from a file carries a reload that decodes the file again, so a drawing
  // backend may let its pixels go once it holds them.
  static std::shared_ptr<Texture> DecodeFile(const std::filesystem::path& path);
  // Decodes a picture whose pixels take at most `maxPixelBytes` once decoded (four bytes a pixel;
  // a larger one, or one past MAX_SIDE, is refused before its pixels are allocated) and scales it
  // down, keeping its shape, to fit inside fitWidth x fitHeight; a smaller picture keeps its size.
  // Colours are averaged by their coverage, so transparent pixels leave no dark fringe. Logs
  // nothing: the reason for a nullptr goes to `failure`. Safe on any thread.
  static std::shared_ptr<Texture> DecodeToFit(std::span<const std::uint8_t> bytes,
                                              std::uint64_t maxPixelBytes, int fitWidth,
                                              int fitHeight, std::string& failure);

  // Keeps `texture` as QOI bytes in memory instead of its pixels (a fraction of them for drawn
  // art), with the mask of its drawn pixels for presses: the bytes become its reload, so a backend
  // that draws it gets the pixels back from them, without its file. For pictures made ahead that
  // may not be drawn for a while (a sheet's frames). False, leaving it alone, when it holds no
  // pixels.
  static bool KeepCompressed(Texture& texture);

  // The texture as PNG bytes, top row first as image files are; empty for an empty texture.
  static std::vector<std::uint8_t> EncodePng(const Texture& texture);
  // Writes the PNG beside `path` first and moves it into place only when it is complete.
  [[nodiscard]] static bool EncodePngFile(const Texture& texture,
                                          const std::filesystem::path& path);

 private:
  // Decodes, or leaves `texture` alone and says why in `failure`.
  [[nodiscard]] static bool TryDecode(Texture& texture, std::span<const std::uint8_t> bytes,
                                      std::string& failure);
};

}  // namespace engine
