// The background image decoder: pictures are decoded and scaled on its worker and handed over at
// the frame update after the request, never sooner, so runs with the same script see the same
// frames; refused pictures say why; pictures still waiting at shutdown end as cancelled.

#include "engine/io/ImageDecoder.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/io/ImageCodec.h"

namespace nettest {
namespace {

using engine::ImageCodec;
using engine::ImageDecoder;
using engine::ImageFit;
using engine::Rgba;
using engine::Texture;

std::vector<std::uint8_t> FlatPng(int width, int height) {
  auto texture = Texture::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->SetPixel(x, y, Rgba{90, 10, 200, 255});
  return ImageCodec::EncodePng(*texture);
}

TEST(ImageDecoder, PicturesAreHandedOverAtTheNextFrameScaledToTheirBox) {
  engine::Engine engine;
  ImageDecoder& decoder = engine.Get<ImageDecoder>();
  const ImageFit fit{
      .maxPixelBytes = 1024 * 1024 * 4, .width = 300, .height = 300, .encodePng = true};
  auto large = decoder.Decode(FlatPng(900, 600), fit);
  auto refused = decoder.Decode(FlatPng(1500, 1000), fit);
  auto broken = decoder.Decode({1, 2, 3, 4}, fit);
  // However quickly the worker is, nothing is handed over inside the frame that asked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(large->IsDone());
  EXPECT_FALSE(refused->IsDone());
  engine.Step(1.0 / 60.0);
  ASSERT_TRUE(large->IsDone());
  ASSERT_TRUE(refused->IsDone());
  ASSERT_TRUE(broken->IsDone());

  ASSERT_NE(large->Picture(), nullptr) << large->Error();
  EXPECT_EQ(large->Picture()->Width(), 300);
  EXPECT_EQ(large->Picture()->Height(), 200);
  const auto saved = ImageCodec::Decode(large->Png());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Width(), 300) << "the PNG to keep is the scaled picture";

  EXPECT_EQ(refused->Picture(), nullptr);
  EXPECT_NE(refused->Error().find("1500 x 1000"), std::string::npos) << refused->Error();
  EXPECT_EQ(broken->Picture(), nullptr);
  EXPECT_FALSE(broken->Error().empty());
}

TEST(ImageDecoder, PicturesWaitingAtShutdownEndCancelled) {
  std::vector<std::shared_ptr<engine::ImageDecode>> jobs;
  {
    engine::Engine engine;
    ImageDecoder& decoder = engine.Get<ImageDecoder>();
    const std::vector<std::uint8_t> png = FlatPng(1000, 1000);
    for (int i = 0; i < 20; ++i)
      jobs.push_back(decoder.Decode(png, ImageFit{}));
  }
  int cancelled = 0;
  for (const auto& job : jobs) {
    ASSERT_TRUE(job->IsDone());
    if (!job->Picture()) {
      EXPECT_NE(job->Error().find("cancelled"), std::string::npos) << job->Error();
      ++cancelled;
    }
  }
  EXPECT_GT(cancelled, 0) << "the engine waited for all twenty decodes";
}

}  // namespace
}  // namespace nettest
