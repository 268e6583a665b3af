#include "engine/sdk/desktop/DesktopOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
RectTransform& Stretch(SceneObject& object) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetOffsetMin({0.0f, 0.0f});
  rect.SetOffsetMax({0.0f, 0.0f});
  return rect;
}

RectTransform& Place(SceneObject& object, Vec2 center, Vec2 size) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(center);
  return rect;
}

Color Darker(Color c) {
  return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
}
}  // namespace

SceneObject& DesktopOverlay::CreateBareScreen(Engine& engine, const std::string& name) {
  SceneObject& root = engine.Scenes().KeptScene().CreateObject(name);
  root.AddComponent<Canvas>().sortingOrder = SORTING_ORDER;
  root.AddComponent<RectTransform>();
  return root;
}

SceneObject& DesktopOverlay::CreateScreen(Engine& engine, const std::string& name, Color backdrop) {
  SceneObject& root = CreateBareScreen(engine, name);
  SceneObject& dim = root.CreateChild("Backdrop");
  Stretch(dim);
  dim.AddComponent<Image>().color = backdrop;
  return root;
}

SceneObject& DesktopOverlay::AddPanel(SceneObject& parent, const std::string& name, Vec2 center,
                                      Vec2 size, Color color) {
  SceneObject& panel = parent.CreateChild(name);
  Place(panel, center, size);
  panel.AddComponent<Image>().color = color;
  return panel;
}

Text& DesktopOverlay::AddLabel(SceneObject& parent, const std::string& name,
                               const std::string& text, Vec2 center, Vec2 size, float fontSize,
                               Color color) {
  SceneObject& object = parent.CreateChild(name);
  Place(object, center, size);
  Text& label = object.AddComponent<Text>(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

Button& DesktopOverlay::AddButton(SceneObject& parent, const std::string& name,
                                  const std::string& label, Vec2 center, Vec2 size, Color color) {
  SceneObject& base = parent.CreateChild(name + "Base");
  Place(base, {center.x, center.y - 6.0f}, size);
  Image& baseImage = base.AddComponent<Image>();
  baseImage.color = Darker(color);
  baseImage.raycastTarget = false;

  SceneObject& object = parent.CreateChild(name);
  Place(object, center, size);
  object.AddComponent<Image>().color = color;
  Button& button = object.AddComponent<Button>();
  SceneObject& text = object.CreateChild("Label");
  Stretch(text);
  Text& caption = text.AddComponent<Text>(label);
  caption.fontSize = 32.0f;
  caption.color = Color::White();
  return button;
}

}  // namespace engine
