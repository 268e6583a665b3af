// The demo cross-promotion catalogue, laid out as a catalogue server's "/app/" folder: one
// catalogue file per store under jsons/, the icons under imgs/ and short videos under videos/.
// One entry is this game itself (icon "bossdash"), so the client's self-exclusion shows. The other
// entries also carry what the desktop's house ads say of them ("houseAd": name and pitch in both
// languages), which the catalogue client does not read: this table is the one list of the
// studio's other games.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Scenery.h"
#include "tools/assetgen/Texts.h"
#include "tools/assetgen/VideoEncoder.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// Raised whenever the icons change, so that a client with the old ones cached fetches them again.
constexpr int CATALOGUE_UPDATED = 4;
constexpr int VIDEO_W = 320, VIDEO_H = 180, VIDEO_FPS = 15, VIDEO_FRAMES = 30;

struct DemoGame {
  std::string name;   // Icon file stem: the catalogue client takes it as the game's name.
  std::string title;  // The catalogue's name of the game.
  std::string package;
  std::string product;  // The identifier in the ONE store.
  bool hasVideo;
  // The house ads' name and pitch; empty for this game, which advertises nothing to itself.
  Words adName;
  Words pitch;
};

const std::vector<DemoGame>& Games() {
  // Video order: bossdash, jellyjump, paperplane (CATALOGUE_VIDEO_COUNT).
  static const std::vector<DemoGame> games = {
      {"bossdash", "Boss Dash", "com.example.bossdash", "0000770001", true, {}, {}},
      {"jellyjump",
       "Jelly Jump",
       "com.example.jellyjump",
       "0000770002",
       true,
       {"Jelly Jump", "果冻跳跳"},
       {"Bounce a wobbly jelly up an endless tower of clouds!",
        "带着Q弹的果冻，跳上无尽的云朵高塔！"}},
      {"paperplane",
       "Paper Plane",
       "com.example.paperplane",
       "0000770003",
       true,
       {"Paper Plane", "纸飞机"},
       {"Fold it, throw it and see how far your plane can glide!",
        "折好纸飞机用力一掷，看它能飞多远！"}},
      {"fruitstack",
       "Fruit Stack",
       "com.example.fruitstack",
       "0000770004",
       false,
       {"Fruit Stack", "水果叠叠乐"},
       {"Stack juicy fruit sky-high before the tower topples!",
        "把多汁的水果越叠越高，别让它倒下！"}},
  };
  return games;
}

void Jelly(cairo_t* cr, double cx, double footY, double size, double squash) {
  const double h = size * squash, w = size * (2 - squash);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, cx - w / 2, footY);
        cairo_curve_to(c, cx - w / 2, footY - h * 1.2, cx + w / 2, footY - h * 1.2, cx + w / 2,
                       footY);
        cairo_close_path(c);
      },
      palette::GOOD.Lighter(0.2));
  for (int side : {-1, 1}) {
    FillPath(
        cr,
        [&](cairo_t* c) {
          EllipsePath(c, cx + side * w * 0.16, footY - h * 0.5, size * 0.06, size * 0.09);
        },
        palette::INK);
  }
  FillPath(
      cr,
      [&](cairo_t* c) { EllipsePath(c, cx - w * 0.22, footY - h * 0.72, size * 0.1, size * 0.05); },
      palette::WHITE.WithAlpha(0.6));
}

void Plane(cairo_t* cr, double cx, double cy, double size, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  DrawShape(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, size * 0.5, 0);
        cairo_line_to(c, -size * 0.5, -size * 0.3);
        cairo_line_to(c, -size * 0.25, 0);
        cairo_line_to(c, -size * 0.5, size * 0.22);
        cairo_close_path(c);
      },
      palette::WHITE);
  StrokePath(
      cr,
      [&](cairo_t* c) {
        cairo_move_to(c, size * 0.5, 0);
        cairo_line_to(c, -size * 0.25, 0);
      },
      palette::INK, 2.5);
  cairo_restore(cr);
}

void Fruit(cairo_t* cr, double cx, double cy, double r, int kind) {
  const Color colors[] = {palette::BAD, palette::PRIMARY, palette::WARNING, palette::GOOD};
  DrawShape(
      cr, [&](cairo_t* c) { CirclePath(c, cx, cy, r); }, colors[kind % 4]);
  DrawShape(
      cr, [&](cairo_t* c) { EllipsePath(c, cx + r * 0.3, cy - r * 1.05, r * 0.3, r * 0.15); },
      palette::LEAF, Shade::None, 2);
  FillPath(
      cr, [&](cairo_t* c) { EllipsePath(c, cx - r * 0.35, cy - r * 0.35, r * 0.2, r * 0.12); },
      palette::WHITE.WithAlpha(0.6));
}

