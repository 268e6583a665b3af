#pragma once
// SceneKit: short ways to build interface objects in scene builders: a canvas, and rectangles with
// an image, a text or a button, placed by anchor and position in reference pixels (1280 x 720).

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Text;
}  // namespace engine

namespace game::kit {

// The interface's ink colours, shared by every screen: the dim behind an open panel, dark text,
// and text on a coloured button.
inline const engine::Color DIM = engine::Color::Hex(0x1E1E28, 0.6f);
inline const engine::Color INK = engine::Color::Hex(0x1E1E28);
inline const engine::Color ON_BUTTON = engine::Color::White();

// Common anchors.
inline constexpr engine::Vec2 CENTER{0.5f, 0.5f};
inline constexpr engine::Vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr engine::Vec2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr engine::Vec2 TOP{0.5f, 1.0f};
inline constexpr engine::Vec2 BOTTOM{0.5f, 0.0f};
inline constexpr engine::Vec2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr engine::Vec2 BOTTOM_RIGHT{1.0f, 0.0f};

// A root object with a Canvas drawn at `sortingOrder` (higher on top).
engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);

// A rectangle of `size` whose pivot sits at `position` from the anchor point of its parent.
engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A rectangle stretched over its whole parent, with the given inset on every side.
engine::SceneObject& MakeStretch(engine::SceneObject& parent, const std::string& name,
                                 float inset = 0.0f);

engine::Image& AddImage(engine::SceneObject& object, std::shared_ptr<engine::Sprite> sprite,
                        engine::Color color = engine::Color::White());
engine::Text& AddText(engine::SceneObject& object, const std::string& text, float fontSize,
                      engine::Color color = engine::Color::Hex(0x1E1E28),
                      engine::TextAlign align = engine::TextAlign::MiddleCenter);
// An image with a Button on it.
engine::Button& AddButton(engine::SceneObject& object, std::shared_ptr<engine::Sprite> sprite);

// A whole image object, a text object, a button object, in one call.
engine::SceneObject& MakeImage(engine::SceneObject& parent, const std::string& name,
                               std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size);
engine::SceneObject& MakeText(engine::SceneObject& parent, const std::string& name,
                              const std::string& text, float fontSize, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size,
                              engine::Color color = engine::Color::Hex(0x1E1E28));
engine::SceneObject& MakeButton(engine::SceneObject& parent, const std::string& name,
                                std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size);

}  // namespace game::kit
