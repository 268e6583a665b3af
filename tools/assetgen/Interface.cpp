// Interface pictures: the title screen and its game cards, the buttons, panels, plates, loading
// bar, coins, the level-end reward pieces and the reward-not-ready indicator. Pictures with text
// come as an English and a Chinese file ("_en", "_cn").

#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Scenery.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

const TextStyle TITLE{.size = 48, .fill = palette::INK};
const TextStyle BUTTON{
    .size = 32, .fill = palette::WHITE, .outline = palette::INK.WithAlpha(0.35), .outlineWidth = 2};
// The full-strength outline keeps white letters readable on pictures that have no background of
// their own.
const TextStyle LABEL{
    .size = 32, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3};

// stem carries the folder but no ending: ui/title_logo becomes ui/title_logo_en.png.
std::string LangPath(const std::string& stem, Lang lang) {
  return stem + "_" + std::string(Suffix(lang)) + ".png";
}

// Moves first and scales second, so x and y are in the caller's units while draw works in its own
// units around the origin.
void Scaled(cairo_t* cr, double x, double y, double scale, auto&& draw) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  draw();
  cairo_restore(cr);
}

void DrawMuscleScene(cairo_t* cr) {
  // The trainee with both dumbbells raised, at full scale with feet at the origin.
  FrontPose pose;
  pose.seated = true;
  pose.sportswear = true;
  // The figure's own arms are switched off because straight ones holding the dumbbells are drawn
  // below.
  pose.drawArmLeft = false;
  pose.drawArmRight = false;
  pose.face = Face::Strain2;
  // The bench comes before the figure, so that the trainee sits in front of it.
  DrawShape(
      cr, [](cairo_t* c) { RoundedRectPath(c, -120, -68, 240, 22, 10); }, palette::BAD.Darker(0.1));
  DrawFrontFigure(cr, View::Front, pose, 0, 0);
  // The shoulders move down with the seated body.
  const double shoulderY = -FRONT_SHOULDER_Y + SEAT_DROP;
  for (int side : {-1, 1}) {
    ArmStyle style{.upper = 32, .lower = 28, .width = 15, .sportswear = true};
    const double angle = side < 0 ? 180 + 10 : -10;
    DrawStraightArm(cr, side * FRONT_SHOULDER_X, shoulderY, angle, style);
    // Works out the hand again from the arm above: 32 + 28 = 60 long and 10 degrees below level,
    // so 59.1 outward and 10.4 below the shoulder. A change to the arm's lengths or angle has to
    // be repeated here, or the dumbbell leaves the hand.
    const double hx = side * (FRONT_SHOULDER_X + 60 * std::cos(10 * M_PI / 180));
    const double hy = shoulderY + 60 * std::sin(10 * M_PI / 180);
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, hx - 5, hy - 40, 10, 80, 5); }, palette::METAL);
    // The weights cover the ends of the bar and leave 36 units free between them for the grip.
    for (int end : {-1, 1}) {
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, hx - 10, hy + end * 36 - 18, 20, 36, 7); },
          palette::INK.Lighter(0.25));
    }
  }
}

}  // namespace