// One frame of a game's promotional clip (t from 0 to 1 over the clip), or its icon art (t < 0).
void DrawPromo(cairo_t* cr, int game, double w, double h, double t) {
  const double phase = t < 0 ? 0.3 : t;
  switch (game) {
    case 0: {
      DrawSky(cr, w, h, 31);
      const double scroll = std::fmod(phase * 640, 160);
      cairo_save(cr);
      cairo_translate(cr, -scroll, h * 0.4);
      cairo_scale(cr, h / 720, h / 720);
      DrawStreetBand(cr, (w + 200) * 720 / h, 0);
      cairo_restore(cr);
      const double s = h / 460;
      cairo_save(cr);
      cairo_translate(cr, w * (t < 0 ? 0.28 : 0.22), h * 0.86);
      cairo_scale(cr, s, s);
      SidePose boss;
      const double p = phase * 2 * M_PI * 4;
      boss.legFront = {40 * std::sin(p), 15 + 55 * std::max(0.0, std::cos(p))};
      boss.legBack = {-40 * std::sin(p), 15 + 55 * std::max(0.0, -std::cos(p))};
      boss.armFront = {-35 * std::sin(p), 80};
      boss.armBack = {35 * std::sin(p), 80};
      boss.lean = 10;
      boss.face = Face::Angry;
      boss.steam = true;
      DrawSideFigure(cr, Build::Boss, boss, 0, 0, 1);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, w * 0.68, h * 0.8);
      cairo_scale(cr, s, s);
      SidePose runner = boss;
      runner.legFront = {-runner.legFront.swing, runner.legBack.bend};
      runner.face = Face::Scared;
      runner.steam = false;
      runner.sweat = true;
      DrawSideFigure(cr, Build::Runner, runner, 0, 0, 1);
      cairo_restore(cr);
      break;
    }
    case 1: {
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, palette::HOUSES[3].Lighter(0.3));
      for (int i = 0; i < 4; ++i) {
        const double px =
            std::fmod(i * w * 0.33 - phase * w * 0.33 + w * 1.33, w * 1.33) - w * 0.15;
        DrawShape(
            cr,
            [&](cairo_t* c) {
              RoundedRectPath(c, px, h * (0.62 + 0.08 * (i % 2)), w * 0.22, h * 0.07, 6);
            },
            palette::WOOD);
      }
      const double bounce = std::fabs(std::sin(phase * M_PI * 3));
      Jelly(cr, w * 0.45, h * 0.62 - bounce * h * 0.35, h * 0.3, 0.8 + 0.4 * bounce);
      break;
    }
    case 2: {
      DrawSky(cr, w, h, 41);
      for (int i = 0; i < 3; ++i) {
        const double cx = std::fmod(w * (0.3 + 0.4 * i) - phase * w * 0.8 + 2 * w, w * 1.2);
        DrawCloud(cr, cx, h * (0.3 + 0.2 * i), h * 0.12);
      }
      Plane(cr, w * 0.5, h * 0.5 + std::sin(phase * 2 * M_PI) * h * 0.12, h * 0.42,
            -0.2 * std::cos(phase * 2 * M_PI));
      break;
    }
    default: {
      FillPath(
          cr, [&](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); }, palette::WARNING.Lighter(0.4));
      DrawShape(
          cr, [&](cairo_t* c) { RoundedRectPath(c, w * 0.2, h * 0.8, w * 0.6, h * 0.08, 6); },
          palette::WOOD);
      const double r = h * 0.1;
      int k = 0;
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3 - row; ++col) {
          Fruit(cr, w * 0.5 + (col - (2 - row) / 2.0) * r * 2.1, h * 0.8 - r - row * r * 1.9, r,
                k++);
        }
      }
      break;
    }
  }
}

}  // namespace

void GenerateAppIcons(Output& output) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    Canvas icon(size, size);
    cairo_t* cr = icon.Cr();
    cairo_scale(cr, size / 300.0, size / 300.0);
    if (size < 48) {
      // No scene reads at these sizes: the boss's bold symbol instead.
      DrawAppSymbol(cr);
      output.WritePng("icons/" + std::to_string(size) + ".png", icon, "icon");
      continue;
    }
    // The game's own catalogue picture without its title, which no small size could read.
    cairo_save(cr);
    RoundedRectPath(cr, 6, 6, 288, 288, 56);
    cairo_clip(cr);
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, 300, 300); }, palette::PRIMARY);
    cairo_translate(cr, 6, 30);
    DrawPromo(cr, 0, 288, 250, -1);
    cairo_restore(cr);
    StrokePath(
        cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 288, 288, 56); }, palette::INK,
        size < 64 ? 10 : 6);
    output.WritePng("icons/" + std::to_string(size) + ".png", icon, "icon");
  }
  WriteScalableIcon(output);
}

