#pragma once
// VideoStream: one open video file, played picture by picture into an RGBA texture. Internal to
// the video module: a VideoDecoder opens it and the VideoPlayer owns it while it plays. On the
// desktop FFmpeg decodes it (FfmpegVideoStream); in a page, the browser's own video element does
// (web/BrowserVideoStream).

#include <string>

namespace engine {

class Texture;

class VideoStream {
 public:
  // Videos whose pictures are wider or taller than this are refused, so a hostile file cannot
  // make the player allocate huge textures.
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

  virtual ~VideoStream() = default;

  // The pictures' size; 0 x 0 while the decoder has not read it yet (a browser reads the file
  // after it opened). The player makes its target this size once it is known.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Brings the picture up to `clock` seconds of play and puts the latest picture whose time has
  // come into `target`, which is Width() x Height() (late pictures are dropped unconverted).
  virtual Presented Present(double clock, Texture& target) = 0;

  // Seconds from the first picture to the end of the last one decoded so far; after the stream
  // has ended, the length of one pass.
  virtual double EndTime() const = 0;

  // Goes back to the first picture; false (logged) when the file cannot seek.
  [[nodiscard]] virtual bool Rewind() = 0;

 protected:
  VideoStream() = default;
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;
};

}  // namespace engine
