#include "tools/assetgen/AppIcon.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/assetgen/Paint.h"

namespace assetgen {
namespace {

cairo_status_t AppendSvg(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Strokes the path `width` units wide (StrokePath takes pixels of the finished picture).
void StrokeUnits(cairo_t* cr, const PathFn& path, Color color, double width) {
  cairo_new_path(cr);
  path(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// cairo numbers an SVG's clip paths and surfaces from counters shared by the whole process, so
// the numbers depend on what the other generator threads drew first. Renumbered in the order they
// appear, the same drawing gives the same file every time.
std::string RenumberIds(const std::string& svg) {
  static const std::regex id(R"(\b(clip|surface|pattern|mask|image|glyph)(\d+)\b)");
  std::map<std::string, std::map<std::string, int>> numbers;
  std::string out;
  auto last = svg.cbegin();
  for (std::sregex_iterator it(svg.begin(), svg.end(), id), end; it != end; ++it) {
    const std::smatch& m = *it;
    auto& kind = numbers[m[1].str()];
    const auto [entry, added] = kind.emplace(m[2].str(), static_cast<int>(kind.size()) + 1);
    out.append(last, m[0].first);
    out += m[1].str() + std::to_string(entry->second);
    last = m[0].second;
  }
  out.append(last, svg.cend());
  return out;
}

}  // namespace

void DrawAppSymbol(cairo_t* cr) {
  // How many units one pixel of the finished icon spans: 300 / its side.
  const double pixel = UserWidth(cr, 1.0);
  const bool tiny = pixel > 300.0 / 32.0;
  ClipTo(cr, [](cairo_t* c) { RoundedRectPath(c, 8, 8, 284, 284, 64); });
  FillPath(
      cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, 300, 300); }, palette::PRIMARY);
  if (!tiny) {
    // Speed lines behind him: he is dashing.
    for (int i = 0; i < 3; ++i) {
      const double y = 205 + i * 32;
      StrokeUnits(
          cr,
          [y, i](cairo_t* c) {
            cairo_move_to(c, 24, y);
            cairo_line_to(c, 62 - i * 10, y);
          },
          palette::WHITE, 12);
    }
  }
  // Shoulders in the dark suit, the white shirt's V and the red tie: the widest shapes first, so
  // that at 16 pixels the tie is still a few pixels of red on white.
  FillPath(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 40, 300);
        cairo_curve_to(c, 40, 215, 80, 190, 150, 190);
        cairo_curve_to(c, 220, 190, 260, 215, 260, 300);
        cairo_close_path(c);
      },
      palette::SUIT);
  FillPath(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{105, 192}, {195, 192}, {150, 300}});
      },
      palette::BOSS_SHIRT);
  FillPath(
      cr,
      [](cairo_t* c) {
        PolygonPath(c, {{132, 196}, {168, 196}, {178, 280}, {150, 300}, {122, 280}});
      },
      palette::TIE);
  // The head, with the boss's hair, frown and moustache.
  FillPath(
      cr, [](cairo_t* c) { CirclePath(c, 150, 118, 72); }, palette::BOSS_SKIN);
  FillPath(
      cr,
      [](cairo_t* c) {
        cairo_arc(c, 150, 118, 72, 3.5, 5.9);
        cairo_close_path(c);
      },
      palette::HAIR);
  StrokeUnits(
      cr,
      [](cairo_t* c) {
        cairo_move_to(c, 104, 100);
        cairo_line_to(c, 138, 114);
        cairo_move_to(c, 196, 100);
        cairo_line_to(c, 162, 114);
      },
      palette::INK, std::max(14.0, 1.2 * pixel));
  FillPath(
      cr, [](cairo_t* c) { EllipsePath(c, 150, 152, 34, 12); }, palette::MOUSTACHE);
  cairo_restore(cr);
  StrokeUnits(
      cr, [](cairo_t* c) { RoundedRectPath(c, 8, 8, 284, 284, 64); }, palette::INK,
      std::max(8.0, pixel));
}

void WriteScalableIcon(Output& output) {
  std::vector<std::uint8_t> bytes;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(AppendSvg, &bytes, 300, 300);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  DrawAppSymbol(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok || bytes.empty()) {
    output.Fail("cannot draw icons/scalable.svg");
    return;
  }
  output.WriteText("icons/scalable.svg", RenumberIds(std::string(bytes.begin(), bytes.end())),
                   "icon");
}

}  // namespace assetgen
