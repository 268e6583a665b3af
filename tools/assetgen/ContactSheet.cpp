// The contact sheet: every generated picture on one page for review, each scaled into a cell over
// a checkerboard (so transparency shows) with its path beneath. Sprite sheets get four cells.

#include <algorithm>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

namespace {

constexpr int CELL = 180;
constexpr int COLUMNS = 12;
constexpr int LABEL = 18;

// Fills the whole area with the darker tone, then lays lighter 12 px tiles in every other place,
// shifting odd rows by one tile. The min calls cut the last row and column to size: in a 172 by
// 154 box the final row starts at 144 and is 10 high.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, x, y, w, h); }, Color::Hex(0xE6E9EE));
  for (double cy = 0; cy < h; cy += 12) {
    for (double cx = (static_cast<int>(cy / 12) % 2) * 12; cx < w; cx += 24) {
      FillPath(
          cr,
          [&](cairo_t* c) {
            cairo_rectangle(c, x + cx, y + cy, std::min(12.0, w - cx), std::min(12.0, h - cy));
          },
          Color::Hex(0xF7F8FA));
    }
  }
}

}  // namespace

void GenerateContactSheet(Output& output) {
  struct Item {
    std::string path;
    int span;
  };
  std::vector<Item> items;
  for (const OutputEntry& entry : output.Entries()) {
    if (entry.path.size() > 4 && entry.path.ends_with(".png") &&
        entry.path != "contact-sheet.png") {
      items.push_back({entry.path, entry.kind == "atlas-image" ? 2 : 1});
    }
  }
  // First-fit placement on a grid of cells; a sprite sheet takes a 2 x 2 block.
  std::vector<std::vector<bool>> used;
  // Holds a column and row for each item, in the same order as items, because the drawing loop
  // pairs the two by index.
  std::vector<std::pair<int, int>> places;
  for (const Item& item : items) {
    // The loop needs no upper bound: rows past the end of used count as free, and a span of 1 or 2
    // fits in 12 columns, so a fresh row takes the item at the latest.
    for (int row = 0;; ++row) {
      bool placed = false;
      for (int col = 0; col + item.span <= COLUMNS && !placed; ++col) {
        bool free = true;
        for (int r = row; r < row + item.span && free; ++r) {
          for (int c = col; c < col + item.span && free; ++c) {
            // The row test must come first, as it keeps used from being indexed past its end.
            free = r >= static_cast<int>(used.size()) || !used[r][c];
          }
        }
        if (free) {
          while (static_cast<int>(used.size()) < row + item.span) {
            used.emplace_back(COLUMNS, false);
          }
          for (int r = row; r < row + item.span; ++r) {
            for (int c = col; c < col + item.span; ++c) {
              used[r][c] = true;
            }
          }
          places.push_back({col, row});
          placed = true;
        }
      }
      if (placed) {
        break;
      }
    }
  }
  const int rows = static_cast<int>(used.size());
  Canvas sheet(COLUMNS * CELL, rows * CELL);
  cairo_t* cr = sheet.Cr();
  FillPath(
      cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, COLUMNS * CELL, rows * CELL); },
      palette::WHITE);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double x = places[i].first * CELL, y = places[i].second * CELL;
    const double size = items[i].span * CELL;
    const double boxW = size - 8, boxH = size - LABEL - 8;
    Checker(cr, x + 4, y + 4, boxW, boxH);
    bool ok = false;
    Canvas picture = Canvas::FromPngFile(output.Resolve(items[i].path).string(), ok);
    // An unreadable picture is reported and leaves its checkerboard empty and unlabelled, while
    // the rest of the page is still drawn.
    if (!ok) {
      output.Fail("contact sheet cannot read " + items[i].path);
      continue;
    }
    // The cap of 1.0 keeps small pictures at their own size. A 240 by 240 picture in a one-cell
    // box of 172 by 154 gets min(0.72, 0.64), so its height decides.
    const double scale = std::min({boxW / picture.Width(), boxH / picture.Height(), 1.0});
    cairo_save(cr);
    cairo_translate(cr, x + 4 + (boxW - picture.Width() * scale) / 2,
                    y + 4 + (boxH - picture.Height() * scale) / 2);
    cairo_scale(cr, scale, scale);
    // The source is set after the scale because cairo ties a pattern to the transform in force at
    // that moment. The filter belongs to the pattern made here, so it can only be set afterwards.
    cairo_set_source_surface(cr, picture.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    std::string label = items[i].path;
    const std::size_t slash = label.find('/');
    if (slash != std::string::npos && items[i].span == 1) {
      label = label.substr(slash + 1);
    }
    DrawTextFit(cr, label, x + size / 2, y + size - LABEL / 2 - 3, size - 8,
                TextStyle{.size = 12, .fill = palette::INK, .bold = false});
  }
  output.WritePng("contact-sheet.png", sheet, "review");
}

}  // namespace assetgen