void GenerateCatalogueIcons(Output& output) {
  const Color backs[] = {palette::PRIMARY, palette::GOOD, palette::SECONDARY, palette::WARNING};
  for (std::size_t i = 0; i < Games().size(); ++i) {
    // Icons are 300 x 300, the size the client creates before decoding them.
    Canvas icon(300, 300);
    cairo_t* cr = icon.Cr();
    cairo_save(cr);
    RoundedRectPath(cr, 6, 6, 288, 288, 56);
    cairo_clip(cr);
    FillPath(
        cr, [](cairo_t* c) { cairo_rectangle(c, 0, 0, 300, 300); }, backs[i]);
    // No words: one icon serves every language, and a title drawn in English would stand beside
    // the Chinese name the panel and the house ads show.
    cairo_translate(cr, 6, 6);
    DrawPromo(cr, static_cast<int>(i), 288, 288, -1);
    cairo_restore(cr);
    StrokePath(
        cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 288, 288, 56); }, palette::INK, 4);
    output.WritePng("catalogue/app/imgs/" + Games()[i].name + ".png", icon, "icon");
  }
}

void GenerateCatalogueVideo(Output& output, int game) {
  const std::string relative = "catalogue/app/videos/" + Games()[game].name + ".mp4";
  const std::filesystem::path target = output.Resolve(relative);
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::path temporary = target;
  temporary += ".part";
  VideoEncoder encoder(VIDEO_W, VIDEO_H, VIDEO_FPS);
  if (!encoder.Open(temporary)) {
    output.Fail("cannot encode " + relative);
    return;
  }
  bool ok = true;
  for (int i = 0; i < VIDEO_FRAMES && ok; ++i) {
    Canvas frame(VIDEO_W, VIDEO_H);
    DrawPromo(frame.Cr(), game, VIDEO_W, VIDEO_H, static_cast<double>(i) / VIDEO_FRAMES);
    ok = encoder.AddFrame(frame);
  }
  if (!encoder.Close() || !ok) {
    std::filesystem::remove(temporary, error);
    output.Fail("ffmpeg failed to encode " + relative);
    return;
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    output.Fail("cannot move " + relative + " into place");
    return;
  }
  output.Adopt(relative, "video");
}

void GenerateCatalogueJson(Output& output) {
  // The order a panel receives before shuffling; this game sits second so the exclusion is seen
  // in the middle of the list, not only at an end.
  const int order[] = {1, 0, 2, 3};
  struct Store {
    std::string file;
    bool productIds;      // The ONE store lists product identifiers.
    bool queryOnIcon;     // An icon address with a query string.
    bool escapedSlashes;  // Slashes written as "\/", as some servers do.
  };
  const Store stores[] = {
      {"ios.json", false, false, false},       {"android.json", false, false, false},
      {"transsion.json", false, false, false}, {"amazon.json", false, true, false},
      {"huawei.json", false, false, true},     {"onestore.json", true, false, false}};
  for (const Store& store : stores) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int index : order) {
      const DemoGame& g = Games()[index];
      nlohmann::ordered_json item{
          {"id", store.productIds ? g.product : g.package},
          {"name", g.title},
          {"imgURL", "imgs/" + g.name + ".png" + (store.queryOnIcon && index == 3 ? "?v=2" : "")},
      };
      if (g.hasVideo) {
        item["videoURL"] = "videos/" + g.name + ".mp4";
      }
      if (!g.pitch.en.empty()) {
        item["houseAd"] = {
            {"name", {{"en", g.adName.en}, {"zh", g.adName.cn}}},
            {"pitch", {{"en", g.pitch.en}, {"zh", g.pitch.cn}}},
        };
      }
      list.push_back(item);
    }
    const nlohmann::ordered_json catalogue{{"updated", CATALOGUE_UPDATED}, {"moreGamesList", list}};
    std::string text = catalogue.dump(2) + "\n";
    if (store.escapedSlashes) {
      std::string escaped;
      for (char c : text) {
        escaped += c == '/' ? std::string("\\/") : std::string(1, c);
      }
      text = escaped;
    }
    output.WriteText("catalogue/app/jsons/" + store.file, text, "catalogue");
  }
}

}  // namespace assetgen
