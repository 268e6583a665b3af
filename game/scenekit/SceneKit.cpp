/*
 * Builds interface objects by creating a scene object and adding engine components to it in a
 * fixed order. The Make functions create the object, the Add functions put a component on an
 * existing one, and the combined calls for images, texts and buttons chain MakeRect with the
 * matching Add function. The scene or the parent creates the objects, and callers get references
 * for further setup.
 */
#include "game/scenekit/SceneKit.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::kit {

engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
  engine::SceneObject& object = scene.CreateObject(name);
  object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  object.AddComponent<engine::RectTransform>();
  return object;
}

// Both anchors are the same point, so the rectangle keeps its size when the parent's changes. With
// the pivot in the middle, anchor TOP_RIGHT, position (-60, -40) and size (80, 40) put the centre
// 60 left of and 40 below the corner, so the right edge is 20 from the parent's.
engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject& object = parent.CreateChild(name);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

engine::SceneObject& MakeStretch(engine::SceneObject& parent, const std::string& name,
                                 float inset) {
  engine::SceneObject& object = parent.CreateChild(name);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetOffsetMin({inset, inset});
  // The upper offset is negated because it is measured from the top right corner: an inset of 10
  // in a parent of 200 x 100 leaves 180 x 80.
  rect.SetOffsetMax({-inset, -inset});
  return object;
}

engine::Image& AddImage(engine::SceneObject& object, std::shared_ptr<engine::Sprite> sprite,
                        engine::Color color) {
  auto& image = object.AddComponent<engine::Image>(std::move(sprite));
  image.color = color;
  return image;
}

engine::Text& AddText(engine::SceneObject& object, const std::string& text, float fontSize,
                      engine::Color color, engine::TextAlign align) {
  auto& t = object.AddComponent<engine::Text>(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

// The image is added first and gives the button its visible face. Only the button is returned; the
// image keeps its default white colour.
engine::Button& AddButton(engine::SceneObject& object, std::shared_ptr<engine::Sprite> sprite) {
  AddImage(object, std::move(sprite));
  return object.AddComponent<engine::Button>();
}

engine::SceneObject& MakeImage(engine::SceneObject& parent, const std::string& name,
                               std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject& object = MakeRect(parent, name, anchor, position, size);
  AddImage(object, std::move(sprite));
  return object;
}

engine::SceneObject& MakeText(engine::SceneObject& parent, const std::string& name,
                              const std::string& text, float fontSize, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size, engine::Color color) {
  engine::SceneObject& object = MakeRect(parent, name, anchor, position, size);
  // No alignment is passed, so the text is centred in its rectangle; for another one, combine
  // MakeRect with AddText.
  AddText(object, text, fontSize, color);
  return object;
}

// Returns the object and not the button, so a caller that wants to attach a click handler has to
// fetch the Button component from it.
engine::SceneObject& MakeButton(engine::SceneObject& parent, const std::string& name,
                                std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) {
  engine::SceneObject& object = MakeRect(parent, name, anchor, position, size);
  AddButton(object, std::move(sprite));
  return object;
}

}  // namespace game::kit