// Paints the picture for one game into a rounded frame at (x, y). Everything inside is placed by
// fractions of w and h from the frame's corner, and figures are scaled by s, which is 1 at a
// height of 200; the title cards use 228 by 180, so s = 0.9. A game number other than 0, 1 or 2
// gets the last scene.
void DrawGameScene(cairo_t* cr, int game, double x, double y, double w, double h) {
  cairo_save(cr);
  // Drops leftovers of an earlier path, which would otherwise become part of the clip.
  cairo_new_path(cr);
  RoundedRectPath(cr, x, y, w, h, UI_RADIUS * 0.7);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  const double s = h / 200.0;
  switch (game) {
    case 0: {
      DrawSky(cr, w, h, 11);
      DrawHouse(cr, w * 0.55, h * 0.78, w * 0.6, h * 0.62, 1);
      // As tall as the whole picture, so it runs past the bottom; the clip cuts it off.
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, h * 0.78, w, h); }, palette::PAVEMENT);
      Scaled(cr, w * 0.3, h * 0.95, s * 0.55, [&] {
        SidePose look;
        look.face = Face::Suspicious;
        look.armFront = {-20, 40};
        DrawSideFigure(cr, Build::Boss, look, 0, 0, 1);
      });
      Scaled(cr, w * 0.78, h * 0.6, s * 0.55,
             [&] { DrawFrontHead(cr, Face::Suspicious, 0, 0, 0.5, false, false); });
      // Has to follow the head, which it half hides. At h = 180 the bush's top is at 174.6 - 98 *
      // 0.72 = 104 and the head's centre at 108, so roughly the upper half peeks out.
      Scaled(cr, w * 0.78, h * 0.97, s * 0.8, [&] {
        DrawUnionShape(
            cr,
            [](cairo_t* c) {
              CirclePath(c, -34, -40, 30);
              CirclePath(c, 34, -40, 30);
              CirclePath(c, 0, -62, 36);
              RoundedRectPath(c, -60, -44, 120, 44, 16);
            },
            palette::LEAF);
      });
      break;
    }
    case 1: {
      DrawSky(cr, w, h, 12);
      DrawFarCity(cr, w, h * 0.5, h * 0.3, 4);
      cairo_save(cr);
      cairo_translate(cr, 0, h * 0.45);
      cairo_scale(cr, s * 0.5, s * 0.5);
      // The band is drawn at a reduced scale, so its width is divided by that scale to span the
      // frame again: at s = 0.9, 228 / 0.45 = 507 units come out as 228.
      DrawStreetBand(cr, w / (s * 0.5), 0);
      cairo_restore(cr);
      Scaled(cr, w * 0.25, h * 0.92, s * 0.5, [&] {
        SidePose run;
        run.legFront = {40, 15};
        run.legBack = {-40, 70};
        run.armFront = {-35, 80};
        run.armBack = {35, 80};
        run.lean = 10;
        run.face = Face::Angry;
        run.steam = true;
        DrawSideFigure(cr, Build::Boss, run, 0, 0, 1);
      });
      // The runner is ahead of the boss and both face right. Their front and back legs swing
      // opposite ways, so the two strides differ.
      Scaled(cr, w * 0.7, h * 0.85, s * 0.6, [&] {
        SidePose run;
        run.legFront = {-30, 60};
        run.legBack = {40, 20};
        run.armFront = {35, 80};
        run.armBack = {-35, 80};
        run.lean = 10;
        run.face = Face::Scared;
        DrawSideFigure(cr, Build::Runner, run, 0, 0, 1);
      });
      break;
    }
    case 2: {
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, palette::HOUSES[4]);
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, h * 0.7, w, h); },
          palette::WOOD.Lighter(0.2));
      Scaled(cr, w * 0.45, h * 0.97, s * 0.62, [&] {
        FrontPose pose;
        pose.face = Face::Determined;
        pose.headTurn = 0.7;
        pose.armRight = {110, 5};
        pose.armLeft = {35, 40};
        DrawFrontFigure(cr, View::Front, pose, 0, 0);
        // Inside the scaled block, so the arc uses the figure's units and starts from its
        // shoulder.
        DrawMotionArc(cr, FRONT_SHOULDER_X, -FRONT_SHOULDER_Y, 58, 80, 30, 16);
      });
      // Outside the scaled block, so the radius has to be multiplied by s here.
      DrawBasketball(cr, w * 0.8, h * 0.4, 22 * s);
      break;
    }
    default: {
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, palette::HOUSES[3]);
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, h * 0.75, w, h); }, palette::STREET);
      Scaled(cr, w * 0.5, h * 0.97, s * 0.62, [&] { DrawMuscleScene(cr); });
      break;
    }
  }
  cairo_restore(cr);
  // Drawn after the clip is lifted and in the caller's coordinates, so the frame line keeps its
  // full width and covers the cut edge.
  StrokePath(
      cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, UI_RADIUS * 0.7); }, palette::INK, 3);
}

