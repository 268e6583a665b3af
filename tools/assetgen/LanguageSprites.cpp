// World pictures that carry text, as two-frame sprite sheets (English frame 0, Chinese frame 1)
// for the sprite language adapter: the five tips, the start prompt, the game names, the toy
// box's sign and the gym's sign.

#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/SpriteSheet.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

template <typename Draw>
void WritePair(Output& output, const std::string& name, int w, int h, Draw&& draw) {
  SpriteSheet sheet(name, w, h);
  for (Lang lang : LANGS) {
    Canvas frame = sheet.NewFrame();
    draw(frame.Cr(), lang);
    sheet.Add(std::move(frame), Trim::Keep);
  }
  sheet.SetNote("frame 0 English, frame 1 Chinese");
  if (!sheet.Write(output, "sprites/lang")) {
    output.Fail(name);
  }
}

}  // namespace

void GenerateLanguageSprites(Output& output) {
  for (int tip = 0; tip < 5; ++tip) {
    WritePair(output, "tip" + std::to_string(tip), 760, 260,
              [&](cairo_t* cr, Lang lang) { DrawTipCard(cr, tip, lang, 760, 260); });
  }
  WritePair(output, "tap_to_start", 420, 96, [](cairo_t* cr, Lang lang) {
    const double cy = DrawButton(cr, 1.5, 1.5, 417, 86, palette::PRIMARY);
    DrawTextFit(cr, texts::TAP_TO_START.In(lang), 210, cy, 380,
                TextStyle{.size = 32,
                          .fill = palette::WHITE,
                          .outline = palette::INK.WithAlpha(0.35),
                          .outlineWidth = 2});
  });
  // The toy box's sign: a wooden board hung on the playroom's wall.
  WritePair(output, "toy_box_sign", 420, 150, [](cairo_t* cr, Lang lang) {
    StrokePath(
        cr,
        [](cairo_t* c) {
          cairo_move_to(c, 110, 40);
          cairo_line_to(c, 210, 6);
          cairo_line_to(c, 310, 40);
        },
        palette::INK, 4);
    DrawShape(
        cr, [](cairo_t* c) { RoundedRectPath(c, 12, 34, 396, 106, 20); }, palette::WOOD);
    FillPath(
        cr, [](cairo_t* c) { CirclePath(c, 210, 8, 6); }, palette::INK);
    DrawTextFit(
        cr, texts::TOY_BOX.In(lang), 210, 87, 350,
        TextStyle{
            .size = 52, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3.5});
  });
  // The gym's sign: a white board on the gym's wall, the size it had when it was painted on the
  // background (150 x 90 at the background's scale).
  WritePair(output, "gym_sign", 210, 126, [](cairo_t* cr, Lang lang) {
    DrawShape(
        cr, [](cairo_t* c) { RoundedRectPath(c, 3, 3, 204, 120, 11); }, palette::WHITE);
    DrawTextFit(cr, texts::GYM.In(lang), 105, 63, 176,
                TextStyle{.size = 56, .fill = palette::PRIMARY});
  });
  for (int game = 0; game < 4; ++game) {
    WritePair(output, "game_name" + std::to_string(game), 360, 72, [&](cairo_t* cr, Lang lang) {
      DrawTextFit(
          cr, texts::GAMES[game].In(lang), 180, 36, 340,
          TextStyle{
              .size = 48, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3.5});
    });
  }
}

}  // namespace assetgen
