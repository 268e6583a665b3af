// The five how-to-play tips, English and Chinese: the gesture drawn on the left of a white panel,
// the text on the right.

#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// Rings grow by 10 px and fade outwards: radii 20, 30 and 40 have alpha 0.75, 0.5 and 0.25. A
// fourth would be fully transparent, so count should stay at 3 or less.
void Ripples(cairo_t* cr, double cx, double cy, int count) {
  for (int i = 1; i <= count; ++i) {
    StrokePath(
        cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, 10.0 + i * 10, 0, 2 * M_PI); },
        palette::PRIMARY.WithAlpha(1.0 - 0.25 * i), 4);
  }
}

// The outline is built around the origin and then moved and turned, so the angle, in radians,
// pivots on (cx, cy). Each head takes 22 px, so length must exceed 44 or the heads would cross.
void DoubleArrow(cairo_t* cr, double cx, double cy, double length, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const auto shape = [&](cairo_t* c) {
    const double h = length / 2;
    cairo_move_to(c, -h, 0);
    cairo_line_to(c, -h + 22, -18);
    cairo_line_to(c, -h + 22, -7);
    cairo_line_to(c, h - 22, -7);
    cairo_line_to(c, h - 22, -18);
    cairo_line_to(c, h, 0);
    cairo_line_to(c, h - 22, 18);
    cairo_line_to(c, h - 22, 7);
    cairo_line_to(c, -h + 22, 7);
    cairo_line_to(c, -h + 22, 18);
    cairo_close_path(c);
  };
  DrawShape(cr, shape, palette::SECONDARY);
  cairo_restore(cr);
}

// The hand is drawn after the object and motion marks, so it lies on top of them. Tip 4 is handled
// by the default branch.
void DrawGesture(cairo_t* cr, int tip, double cx, double cy) {
  switch (tip) {
    case 0:
      DrawUnionShape(
          cr,
          [&](cairo_t* c) {
            CirclePath(c, cx - 30, cy + 40, 26);
            CirclePath(c, cx + 30, cy + 40, 26);
            CirclePath(c, cx, cy + 22, 32);
          },
          palette::LEAF);
      Ripples(cr, cx, cy + 20, 2);
      DrawPointingHand(cr, cx, cy + 20, 0.8);
      break;
    case 1:
      // A quarter turn stands the arrow upright, for swiping up or down.
      DoubleArrow(cr, cx - 50, cy, 150, M_PI / 2);
      Ripples(cr, cx + 30, cy + 10, 2);
      DrawPointingHand(cr, cx + 30, cy + 10, 0.8);
      break;
    case 2:
      DoubleArrow(cr, cx, cy + 55, 170, 0);
      DrawBasketball(cr, cx + 60, cy - 55, 20);
      DrawPointingHand(cr, cx - 10, cy + 30, 0.8);
      break;
    case 3:
      // The same arc is stroked twice: 16 px of ink under 9 px of colour leaves a 3.5 px rim on
      // each side. Cairo's y axis points down, so these angles pass over the top.
      StrokePath(
          cr, [&](cairo_t* c) { cairo_arc(c, cx, cy + 50, 70, 1.15 * M_PI, 1.85 * M_PI); },
          palette::INK, 16);
      StrokePath(
          cr, [&](cairo_t* c) { cairo_arc(c, cx, cy + 50, 70, 1.15 * M_PI, 1.85 * M_PI); },
          palette::SECONDARY, 9);
      DrawBasketball(cr, cx + 62, cy - 50, 20);
      DrawPointingHand(cr, cx - 20, cy + 10, 0.8);
      break;
    default:
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, cx - 60, cy + 44, 120, 12, 6); },
          palette::METAL);
      // The weights centre on the bar's two ends, at cx - 60 and cx + 60, and share its middle
      // height, cy + 50.
      for (int side : {-1, 1}) {
        DrawShape(
            cr, [&](cairo_t* c) { RoundedRectPath(c, cx + side * 60 - 12, cy + 22, 24, 56, 8); },
            palette::INK.Lighter(0.25));
      }
      Ripples(cr, cx, cy - 10, 3);
      DrawPointingHand(cr, cx, cy - 10, 0.8);
      TextStyle fast{
          .size = 30, .fill = palette::PRIMARY, .outline = palette::INK, .outlineWidth = 2.5};
      DrawText(cr, "x5", cx + 62, cy - 40, fast);
      break;
  }
}

}  // namespace

// The tip must be 0 to 4, since it indexes TIPS unchecked. At 760 x 260 the art square is 230 px
// wide, and the text starts at 270 with 466 px of width.
void DrawTipCard(cairo_t* cr, int tip, Lang lang, double w, double h) {
  DrawPanel(cr, 1.5, 1.5, w - 3, h - 3);
  const double art = h - 30;
  DrawShape(
      cr, [&](cairo_t* c) { RoundedRectPath(c, 16, 15, art, art, UI_RADIUS * 0.7); }, palette::SKY,
      Shade::None, 2.5);
  DrawGesture(cr, tip, 16 + art / 2, 15 + art / 2);
  const TextStyle style{.size = 32, .fill = palette::INK};
  const double textLeft = art + 40, textWidth = w - textLeft - 24;
  const std::vector<std::string> lines = WrapText(cr, texts::TIPS[tip].In(lang), style, textWidth);
  const double lineHeight = 46;
  // Line positions are balanced around the card's middle: at height 260, one line sits at 130 and
  // two at 107 and 153.
  const double top = h / 2 - lineHeight * (static_cast<double>(lines.size()) - 1) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawTextFit(cr, lines[i], textLeft + textWidth / 2, top + i * lineHeight, textWidth, style);
  }
}

void GenerateTips(Output& output) {
  for (int tip = 0; tip < 5; ++tip) {
    for (Lang lang : LANGS) {
      // A new canvas for each language keeps the cards apart; its size must match the one passed
      // to DrawTipCard.
      Canvas card(760, 260);
      DrawTipCard(card.Cr(), tip, lang, 760, 260);
      output.WritePng(
          "ui/tips/tip" + std::to_string(tip) + "_" + std::string(Suffix(lang)) + ".png", card,
          "image");
    }
  }
}

}  // namespace assetgen
