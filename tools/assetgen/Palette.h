#pragma once
// Palette: the one set of colours every picture of the game is drawn with, so the street, the
// characters and the interface read as one finished cartoon.

#include <cstdint>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color Hex(std::uint32_t rgb, double alpha = 1.0) {
    return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                 alpha};
  }
  // The shade tone: the same hue, darker by `amount` (0.15 is the side away from the light).
  constexpr Color Darker(double amount = 0.15) const {
    return Color{r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
  }
  constexpr Color Lighter(double amount) const {
    return Color{r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
  }
  constexpr Color WithAlpha(double alpha) const { return Color{r, g, b, alpha}; }
};

namespace palette {

inline constexpr Color SKY = Color::Hex(0xBFE6FF);
inline constexpr Color FAR_CITY = Color::Hex(0x9FC3E0);
inline constexpr Color STREET = Color::Hex(0x6B7A8F);
inline constexpr Color PAVEMENT = Color::Hex(0xC9CED6);
inline constexpr Color LANE_LINE = Color::Hex(0xF2F4F7);

inline constexpr Color HOUSES[] = {Color::Hex(0xF6C28B), Color::Hex(0xF4A6A6), Color::Hex(0xA8D5BA),
                                   Color::Hex(0xB5B9F5), Color::Hex(0xF9E79F)};
inline constexpr Color WINDOW = Color::Hex(0x5B6C8F);
inline constexpr Color FRAME = Color::Hex(0xFFFFFF);

inline constexpr Color SHIRT = Color::Hex(0x4FA3E0);
inline constexpr Color TROUSERS = Color::Hex(0x2E3A59);
inline constexpr Color SHOES = Color::Hex(0x1E1E28);
inline constexpr Color SKIN = Color::Hex(0xF5C9A0);
inline constexpr Color HAIR = Color::Hex(0x3B2A1E);

inline constexpr Color SUIT = Color::Hex(0x3D3D4E);
inline constexpr Color BOSS_SHIRT = Color::Hex(0xFFFFFF);
inline constexpr Color TIE = Color::Hex(0xD64541);
inline constexpr Color BOSS_SKIN = Color::Hex(0xF0B98D);
inline constexpr Color ANGRY_SKIN = Color::Hex(0xE86A5A);
inline constexpr Color MOUSTACHE = Color::Hex(0x4A3426);

inline constexpr Color GOOD = Color::Hex(0x3BB273);
inline constexpr Color BAD = Color::Hex(0xE5533D);
inline constexpr Color WARNING = Color::Hex(0xFFC93C);

inline constexpr Color INK = Color::Hex(0x1E1E28);
inline constexpr Color WHITE = Color::Hex(0xFFFFFF);
inline constexpr Color PANEL = Color::Hex(0xFFFFFF, 0.95);
inline constexpr Color DIM = Color::Hex(0x1E1E28, 0.6);
inline constexpr Color PRIMARY = Color::Hex(0xFF8A3D);
inline constexpr Color SECONDARY = Color::Hex(0x4FA3E0);
inline constexpr Color COIN = Color::Hex(0xFFC93C);
inline constexpr Color COIN_RIM = Color::Hex(0xE0A100);

// Secondary tones derived from the palette for small details (blush, wood, leaves, ball).
inline constexpr Color BLUSH = Color::Hex(0xF4A6A6);
inline constexpr Color WOOD = Color::Hex(0xC98B5B);
inline constexpr Color LEAF = Color::Hex(0x3BB273);
inline constexpr Color BALL = Color::Hex(0xFF8A3D);
inline constexpr Color METAL = Color::Hex(0x9AA3B2);
inline constexpr Color CARDBOARD = Color::Hex(0xD9A066);

// Outline width of every figure and prop, in pixels.
inline constexpr double OUTLINE = 3.0;

}  // namespace palette
}  // namespace assetgen
