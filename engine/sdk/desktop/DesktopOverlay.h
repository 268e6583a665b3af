#pragma once
// DesktopOverlay: the pieces the desktop simulators build their screens from (house ads, dialogs,
// the banner strip, the leaderboard), as interface objects in the scene no load touches, on a
// canvas above every other, so the pointer and the automation's clicks reach them by name.
//
// The screens speak the device's language, as a phone's own screens do: Chinese when the device
// language code starts with "zh" (any letter case: "zh", "zh-Hans", "zh_CN.UTF-8"), English for
// every other code and when there is no device profile. Panels and buttons are rounded, cut from
// the game's 9-slice interface picture (ui/panel.png, 32 px corners) and tinted; without the
// assets folder or that picture they fall back to plain rectangles after one log line.

#include <string>
#include <string_view>

#include "engine/core/Vec.h"

namespace engine {

class Button;
class Engine;
class SceneObject;
class Text;

enum class OverlayLanguage { English, Chinese };

// One text of the overlays in both languages (UTF-8).
struct OverlayWords {
  std::string_view english;
  std::string_view chinese;

  std::string In(OverlayLanguage language) const {
    return std::string(language == OverlayLanguage::Chinese ? chinese : english);
  }
};

// A text the program hands in, in both languages (UTF-8); without a Chinese text the English one
// is shown.
struct OverlayText {
  std::string english;
  std::string chinese;

  std::string In(OverlayLanguage language) const {
    return language == OverlayLanguage::Chinese && !chinese.empty() ? chinese : english;
  }
};

class DesktopOverlay {
 public:
  // Above every canvas of the game.
  static constexpr int SORTING_ORDER = 30000;
  // The interface picture panels and buttons are cut from, and the size of its corners.
  static constexpr const char* PANEL_PICTURE = "ui/panel.png";
  static constexpr float PANEL_CORNER = 32.0f;

  // The language the overlays use for a device language code.
  static OverlayLanguage LanguageForCode(std::string_view code);
  // The language of the engine's device profile; English without one.
  static OverlayLanguage LanguageOf(const Engine& engine);

  // A screen-covering canvas with a dimmed backdrop that takes every press.
  static SceneObject& CreateScreen(Engine& engine, const std::string& name, Color backdrop);
  // A canvas with nothing behind it, for the banner strip.
  static SceneObject& CreateBareScreen(Engine& engine, const std::string& name);
  // Rectangles placed by their centre relative to the parent's centre, in reference pixels. A
  // panel is a rounded picture tinted with `color` that takes the presses landing on it.
  static SceneObject& AddPanel(Engine& engine, SceneObject& parent, const std::string& name,
                               Vec2 center, Vec2 size, Color color);
  static Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& text,
                        Vec2 center, Vec2 size, float fontSize, Color color);
  // A picture of the assets fitted inside the rectangle keeping its shape; a missing picture is
  // logged and leaves the rectangle empty.
  static SceneObject& AddPicture(Engine& engine, SceneObject& parent, const std::string& name,
                                 const std::string& path, Vec2 center, Vec2 size);
  // A rounded button on its darker base with a white label of the buttons' size; the face and
  // label sit lower while it is held, as the Button draws pressed buttons.
  static Button& AddButton(Engine& engine, SceneObject& parent, const std::string& name,
                           const std::string& label, Vec2 center, Vec2 size, Color color);

  // The palette of the game's interface.
  static constexpr Color PANEL = Color::Hex(0xFFFFFF, 0.95f);
  static constexpr Color DIM = Color::Hex(0x1E1E28, 0.6f);
  static constexpr Color INK = Color::Hex(0x1E1E28);
  static constexpr Color MUTED = Color::Hex(0x6B7A8F);
  static constexpr Color PRIMARY = Color::Hex(0xFF8A3D);
  static constexpr Color SECONDARY = Color::Hex(0x4FA3E0);
  static constexpr Color SKY = Color::Hex(0xBFE6FF);
  static constexpr Color ROW = Color::Hex(0xF2F4F7);
  static constexpr Color GOLD = Color::Hex(0xFFC93C);
  static constexpr Color PALE = Color::Hex(0xC9CED6);

  // Reference sizes of the overlay texts.
  static constexpr float TITLE_SIZE = 48.0f;
  static constexpr float BUTTON_SIZE = 30.0f;
  static constexpr float BODY_SIZE = 30.0f;
  static constexpr float SMALL_SIZE = 24.0f;
};

}  // namespace engine
