/*
 * Collects finished frames in memory, then lays them out on one sheet and writes the picture
 * together with the JSON that locates each frame. Add measures a frame once and keeps its canvas
 * beside the cut box; the anchor and state setters just record values. Write works from those
 * members: it picks a sheet width, places the boxes on shelves, copies the pixels and builds the
 * JSON. Packing goes by height, but the JSON lists frames in the order they were added, so state
 * ranges can refer to them by index.
 */
#include "tools/assetgen/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace assetgen {

namespace {

constexpr int PADDING = 2;
// Caps the width only; the height grows with the number of shelves.
constexpr int MAX_SHEET_WIDTH = 4096;

// The bounding box of pixels with any coverage; false when the frame is empty.
bool VisibleBounds(const Canvas& canvas, int& x0, int& y0, int& x1, int& y1) {
  // Cairo may still hold pending drawing, so flush before reading the pixels directly.
  cairo_surface_flush(canvas.Surface());
  const unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
  const int stride = cairo_image_surface_get_stride(canvas.Surface());
  // The box starts inside out, so the first covered pixel sets all four edges, and x1 stays -1 if
  // there is none.
  x0 = canvas.Width();
  y0 = canvas.Height();
  x1 = -1;
  y1 = -1;
  for (int y = 0; y < canvas.Height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < canvas.Width(); ++x) {
      if ((row[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  return x1 >= 0;
}

nlohmann::ordered_json Rect(int x, int y, int w, int h) {
  return nlohmann::ordered_json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

}  // namespace

SpriteSheet::SpriteSheet(std::string name, int sourceWidth, int sourceHeight)
    : name_(std::move(name)), sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {}

void SpriteSheet::Add(Canvas frame, Trim trim) {
  Frame f{std::move(frame)};
  f.trimW = sourceWidth_;
  f.trimH = sourceHeight_;
  int x0, y0, x1, y1;
  // An empty frame keeps the full source size set above even under Trim::Cut, so it never gets a
  // box of no size.
  if (trim == Trim::Cut && VisibleBounds(f.canvas, x0, y0, x1, y1)) {
    f.trimX = x0;
    f.trimY = y0;
    f.trimW = x1 - x0 + 1;
    f.trimH = y1 - y0 + 1;
    f.trimmed = f.trimW != sourceWidth_ || f.trimH != sourceHeight_;
  }
  frames_.push_back(std::move(f));
}

void SpriteSheet::SetAnchor(const std::string& name, double x, double y) {
  anchors_[name] = {x, y};
}

void SpriteSheet::SetState(const std::string& name, int first, int last) {
  states_.push_back({name, {first, last}});
}

bool SpriteSheet::Write(Output& output, const std::string& folder) const {
  // Shelf packing, tallest frames first; ties keep frame order so the layout never varies.
  std::vector<int> order(frames_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return frames_[a].trimH > frames_[b].trimH; });
  double area = 0;
  int widest = 1;
  for (const Frame& f : frames_) {
    area += static_cast<double>(f.trimW + PADDING) * (f.trimH + PADDING);
    widest = std::max(widest, f.trimW + PADDING);
  }
  // Aims at a square sheet with a tenth of the area to spare, rounded up to a multiple of 4. Ten
  // 100 x 100 frames give an area of 104040, a root of 338.3 and a width of 340: three frames a
  // shelf and four shelves, 406 px high.
  int sheetWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.1))));
  sheetWidth = std::min((sheetWidth + 3) / 4 * 4, MAX_SHEET_WIDTH);

  std::vector<std::pair<int, int>> places(frames_.size());
  int x = 0, y = 0, shelfHeight = 0;
  for (int index : order) {
    const Frame& f = frames_[index];
    if (x + f.trimW > sheetWidth) {
      x = 0;
      y += shelfHeight + PADDING;
      shelfHeight = 0;
    }
    places[index] = {x, y};
    x += f.trimW + PADDING;
    shelfHeight = std::max(shelfHeight, f.trimH);
  }
  const int sheetHeight = y + shelfHeight;

  Canvas sheet(sheetWidth, sheetHeight);
  cairo_t* cr = sheet.Cr();
  // SOURCE copies colour and alpha unblended. It would also copy the emptiness around a frame, so
  // the clip below is what keeps each paint from wiping its neighbours.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  nlohmann::ordered_json frames = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    const auto [px, py] = places[i];
    cairo_save(cr);
    cairo_rectangle(cr, px, py, f.trimW, f.trimH);
    cairo_clip(cr);
    // Shifts the canvas so the corner of its cut box lands on the frame's place.
    cairo_set_source_surface(cr, f.canvas.Surface(), px - f.trimX, py - f.trimY);
    cairo_paint(cr);
    cairo_restore(cr);

    char filename[64];
    std::snprintf(filename, sizeof filename, "%s_%03zu", name_.c_str(), i);
    frames.push_back(nlohmann::ordered_json{
        {"filename", filename},
        {"frame", Rect(px, py, f.trimW, f.trimH)},
        {"rotated", false},
        {"trimmed", f.trimmed},
        {"spriteSourceSize", Rect(f.trimX, f.trimY, sourceWidth_, sourceHeight_)},
        {"sourceSize", nlohmann::ordered_json{{"w", sourceWidth_}, {"h", sourceHeight_}}},
    });
  }

  nlohmann::ordered_json meta{
      {"image", name_ + ".png"},
      {"size", nlohmann::ordered_json{{"w", sheetWidth}, {"h", sheetHeight}}},
      {"format", "RGBA8888"},
      {"pixelsPerUnit", 100},
  };
  if (!states_.empty()) {
    nlohmann::ordered_json states = nlohmann::ordered_json::object();
    for (const auto& [stateName, range] : states_) {
      // A state name set twice keeps the later range.
      states[stateName] = {range.first, range.second};
    }
    meta["states"] = states;
  }
  if (!anchors_.empty()) {
    nlohmann::ordered_json anchors = nlohmann::ordered_json::object();
    for (const auto& [anchorName, point] : anchors_) {
      anchors[anchorName] = {std::round(point.first * 10) / 10, std::round(point.second * 10) / 10};
    }
    meta["anchors"] = anchors;
  }
  if (!note_.empty()) {
    meta["note"] = note_;
  }
  const nlohmann::ordered_json atlas{{"frames", frames}, {"meta", meta}};
  const std::string stem = folder + "/" + name_;
  // The JSON is not written if the picture fails.
  return output.WritePng(stem + ".png", sheet, "atlas-image") &&
         output.WriteText(stem + ".json", atlas.dump(1) + "\n", "atlas");
}

}  // namespace assetgen
