/*
 * Gives each drawing test its own engine with a scene already loaded, to which the test adds
 * sprites and cameras. The helpers return references, so a test can go on changing what it placed.
 * A derived fixture that overrides SetUp has to call this one, or the scene pointer stays null.
 */
#pragma once
// Shared helpers for the drawing tests: an engine with one loaded scene, solid and two-coloured
// textures, and sprite objects placed in the world.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {

constexpr engine::Rgba kRed{255, 0, 0, 255};
constexpr engine::Rgba kBlue{0, 0, 255, 255};
constexpr engine::Rgba kGreen{0, 255, 0, 255};
constexpr engine::Rgba kYellow{255, 255, 0, 255};

inline std::shared_ptr<engine::Texture> SolidTexture(int w, int h, engine::Rgba colour) {
  auto texture = engine::Texture::Create(w, h);
  for (auto& p : texture->MutablePixels())
    p = colour;
  texture->Apply();
  return texture;
}

// Left half `left`, right half `right`: shows a horizontal mirror.
inline std::shared_ptr<engine::Texture> SplitTexture(int w, int h, engine::Rgba left,
                                                     engine::Rgba right) {
  auto texture = engine::Texture::Create(w, h);
  // With an odd width the middle column goes to the right half: for 5 columns w / 2 is 2, so
  // columns 0 and 1 are left and 2 to 4 right.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      texture->SetPixel(x, y, x < w / 2 ? left : right);
  }
  texture->Apply();
  return texture;
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene's build function adds nothing, not even a camera, so a test that skips AddCamera
    // draws through the renderer's default view.
    engine.Scenes().Registry().Register("World", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("World");
    ASSERT_NE(scene, nullptr);
  }

  engine::SceneObject& AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                                 engine::Vec3 position, int order = 0,
                                 engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = parent ? parent->CreateChild(name) : scene->CreateObject(name);
    // The position is local: under a parent it is relative to that parent.
    object.GetTransform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer.sortingOrder = order;
    return object;
  }

  engine::Camera& AddCamera(engine::Vec3 position = {0, 0, -10}) {
    engine::SceneObject& object = scene->CreateObject("Main Camera");
    object.GetTransform().SetLocalPosition(position);
    return object.AddComponent<engine::Camera>();
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

}  // namespace rendertest