// Writes the background once, since it has no text, then the logo for each language and a card for
// each pair of game and language.
void GenerateTitleScreen(Output& output) {
  {
    Canvas bg(1280, 720);
    cairo_t* cr = bg.Cr();
    DrawSky(cr, 1280, 720, 21);
    DrawFarCity(cr, 1280, 430, 200, 9);
    const int widths[] = {300, 380, 260, 420};
    double x = -60;
    // Each house starts where the one before ended. From -60, the first four widths add up to 1360
    // and reach 1300, past the right edge at 1280, so the row leaves no gap on either side.
    for (int i = 0; i < 5; ++i) {
      const double w = widths[i % 4];
      DrawHouse(cr, x, 470, w, 300 + 30 * (i % 3), i + 2);
      x += w;
    }
    // Shares the height 470 with the houses, so the street starts where they stand.
    DrawStreetBand(cr, 1280, 470);
    // No figures on this street: the game cards, which show them, cover all of the street but a
    // strip below them, where only the figures' shoes would show.
    output.WritePng("ui/title_bg.png", bg, "image");
  }
  for (Lang lang : LANGS) {
    Canvas logo(720, 220);
    cairo_t* cr = logo.Cr();
    TextStyle shadow{.size = lang == Lang::En ? 118.0 : 112.0,
                     .fill = palette::PRIMARY.Darker(0.3),
                     .outline = palette::INK,
                     .outlineWidth = 7};
    TextStyle face = shadow;
    face.fill = palette::PRIMARY;
    // The darker copy goes first, 4 px right and 8 px down, and shows as a drop shadow beneath the
    // face.
    DrawTextFit(cr, texts::GAME_NAME.In(lang), 364, 118, 680, shadow);
    DrawTextFit(cr, texts::GAME_NAME.In(lang), 360, 110, 680, face);
    TextStyle shine = face;
    shine.fill = palette::WARNING;
    shine.outlineWidth = 0;
    // Repaints only what lies above y = 92, which gives the letters a lighter top. Text, place and
    // width limit must equal those of the face, or the two colours do not line up; the outline is
    // off so that the ink edge is kept.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 720, 92);
    cairo_clip(cr);
    DrawTextFit(cr, texts::GAME_NAME.In(lang), 360, 110, 680, shine);
    cairo_restore(cr);
    output.WritePng(LangPath("ui/title_logo", lang), logo, "image");
  }
  // Game cards: the game's picture, its name and a plate for the best score (filled at run time).
  for (int game = 0; game < 4; ++game) {
    for (Lang lang : LANGS) {
      constexpr double W = 260, H = 340;
      // The extra height is for the part of the button that lies below its face.
      Canvas card(static_cast<int>(W), static_cast<int>(H + BUTTON_BASE + 2));
      cairo_t* cr = card.Cr();
      // Indexed by game, in the same order as the scenes in DrawGameScene and the names in
      // texts::GAMES. A fifth game needs an entry in each.
      const Color colors[] = {palette::SECONDARY, palette::PRIMARY, palette::GOOD,
                              palette::HOUSES[3].Darker(0.3)};
      DrawButton(cr, 1.5, 1.5, W - 3, H - 3, colors[game]);
      DrawGameScene(cr, game, 16, 16, W - 32, 180);
      DrawTextFit(cr, texts::GAMES[game].In(lang), W / 2, 228, W - 36, BUTTON);
      DrawPlate(cr, 22, 262, W - 44, 58, palette::WHITE);
      TextStyle best{.size = 24, .fill = colors[game].Darker(0.2)};
      // Set to the left, which keeps the rest of the plate free for the number.
      DrawText(cr, texts::BEST.In(lang), 38, 300, best, Align::Left);
      output.WritePng(LangPath("ui/card_game" + std::to_string(game), lang), card, "image");
    }
  }
}

