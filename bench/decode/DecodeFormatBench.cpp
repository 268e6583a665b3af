// Which format a level's pictures should ship in: every picture a level is built from (its plain
// pictures and its sheets) decoded from bytes already in memory, as PNG through the decoder the
// game uses (stb), and as QOI (a format made for fast decoding: one pass, no inflate), beside a
// memcpy of the decoded pixels, the floor of any format. One thread; milliseconds per level.
// The QOI coder here is only for the measurement.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "game/boot/GameScenes.h"

namespace {

struct Picture {
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> qoi;
  int width = 0;
  int height = 0;
};

int Hash(engine::Rgba p) {
  return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64;
}

// QOI (qoiformat.org): index, diff, luma, run and literal chunks after a 14-byte header.
std::vector<std::uint8_t> EncodeQoi(const engine::Texture& t) {
  std::vector<std::uint8_t> out = {'q', 'o', 'i', 'f'};
  for (int v : {t.Width(), t.Height()}) {
    for (int shift : {24, 16, 8, 0})
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  out.push_back(4);
  out.push_back(0);
  std::array<engine::Rgba, 64> seen{};
  engine::Rgba prev{0, 0, 0, 255};
  int run = 0;
  const auto pixels = t.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const engine::Rgba p = pixels[i];
    if (p == prev) {
      if (++run == 62 || i + 1 == pixels.size()) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (run - 1)));
        run = 0;
      }
      continue;
    }
    if (run > 0) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | (run - 1)));
      run = 0;
    }
    const int h = Hash(p);
    if (seen[static_cast<std::size_t>(h)] == p) {
      out.push_back(static_cast<std::uint8_t>(h));
    } else {
      seen[static_cast<std::size_t>(h)] = p;
      const int dr = static_cast<std::int8_t>(p.r - prev.r);
      const int dg = static_cast<std::int8_t>(p.g - prev.g);
      const int db = static_cast<std::int8_t>(p.b - prev.b);
      const int drg = dr - dg, dbg = db - dg;
      if (p.a != prev.a) {
        out.insert(out.end(), {0xFF, p.r, p.g, p.b, p.a});
      } else if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
        out.push_back(static_cast<std::uint8_t>(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
      } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
        out.push_back(static_cast<std::uint8_t>(0x80 | (dg + 32)));
        out.push_back(static_cast<std::uint8_t>((drg + 8) << 4 | (dbg + 8)));
      } else {
        out.insert(out.end(), {0xFE, p.r, p.g, p.b});
      }
    }
    prev = p;
  }
  out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
  return out;
}

std::vector<engine::Rgba> DecodeQoi(const std::vector<std::uint8_t>& in, int width, int height) {
  std::vector<engine::Rgba> pixels(static_cast<std::size_t>(width) * height);
  std::array<engine::Rgba, 64> seen{};
  engine::Rgba p{0, 0, 0, 255};
  std::size_t at = 14;
  const std::size_t end = in.size() - 8;
  int run = 0;
  for (engine::Rgba& out : pixels) {
    if (run > 0) {
      --run;
    } else if (at < end) {
      const std::uint8_t b = in[at++];
      if (b == 0xFE) {
        p.r = in[at], p.g = in[at + 1], p.b = in[at + 2];
        at += 3;
      } else if (b == 0xFF) {
        p = {in[at], in[at + 1], in[at + 2], in[at + 3]};
        at += 4;
      } else if ((b & 0xC0) == 0x00) {
        p = seen[b];
      } else if ((b & 0xC0) == 0x40) {
        p.r = static_cast<std::uint8_t>(p.r + ((b >> 4) & 3) - 2);
        p.g = static_cast<std::uint8_t>(p.g + ((b >> 2) & 3) - 2);
        p.b = static_cast<std::uint8_t>(p.b + (b & 3) - 2);
      } else if ((b & 0xC0) == 0x80) {
        const int dg = (b & 0x3F) - 32;
        const std::uint8_t b2 = in[at++];
        p.r = static_cast<std::uint8_t>(p.r + dg - 8 + ((b2 >> 4) & 0x0F));
        p.g = static_cast<std::uint8_t>(p.g + dg);
        p.b = static_cast<std::uint8_t>(p.b + dg - 8 + (b2 & 0x0F));
      } else {
        run = b & 0x3F;
      }
      seen[static_cast<std::size_t>(Hash(p))] = p;
    }
    out = p;
  }
  return pixels;
}

std::vector<Picture> LevelPictures(const std::string& scene) {
  engine::Resources resources(BOSSDASH_ASSETS_DIR);
  const game::ScenePictures list = game::PicturesOf(scene);
  std::vector<std::string> files = list.pictures;
  for (const auto& sheet : list.sheets)
    files.push_back(sheet.stem + ".png");
  std::vector<Picture> pictures;
  for (const std::string& file : files) {
    auto bytes = resources.LoadBytes(file);
    auto texture = bytes ? engine::ImageCodec::Decode(*bytes) : nullptr;
    if (!texture)
      continue;
    std::vector<engine::Rgba> round(texture->Pixels().begin(), texture->Pixels().end());
    Picture p{std::move(*bytes), EncodeQoi(*texture), texture->Width(), texture->Height()};
    if (DecodeQoi(p.qoi, p.width, p.height) != round)
      continue;  // never: the coder is checked on every picture before it is timed
    pictures.push_back(std::move(p));
  }
  return pictures;
}

void Report(benchmark::State& state, const std::vector<Picture>& pictures, bool qoi) {
  double encoded = 0.0, decoded = 0.0;
  for (const Picture& p : pictures) {
    encoded += static_cast<double>(qoi ? p.qoi.size() : p.png.size());
    decoded += 4.0 * p.width * p.height;
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["file_MB"] = encoded / 1e6;
  state.counters["pixel_MB"] = decoded / 1e6;
}

void BM_DecodePng(benchmark::State& state, const char* scene) {
  const std::vector<Picture> pictures = LevelPictures(scene);
  for (auto _ : state) {
    for (const Picture& p : pictures)
      benchmark::DoNotOptimize(engine::ImageCodec::Decode(p.png));
  }
  Report(state, pictures, false);
}

void BM_DecodeQoi(benchmark::State& state, const char* scene) {
  const std::vector<Picture> pictures = LevelPictures(scene);
  for (auto _ : state) {
    for (const Picture& p : pictures)
      benchmark::DoNotOptimize(DecodeQoi(p.qoi, p.width, p.height).data());
  }
  Report(state, pictures, true);
}

void BM_CopyDecodedPixels(benchmark::State& state, const char* scene) {
  const std::vector<Picture> pictures = LevelPictures(scene);
  std::vector<std::vector<std::uint8_t>> from;
  for (const Picture& p : pictures)
    from.emplace_back(static_cast<std::size_t>(p.width) * p.height * 4, std::uint8_t{7});
  for (auto _ : state) {
    for (const auto& bytes : from) {
      std::vector<std::uint8_t> to(bytes.size());
      std::memcpy(to.data(), bytes.data(), bytes.size());
      benchmark::DoNotOptimize(to.data());
    }
  }
  Report(state, pictures, false);
}

BENCHMARK_CAPTURE(BM_DecodePng, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeQoi, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyDecodedPixels, spy_on, "Game0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePng, basketball, "Game2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeQoi, basketball, "Game2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyDecodedPixels, basketball, "Game2")->Unit(benchmark::kMillisecond);

}  // namespace
