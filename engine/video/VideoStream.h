#pragma once
// VideoStream: one open video file decoded with FFmpeg, picture by picture, into RGBA textures.
// Internal to the video module (VideoPlayer owns one while it plays); FFmpeg stays in the source,
// reached through the libraries VideoSystem loads when the first video opens.

#include <memory>
#include <string>

namespace engine {

class Texture;
struct FfmpegLibraries;

class VideoStream {
 public:
  // Videos whose pictures are wider or taller than this are refused when they open, so a hostile
  // file cannot make the player allocate huge textures.
  static constexpr int MAX_SIDE = 2048;

  // What one Present call did.
  struct Presented {
    // A picture went into the texture.
    bool converted = false;
    // Every picture has been shown for its whole time.
    bool ended = false;
    // Why decoding broke down; when set, the stream is of no further use.
    std::string error;
  };

  // Opens the file and its decoder with the FFmpeg functions given; nullptr and the reason in
  // `error` when it is not a video.
  static std::unique_ptr<VideoStream> Open(std::shared_ptr<const FfmpegLibraries> libraries,
                                           const std::string& path, std::string& error);
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  int Width() const;
  int Height() const;

  // Brings the picture up to `clock` seconds of play. Pictures whose time has come are decoded (a
  // few at most per call, so a long stall cannot hold up a frame) and only the latest of them is
  // converted into `target`: late pictures are dropped without conversion.
  Presented Present(double clock, Texture& target);

  // Seconds from the first picture to the end of the last one decoded so far; after the stream
  // has ended, the length of one pass.
  double EndTime() const;

  // Goes back to the first picture; false (logged) when the file cannot seek.
  [[nodiscard]] bool Rewind();

 private:
  struct State;
  explicit VideoStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