void GenerateButtons(Output& output) {
  // Writes a normal and a pressed picture on canvases of the same size, so swapping them does not
  // move the button. The 3 px added to the height are a margin of 1.5 above and below for the
  // outline.
  const auto blank = [&](const std::string& name, double w, double h, Color color) {
    for (Pressed pressed : {Pressed::No, Pressed::Yes}) {
      Canvas canvas(static_cast<int>(w), static_cast<int>(h + BUTTON_BASE + 3));
      DrawButton(canvas.Cr(), 1.5, 1.5, w - 3, h, color, pressed);
      output.WritePng("ui/" + name + (pressed == Pressed::Yes ? "_pressed" : "") + ".png", canvas,
                      "image");
    }
  };
  blank("button_primary", 240, 96, palette::PRIMARY);
  blank("button_secondary", 240, 96, palette::SECONDARY);
  blank("button_next", 300, 96, palette::PRIMARY);

  // DrawButton returns the height at which the content belongs, so the icon is centred on the face
  // and not on the whole canvas. draw receives that centre and an icon size of 0.8 times the
  // button, 96 for a button of 120.
  const auto icon = [&](const std::string& name, double size, Color color, auto&& draw) {
    Canvas canvas(static_cast<int>(size), static_cast<int>(size + BUTTON_BASE + 3));
    const double cy = DrawButton(canvas.Cr(), 1.5, 1.5, size - 3, size - 3, color);
    draw(canvas.Cr(), size / 2, cy, size * 0.8);
    output.WritePng("ui/" + name + ".png", canvas, "image");
  };
  icon("button_leaderboard", 120, palette::SECONDARY,
       [](cairo_t* cr, double x, double y, double s) { DrawTrophy(cr, x, y + 4, s); });
  icon("button_settings", 120, palette::SECONDARY,
       [](cairo_t* cr, double x, double y, double s) { DrawGear(cr, x, y, s); });
  icon("button_close", 96, palette::BAD,
       [](cairo_t* cr, double x, double y, double s) { DrawCross(cr, x, y, s); });
  icon("button_back", 110, palette::SECONDARY,
       [](cairo_t* cr, double x, double y, double s) { DrawHomeIcon(cr, x, y, s); });
  icon("button_replay", 140, palette::PRIMARY,
       [](cairo_t* cr, double x, double y, double s) { DrawReplayIcon(cr, x, y, s); });
  icon("button_sound_on", 120, palette::SECONDARY,
       [](cairo_t* cr, double x, double y, double s) { DrawSpeaker(cr, x, y, s, Muted::No); });
  // The muted states also change the face to METAL, so they differ by more than the icon.
  icon("button_sound_off", 120, palette::METAL,
       [](cairo_t* cr, double x, double y, double s) { DrawSpeaker(cr, x, y, s, Muted::Yes); });
  icon("button_music_on", 120, palette::SECONDARY,
       [](cairo_t* cr, double x, double y, double s) { DrawMusicNotes(cr, x, y, s, Muted::No); });
  icon("button_music_off", 120, palette::METAL,
       [](cairo_t* cr, double x, double y, double s) { DrawMusicNotes(cr, x, y, s, Muted::Yes); });
  for (int direction : {-1, 1}) {
    // These sizes are written out: 1.5 + 100 leaves 8.5 px under the button. They do not follow
    // BUTTON_BASE, so check them when it changes; the same goes for the privacy and reward
    // buttons.
    Canvas canvas(76, 110);
    DrawButton(canvas.Cr(), 1.5, 1.5, 73, 100, palette::PRIMARY);
    DrawArrowIcon(canvas.Cr(), 38, 51, 56, direction);
    output.WritePng(direction < 0 ? "ui/arrow_left.png" : "ui/arrow_right.png", canvas, "image");
  }
  for (Lang lang : LANGS) {
    Canvas privacy(320, 88);
    const double cy = DrawButton(privacy.Cr(), 1.5, 1.5, 317, 78, palette::SECONDARY);
    DrawShield(privacy.Cr(), 46, cy, 56);
    // Text centred at 190 and at most 210 wide starts no further left than 85, clear of the shield
    // around 46.
    DrawTextFit(privacy.Cr(), texts::PRIVACY.In(lang), 190, cy, 210, BUTTON);
    output.WritePng(LangPath("ui/button_privacy", lang), privacy, "image");
    // Next-game labels, drawn over button_next.
    const std::pair<const Words*, std::string> labels[] = {
        {&texts::NEXT_ESCAPE, "ui/label_next_escape"},
        {&texts::NEXT_SPY_ON, "ui/label_next_spyon"},
        {&texts::BACK_TO_MENU, "ui/label_back_menu"}};
    // 280 wide to fit on the 300 px button, with the text held to 264 so that 8 px stay free on
    // each side for the outline.
    for (const auto& [words, stem] : labels) {
      Canvas label(280, 64);
      DrawTextFit(label.Cr(), words->In(lang), 140, 32, 264, LABEL);
      output.WritePng(LangPath(stem, lang), label, "image");
    }
    Canvas more(280, 64);
    DrawTextFit(more.Cr(), texts::MORE_GAMES.In(lang), 140, 32, 264, LABEL);
    output.WritePng(LangPath("ui/label_more_games", lang), more, "image");
    Canvas start(400, 72);
    DrawTextFit(start.Cr(), texts::TAP_TO_START.In(lang), 200, 36, 380, LABEL);
    output.WritePng(LangPath("ui/label_tap_to_start", lang), start, "image");
  }
}

