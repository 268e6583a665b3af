#pragma once
// Widgets: the interface vocabulary (buttons with their darker base, panels, plates, icons, the
// coin, the gloved hand, the ball, wrapped text) shared by the interface, tip, language and
// catalogue pictures.

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Texts.h"

namespace assetgen {

enum class Pressed { No, Yes };

// Radius of every interface rectangle and the depth of a button's base, in pixels.
inline constexpr double UI_RADIUS = 24;
inline constexpr double BUTTON_BASE = 6;
inline constexpr double BUTTON_PRESS = 4;

// A button face of w x h whose top is at y (pressed: BUTTON_PRESS lower), with its base under it;
// the picture needs h + BUTTON_BASE pixels. Returns the face's vertical centre.
double DrawButton(cairo_t* cr, double x, double y, double w, double h, Color color,
                  Pressed pressed = Pressed::No);
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, Color fill = palette::PANEL);
void DrawPlate(cairo_t* cr, double x, double y, double w, double h, Color fill);

void DrawTrophy(cairo_t* cr, double cx, double cy, double size);
void DrawGear(cairo_t* cr, double cx, double cy, double size);
void DrawCross(cairo_t* cr, double cx, double cy, double size, Color color = palette::WHITE);
// An arrow pointing left (`direction` -1) or right (+1).
void DrawArrowIcon(cairo_t* cr, double cx, double cy, double size, int direction,
                   Color color = palette::WHITE);
void DrawReplayIcon(cairo_t* cr, double cx, double cy, double size);
enum class Muted { No, Yes };
void DrawSpeaker(cairo_t* cr, double cx, double cy, double size, Muted muted);
// Two beamed eighth notes, the music switch; muted adds the same red cross as the speaker.
void DrawMusicNotes(cairo_t* cr, double cx, double cy, double size, Muted muted);
void DrawShield(cairo_t* cr, double cx, double cy, double size);
void DrawVideoIcon(cairo_t* cr, double cx, double cy, double size);
void DrawHomeIcon(cairo_t* cr, double cx, double cy, double size);
void DrawCoin(cairo_t* cr, double cx, double cy, double radius);
// The coin chest the reward coins fly into: a wooden chest w wide, its lid a little open on a few
// coins, centred on (cx, cy); `addBadge` puts a round "+" on its shoulder (a button that gets
// more). It carries no number: nothing counts the coins.
void DrawCoinChest(cairo_t* cr, double cx, double cy, double w, bool addBadge);
void DrawBasketball(cairo_t* cr, double cx, double cy, double r);
// A white-gloved hand pointing down with its fingertip at (tipX, tipY).
void DrawPointingHand(cairo_t* cr, double tipX, double tipY, double scale);

// Splits text into lines no wider than maxWidth: at spaces for English, between characters for
// Chinese (punctuation never starts a line).
std::vector<std::string> WrapText(cairo_t* cr, std::string_view text, const TextStyle& style,
                                  double maxWidth);

// A small picture of one mini-game (0 spy on, 1 escape, 2 basketball, 3 muscle) filling the box.
void DrawGameScene(cairo_t* cr, int game, double x, double y, double w, double h);
// A tip picture: the gesture on the left, the text on the right, on a white panel of w x h.
void DrawTipCard(cairo_t* cr, int tip, Lang lang, double w, double h);

}  // namespace assetgen
