/*
 * Builds the simulators' screens from interface objects: a canvas, then panels, labels, pictures
 * and buttons placed on it by their centres. A screen comes first, and the other pieces are added
 * as children of it or of its panels. Panels and buttons share one tinted picture, which is
 * decoded through a cache kept by the engine and cut into nine stretching pieces. The functions
 * hold no state of their own, so closing a screen is left to the caller, who destroys the returned
 * root.
 */
#include "engine/sdk/desktop/DesktopOverlay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The pictures the overlays have asked for, decoded once per engine. A missing one is remembered
// as missing, so it is logged once and not looked for again at every dialog.
class OverlayPictures {
 public:
  // Creates the cache on first use and hands its ownership to the engine, so textures are shared
  // within one engine but not between two.
  static OverlayPictures& Of(Engine& engine) {
    if (auto* found = engine.Find<OverlayPictures>())
      return *found;
    return engine.Provide(std::make_unique<OverlayPictures>());
  }

  std::shared_ptr<Texture> Get(const Engine& engine, const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end())
      return it->second;
    std::shared_ptr<Texture> texture;
    const auto* resources = engine.Find<Resources>();
    if (!resources) {
      Log::Warning("DesktopOverlay: no assets folder, so '" + path + "' is left out");
    } else if (auto full = resources->FullPath(path)) {
      texture = ImageCodec::DecodeFile(*full);
      if (texture)
        texture->name = path;
    } else {
      Log::Warning("DesktopOverlay: picture '" + path + "' is missing from the assets");
    }
    // Stored even when null: the lookup above then finds the entry and returns null without
    // touching the disk or the log again.
    textures_[path] = texture;
    return texture;
  }

 private:
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// Anchors on the parent's opposite corners with zero offsets make the object cover the parent and
// follow its size.
RectTransform& Stretch(SceneObject& object) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetOffsetMin({0.0f, 0.0f});
  rect.SetOffsetMax({0.0f, 0.0f});
  return rect;
}

// Sets only size and position and leaves the anchors at the component's defaults, which is what
// makes `center` relative to the parent's centre.
RectTransform& Place(SceneObject& object, Vec2 center, Vec2 size) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(center);
  return rect;
}

// Scales the three colour channels and keeps the alpha, so a channel of 0.8 becomes 0.6 and a
// translucent colour stays equally translucent.
Color Darker(Color c) {
  return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
}

// Covers `object` with the nine pieces of a 9-slice picture: the corners keep their size, the
// edges stretch along one axis and the middle along both. Corners shrink on a rectangle smaller
// than two of them, so a thin strip stays rounded instead of overlapping itself.
void AddNineSlice(SceneObject& object, const std::shared_ptr<Texture>& texture, Vec2 size,
                  Color color) {
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  // The corner as cut from the picture, limited to half of it: 32 for a picture 96 wide, but 10
  // for one only 20 wide.
  const float source = std::min({DesktopOverlay::PANEL_CORNER, w / 2.0f, h / 2.0f});
  // The corner as drawn, limited by the target rectangle: a strip 40 high gets corners of 20, and
  // its middle row shrinks to nothing.
  const float shown = std::min({DesktopOverlay::PANEL_CORNER, size.x / 2.0f, size.y / 2.0f});
  // Per column (left, middle, right) and row (bottom, middle, top): where the piece starts and
  // how wide it is in the picture, its anchors, and its corner offsets.
  const std::array<float, 3> sourceStart{0.0f, source, 0.0f};
  // Rows and columns use the same tables, as the layout is symmetric. With corners of 32, the left
  // piece spans 0 to 32 from the left edge, the middle runs from 32 to 32 short of the right edge,
  // and the right piece covers the last 32.
  const std::array<float, 3> anchorMin{0.0f, 0.0f, 1.0f};
  const std::array<float, 3> anchorMax{0.0f, 1.0f, 1.0f};
  const std::array<float, 3> offsetMin{0.0f, shown, -shown};
  const std::array<float, 3> offsetMax{shown, -shown, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The last start depends on the picture's size, so the table's third entry is never read. A
      // picture 96 wide with corners of 32 is cut at 0, 32 and 64.
      const float x = column == 2 ? w - source : sourceStart[column];
      const float y = row == 2 ? h - source : sourceStart[row];
      const float pieceW = column == 1 ? w - 2.0f * source : source;
      const float pieceH = row == 1 ? h - 2.0f * source : source;
      SceneObject& piece = object.CreateChild("Slice" + std::to_string(row * 3 + column));
      auto& rect = piece.AddComponent<RectTransform>();
      rect.SetAnchors({anchorMin[column], anchorMin[row]}, {anchorMax[column], anchorMax[row]});
      rect.SetOffsetMin({offsetMin[column], offsetMin[row]});
      rect.SetOffsetMax({offsetMax[column], offsetMax[row]});
      Image& image =
          piece.AddComponent<Image>(Sprite::Create(texture, {x, y, pieceW, pieceH}, {0.5f, 0.5f}));
      image.color = color;
    }
  }
}
}  // namespace