void GeneratePanels(Output& output) {
  {
    // A 9-slice panel: corners of 32 px, stretch the middle.
    Canvas panel(96, 96);
    DrawPanel(panel.Cr(), 1.5, 1.5, 93, 93);
    output.WritePng("ui/panel.png", panel, "image");
    Canvas dim(16, 16);
    FillPath(
        dim.Cr(), [](cairo_t* c) { cairo_rectangle(c, 0, 0, 16, 16); }, palette::DIM);
    output.WritePng("ui/dim.png", dim, "image");
  }
  const auto titled = [&](const std::string& stem, const Words& title, double w, double h,
                          Color band) {
    for (Lang lang : LANGS) {
      Canvas canvas(static_cast<int>(w), static_cast<int>(h));
      cairo_t* cr = canvas.Cr();
      DrawPanel(cr, 1.5, 30, w - 3, h - 31.5);
      DrawButton(cr, w * 0.2, 1.5, w * 0.6, 70, band);
      DrawTextFit(
          cr, title.In(lang), w / 2, 36, w * 0.55,
          TextStyle{
              .size = 48, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3});
      output.WritePng(LangPath(stem, lang), canvas, "image");
    }
  };
  titled("ui/panel_settings", texts::SETTINGS, 640, 480, palette::SECONDARY);
  titled("ui/panel_failed", texts::LEVEL_FAILED, 680, 500, palette::BAD);
  titled("ui/panel_more_games", texts::MORE_GAMES, 900, 520, palette::PRIMARY);
  titled("ui/panel_coins", texts::COINS, 600, 460, palette::COIN_RIM);
  titled("ui/panel_time", texts::MORE_TIME, 600, 420, palette::SECONDARY);
  {
    // Untitled boards: the level-end screens put their own ribbon on top, the gallery's cards
    // their own picture and caption.
    Canvas board(760, 560);
    DrawPanel(board.Cr(), 1.5, 1.5, 757, 557);
    output.WritePng("ui/panel_board.png", board, "image");
    Canvas card(300, 210);
    DrawPanel(card.Cr(), 1.5, 1.5, 297, 207);
    output.WritePng("ui/panel_card.png", card, "image");
  }

  // Score plates: a blank one for the running score and labelled ones for best and score.
  Canvas plate(260, 84);
  DrawPlate(plate.Cr(), 1.5, 1.5, 257, 81, palette::INK.WithAlpha(0.55));
  output.WritePng("ui/score_plate.png", plate, "image");
  for (Lang lang : LANGS) {
    for (const auto& [words, stem] : {std::pair{&texts::BEST, std::string("ui/plate_best")},
                                      std::pair{&texts::SCORE, std::string("ui/plate_score")}}) {
      Canvas labelled(340, 84);
      DrawPlate(labelled.Cr(), 1.5, 1.5, 337, 81, palette::WHITE);
      DrawPlate(labelled.Cr(), 8, 8, 128, 68, palette::PRIMARY);
      DrawTextFit(labelled.Cr(), words->In(lang), 72, 42, 112, BUTTON);
      output.WritePng(LangPath(stem, lang), labelled, "image");
    }
    // The failed screen's new-best mark: a tilted yellow sticker with a star, laid over the
    // corner of the plates.
    Canvas mark(230, 120);
    cairo_t* m = mark.Cr();
    cairo_translate(m, 115, 60);
    cairo_rotate(m, -0.14);
    DrawButton(m, -100, -38, 200, 70, palette::WARNING);
    DrawStar(m, -88, -34, 20, palette::PRIMARY, -12);
    DrawTextFit(
        m, texts::NEW_BEST.In(lang), 6, -3, 168,
        TextStyle{.size = 34, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3});
    output.WritePng(LangPath("ui/mark_new_best", lang), mark, "image");
    Canvas loading(360, 60);
    DrawTextFit(loading.Cr(), texts::LOADING.In(lang), 180, 30, 340, LABEL);
    output.WritePng(LangPath("ui/label_loading", lang), loading, "image");
  }
  // Loading bar: the frame and the fill that is stretched from the left.
  Canvas frame(620, 56);
  DrawPlate(frame.Cr(), 1.5, 1.5, 617, 53, palette::INK.WithAlpha(0.6));
  StrokePath(
      frame.Cr(), [](cairo_t* c) { RoundedRectPath(c, 5, 5, 610, 46, 23); }, palette::WHITE, 3);
  output.WritePng("ui/loading_frame.png", frame, "image");
  Canvas fill(600, 36);
  cairo_t* cr = fill.Cr();
  FillPath(
      cr, [](cairo_t* c) { RoundedRectPath(c, 0, 0, 600, 36, 18); }, palette::PRIMARY);
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRectPath(cr, 0, 0, 600, 36, 18);
  cairo_clip(cr);
  for (int i = 0; i < 30; ++i) {
    FillPath(
        cr,
        [&](cairo_t* c) {
          cairo_move_to(c, i * 30.0, 36);
          cairo_line_to(c, i * 30.0 + 14, 36);
          cairo_line_to(c, i * 30.0 + 34, 0);
          cairo_line_to(c, i * 30.0 + 20, 0);
          cairo_close_path(c);
        },
        palette::WARNING.WithAlpha(0.45));
  }
  FillPath(
      cr, [](cairo_t* c) { RoundedRectPath(c, 10, 4, 580, 9, 4.5); },
      palette::WHITE.WithAlpha(0.35));
  cairo_restore(cr);
  output.WritePng("ui/loading_fill.png", fill, "image");

  // Coins.
  Canvas coin(64, 64);
  DrawCoin(coin.Cr(), 32, 32, 29);
  output.WritePng("ui/coin.png", coin, "image");
  Canvas coinLarge(128, 128);
  DrawCoin(coinLarge.Cr(), 64, 64, 60);
  output.WritePng("ui/coin_large.png", coinLarge, "image");
  // The chest the reward coins fly into: with a "+" where it is the button of the coin offer.
  for (const bool addBadge : {true, false}) {
    Canvas chest(128, 104);
    DrawCoinChest(chest.Cr(), 62, 54, 104, addBadge);
    output.WritePng(addBadge ? "ui/coin_chest_add.png" : "ui/coin_chest.png", chest, "image");
  }
  Canvas chestLarge(220, 180);
  DrawCoinChest(chestLarge.Cr(), 110, 92, 190, false);
  output.WritePng("ui/coin_chest_large.png", chestLarge, "image");

  // The reward-not-ready indicator laid over a reward button: a dim badge with an hourglass.
  Canvas waiting(96, 96);
  cairo_t* w = waiting.Cr();
  DrawPlate(w, 1.5, 1.5, 93, 93, palette::INK.WithAlpha(0.7));
  StrokePath(
      w, [](cairo_t* c) { cairo_arc(c, 48, 48, 34, 0, 2 * M_PI); }, palette::WHITE.WithAlpha(0.3),
      6);
  StrokePath(
      w, [](cairo_t* c) { cairo_arc(c, 48, 48, 34, -M_PI / 2, M_PI * 0.6); }, palette::WARNING, 6);
  DrawShape(
      w,
      [](cairo_t* c) {
        PolygonPath(c, {{34, 28}, {62, 28}, {50, 48}, {62, 68}, {34, 68}, {46, 48}});
      },
      palette::WHITE, Shade::None, 2.5);
  FillPath(
      w,
      [](cairo_t* c) {
        PolygonPath(c, {{40, 66}, {56, 66}, {48, 56}});
      },
      palette::WARNING);
  output.WritePng("ui/ad_loading.png", waiting, "image");
}

