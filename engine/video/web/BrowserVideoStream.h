#pragma once
// BrowserVideoStream: a video file of the page's file system played by a hidden <video> element
// (muted, inline, looping when the player loops), its pictures drawn into the player's texture.
// The file's bytes go to the element as a Blob URL, revoked when the stream closes.
//
// The element plays on the browser's clock, beside the game: each Present copies its newest
// picture into the texture, only when there is a new one (requestVideoFrameCallback tells, where
// the browser has it; elsewhere a change of the element's time). Where the browser has VideoFrame,
// a worker of the page reads each new picture back to RGBA and the frame loop only moves its rows
// into the texture; elsewhere the frame loop draws the element onto a canvas and reads that. A game
// that stands still (its clock does not move) pauses the element until it moves again. The
// element's failure (a format the browser does not play, a decode error) comes back from Present as
// the stream's error.
//
// Runs on the page's main thread, where the document is: the frame loop runs there.

#include <memory>
#include <string>

#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoStream.h"

namespace engine {

class BrowserVideoStream final : public VideoStream {
 public:
  // Hands the file at `path` to a new element; nullptr and the reason in `error` when the file
  // cannot be read or the browser says at once that it does not play its type.
  static std::unique_ptr<BrowserVideoStream> Open(const std::string& path, VideoLoop loop,
                                                  std::string& error);
  ~BrowserVideoStream() override;

  // 0 x 0 until the element has read the file's header.
  int Width() const override;
  int Height() const override;
  Presented Present(double clock, Texture& target) override;
  double EndTime() const override;
  [[nodiscard]] bool Rewind() override;

 private:
  explicit BrowserVideoStream(int id);
  // False once the element has read a size larger than MAX_SIDE on a side.
  bool SizeAllowed() const;

  // The element's entry in the page's table of videos.
  int id_;
  double lastClock_ = -1.0;
  // Presents in a row whose clock did not move.
  int stillFrames_ = 0;
};

}  // namespace engine