// Only the first two letters count, and a shorter code means English. The casts to unsigned char
// are needed because std::tolower is undefined for negative char values, which bytes outside ASCII
// can be.
OverlayLanguage DesktopOverlay::LanguageForCode(std::string_view code) {
  const bool chinese = code.size() >= 2 &&
                       std::tolower(static_cast<unsigned char>(code[0])) == 'z' &&
                       std::tolower(static_cast<unsigned char>(code[1])) == 'h';
  return chinese ? OverlayLanguage::Chinese : OverlayLanguage::English;
}

OverlayLanguage DesktopOverlay::LanguageOf(const Engine& engine) {
  const auto* device = engine.Find<Device>();
  return device ? LanguageForCode(device->Language()) : OverlayLanguage::English;
}

SceneObject& DesktopOverlay::CreateBareScreen(Engine& engine, const std::string& name) {
  SceneObject& root = engine.Scenes().KeptScene().CreateObject(name);
  root.AddComponent<Canvas>().sortingOrder = SORTING_ORDER;
  root.AddComponent<RectTransform>();
  return root;
}

// The backdrop is the root's first child, ahead of the panels that callers add afterwards.
SceneObject& DesktopOverlay::CreateScreen(Engine& engine, const std::string& name, Color backdrop) {
  SceneObject& root = CreateBareScreen(engine, name);
  SceneObject& dim = root.CreateChild("Backdrop");
  Stretch(dim);
  dim.AddComponent<Image>().color = backdrop;
  return root;
}

// With the picture, the nine child pieces carry the images and the panel object itself has none.
// Without it, the panel gets a single plain Image. Code that changes a panel's images has to
// handle both forms.
SceneObject& DesktopOverlay::AddPanel(Engine& engine, SceneObject& parent, const std::string& name,
                                      Vec2 center, Vec2 size, Color color) {
  SceneObject& panel = parent.CreateChild(name);
  Place(panel, center, size);
  std::shared_ptr<Texture> picture = OverlayPictures::Of(engine).Get(engine, PANEL_PICTURE);
  if (picture && picture->Width() > 0 && picture->Height() > 0)
    AddNineSlice(panel, picture, size, color);
  else
    panel.AddComponent<Image>().color = color;
  return panel;
}

// Returns the Text so that callers can adjust what has no parameter here, such as the alignment.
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

SceneObject& DesktopOverlay::AddPicture(Engine& engine, SceneObject& parent,
                                        const std::string& name, const std::string& path,
                                        Vec2 center, Vec2 size) {
  SceneObject& object = parent.CreateChild(name);
  Place(object, center, size);
  // The object exists with its place and size even when the picture is missing. A picture that is
  // shown lets presses through to what lies behind it.
  if (std::shared_ptr<Texture> picture = OverlayPictures::Of(engine).Get(engine, path)) {
    Image& image = object.AddComponent<Image>(Sprite::FromTexture(picture));
    image.aspect = ImageAspect::Preserve;
    image.raycastTarget = false;
  }
  return object;
}

// Makes two panels of the same size, the darker one 6 lower, so a face centred at -275 has its
// base at -281 and a thin edge shows below. The caller adds its handler to the returned button's
// onClick.
Button& DesktopOverlay::AddButton(Engine& engine, SceneObject& parent, const std::string& name,
                                  const std::string& label, Vec2 center, Vec2 size, Color color) {
  // The base is a sibling, so it stays put while the pressed face sinks onto it.
  SceneObject& base =
      AddPanel(engine, parent, name + "Base", {center.x, center.y - 6.0f}, size, Darker(color));
  std::vector<Image*> baseImages;
  // Collects the images in whichever form AddPanel produced. With their raycast targets off, the
  // edge below the face takes no presses, and only the face acts as the button.
  base.GetComponentsInChildren(baseImages);
  for (Image* image : baseImages)
    image->raycastTarget = false;

  SceneObject& object = AddPanel(engine, parent, name, center, size, color);
  Button& button = object.AddComponent<Button>();
  SceneObject& text = object.CreateChild("Label");
  // The caption is a child that fills the face, so it moves with the face when the button is
  // pressed.
  Stretch(text);
  Text& caption = text.AddComponent<Text>(label);
  caption.fontSize = BUTTON_SIZE;
  caption.color = Color::White();
  caption.wrap = TextWrap::SingleLine;
  return button;
}

}  // namespace engine
