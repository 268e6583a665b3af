#pragma once
// DesktopOverlay: the pieces the desktop simulators build their screens from (house ads, dialogs,
// the banner strip, the leaderboard), as interface objects in the scene no load touches, on a
// canvas above every other, so the pointer and the automation's clicks reach them by name.

#include <string>

#include "engine/core/Vec.h"

namespace engine {

class Button;
class Engine;
class SceneObject;
class Text;

class DesktopOverlay {
 public:
  // Above every canvas of the game.
  static constexpr int SORTING_ORDER = 30000;

  // A screen-covering canvas with a dimmed backdrop that takes every press.
  static SceneObject& CreateScreen(Engine& engine, const std::string& name, Color backdrop);
  // A canvas with nothing behind it, for the banner strip.
  static SceneObject& CreateBareScreen(Engine& engine, const std::string& name);
  // Rectangles placed by their centre relative to the parent's centre, in reference pixels.
  static SceneObject& AddPanel(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size,
                               Color color);
  static Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& text,
                        Vec2 center, Vec2 size, float fontSize, Color color);
  // A button with its darker base under it and a white label.
  static Button& AddButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 center, Vec2 size, Color color);

  // The palette of the game's interface.
  static constexpr Color PANEL = Color::Hex(0xFFFFFF, 0.95f);
  static constexpr Color DIM = Color::Hex(0x1E1E28, 0.6f);
  static constexpr Color INK = Color::Hex(0x1E1E28);
  static constexpr Color PRIMARY = Color::Hex(0xFF8A3D);
  static constexpr Color SECONDARY = Color::Hex(0x4FA3E0);
};

}  // namespace engine
