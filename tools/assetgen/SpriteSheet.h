#pragma once
// SpriteSheet: packs the frames of one animated picture into a PNG and writes the atlas JSON the
// sprite-sheet clip reads ("frames" with "frame", "rotated", "trimmed", "spriteSourceSize",
// "sourceSize"; rectangles in pixels, y down from the top of the image).
//
// A trimmed frame keeps only the bounding box of its visible pixels. Its "spriteSourceSize" gives
// x, y as the place of that box in the untrimmed source and w, h as the untrimmed source size, the
// reading under which the clip's pivot formula lands every frame on the centre of its source, so
// a figure does not jump between frames of different trims.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Output.h"

namespace assetgen {

enum class Trim { Keep, Cut };

class SpriteSheet {
 public:
  // `name` is the file stem; every frame is drawn on a canvas of the source size.
  SpriteSheet(std::string name, int sourceWidth, int sourceHeight);

  int SourceWidth() const { return sourceWidth_; }
  int SourceHeight() const { return sourceHeight_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }

  // A new canvas of the source size to draw the next frame on.
  Canvas NewFrame() const { return Canvas(sourceWidth_, sourceHeight_); }
  void Add(Canvas frame, Trim trim);

  // A named point in pixels from the source centre (the pivot), x to the right and y upward as in
  // the world, written under "meta.anchors" for the scenes that attach parts.
  void SetAnchor(const std::string& name, double x, double y);
  // A frame range, both ends inclusive, written under "meta.states".
  void SetState(const std::string& name, int first, int last);
  void SetNote(const std::string& text) { note_ = text; }

  // Writes `folder`/`name`.png and `folder`/`name`.json.
  bool Write(Output& output, const std::string& folder) const;

 private:
  struct Frame {
    Canvas canvas;
    int trimX = 0, trimY = 0, trimW = 0, trimH = 0;
    bool trimmed = false;
  };

  std::string name_;
  int sourceWidth_;
  int sourceHeight_;
  std::vector<Frame> frames_;
  std::map<std::string, std::pair<double, double>> anchors_;
  std::vector<std::pair<std::string, std::pair<int, int>>> states_;
  std::string note_;
};

}  // namespace assetgen