void GenerateRewardPieces(Output& output) {
  for (Lang lang : LANGS) {
    for (const auto& [words, stem, color] :
         {std::tuple{&texts::LEVEL_COMPLETE, std::string("ui/title_level_complete"), palette::GOOD},
          std::tuple{&texts::LEVEL_FAILED, std::string("ui/title_level_failed"), palette::BAD}}) {
      Canvas ribbon(620, 150);
      cairo_t* cr = ribbon.Cr();
      for (int side : {-1, 1}) {
        DrawShape(
            cr,
            [&](cairo_t* c) {
              const double x = 310 + side * 250;
              cairo_move_to(c, x, 50);
              cairo_line_to(c, x + side * 56, 50);
              cairo_line_to(c, x + side * 36, 84);
              cairo_line_to(c, x + side * 56, 118);
              cairo_line_to(c, x, 118);
              cairo_close_path(c);
            },
            color.Darker(0.3));
      }
      DrawButton(cr, 60, 20, 500, 92, color);
      DrawTextFit(
          cr, words->In(lang), 310, 66, 440,
          TextStyle{
              .size = 48, .fill = palette::WHITE, .outline = palette::INK, .outlineWidth = 3});
      output.WritePng(LangPath(stem, lang), ribbon, "image");
    }
    Canvas reward(460, 104);
    const double cy = DrawButton(reward.Cr(), 1.5, 1.5, 457, 94, palette::PRIMARY);
    // The not-ready hourglass covers the video sign (x 14 to 90), so the words begin right of it.
    DrawVideoIcon(reward.Cr(), 52, cy, 64);
    DrawTextFit(reward.Cr(), texts::WATCH_AD.In(lang), 276, cy, 316, BUTTON);
    output.WritePng(LangPath("ui/button_reward", lang), reward, "image");
    Canvas noThanks(240, 60);
    DrawTextFit(noThanks.Cr(), texts::NO_THANKS.In(lang), 120, 30, 220,
                TextStyle{.size = 30,
                          .fill = palette::WHITE.WithAlpha(0.9),
                          .outline = palette::INK,
                          .outlineWidth = 2.5});
    StrokePath(
        noThanks.Cr(),
        [](cairo_t* c) {
          cairo_move_to(c, 40, 50);
          cairo_line_to(c, 200, 50);
        },
        palette::WHITE.WithAlpha(0.8), 2);
    output.WritePng(LangPath("ui/button_no_thanks", lang), noThanks, "image");
  }
  // The multiplier bar: seven equal segments 1.5 2 2.5 3 2.5 2 1.5, hottest in the middle.
  const double ratios[] = {1.5, 2, 2.5, 3, 2.5, 2, 1.5};
  const Color heat[] = {palette::SECONDARY, palette::GOOD, palette::WARNING, palette::BAD};
  constexpr double SEG = 100;
  Canvas bar(static_cast<int>(SEG * 7 + 12), 92);
  cairo_t* cr = bar.Cr();
  DrawPlate(cr, 1.5, 1.5, SEG * 7 + 9, 89, palette::INK.WithAlpha(0.7));
  for (int i = 0; i < 7; ++i) {
    const int level = static_cast<int>((ratios[i] - 1.5) * 2);
    const double x = 8 + i * SEG;
    DrawShape(
        cr, [&](cairo_t* c) { RoundedRectPath(c, x + 2, 10, SEG - 4, 72, 12); }, heat[level],
        Shade::Soft, 2.5);
    char text[16];
    std::snprintf(text, sizeof text, "x%g", ratios[i]);
    DrawTextFit(cr, text, x + SEG / 2, 46, SEG - 14, LABEL);
  }
  output.WritePng("ui/multiplier_bar.png", bar, "image");
  Canvas arrow(56, 64);
  DrawShape(
      arrow.Cr(),
      [](cairo_t* c) {
        PolygonPath(c, {{6, 6}, {50, 6}, {28, 58}});
      },
      palette::WHITE);
  output.WritePng("ui/multiplier_arrow.png", arrow, "image");

  // End badges: frame 0 a win (trophy in a burst), frame 1 a loss (a cracked grey trophy).
  for (int win = 1; win >= 0; --win) {
    Canvas badge(320, 320);
    cairo_t* b = badge.Cr();
    if (win == 1) {
      for (int i = 0; i < 12; ++i) {
        FillPath(
            b,
            [&](cairo_t* c) {
              const double a0 = i * M_PI / 6, a1 = a0 + M_PI / 12;
              cairo_move_to(c, 160, 160);
              cairo_line_to(c, 160 + 158 * std::cos(a0), 160 + 158 * std::sin(a0));
              cairo_line_to(c, 160 + 158 * std::cos(a1), 160 + 158 * std::sin(a1));
              cairo_close_path(c);
            },
            palette::WARNING.WithAlpha(0.55));
      }
    }
    DrawShape(
        b, [](cairo_t* c) { CirclePath(c, 160, 160, 110); }, win ? palette::GOOD : palette::METAL);
    DrawTrophy(b, 160, 166, 190);
    if (win == 0) {
      StrokePath(
          b,
          [](cairo_t* c) {
            cairo_move_to(c, 140, 96);
            cairo_line_to(c, 160, 126);
            cairo_line_to(c, 146, 146);
            cairo_line_to(c, 170, 176);
          },
          palette::INK, 5);
    } else {
      DrawStar(b, 70, 80, 22, palette::WARNING, 10);
      DrawStar(b, 258, 92, 18, palette::WARNING, -12);
    }
    output.WritePng(win ? "ui/end_win.png" : "ui/end_lose.png", badge, "image");
  }
}

}  // namespace assetgen
