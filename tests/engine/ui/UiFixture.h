#pragma once
// UiFixture: an engine with one loaded scene and a canvas, and helpers that build interface
// rectangles and feed the pointer a frame at a time, for the interface toolkit's tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace enginetest {

// The defaults give a 100 x 100 rectangle centred on its parent. The size is added to the span of
// the anchors, so anchors from 0 to 1 with a size of 0 fill the parent.
struct RectDef {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition;
  engine::Vec2 sizeDelta{100.0f, 100.0f};
};

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine.Scenes().Registry().Register("T", [](engine::Scene&) {});
    scene = engine.Scenes().LoadSceneNow("T");
    canvasObject = &scene->CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
  }

  engine::RectTransform& MakeRect(engine::SceneObject& parent, const std::string& name,
                                  const RectDef& def) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(def.anchorMin, def.anchorMax);
    rect.SetPivot(def.pivot);
    rect.SetSizeDelta(def.sizeDelta);
    rect.SetAnchoredPosition(def.anchoredPosition);
    return rect;
  }

  void Step() { engine.Step(kFrame); }
  void Press(engine::Vec2 at) {
    engine.GetPointer().Press(at);
    Step();
  }
  void Move(engine::Vec2 at) {
    engine.GetPointer().Move(at);
    Step();
  }
  void Release(engine::Vec2 at) {
    engine.GetPointer().Release(at);
    Step();
  }
  // A tap takes two frames, and with the pointer held at one point no drag can begin.
  void Tap(engine::Vec2 at) {
    Press(at);
    Release(at);
  }

  // GoogleTest makes a new fixture object for each test, so no engine state carries over; the
  // pointers below refer into this engine and own nothing.
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

inline void ExpectRectNear(engine::Rect actual, engine::Rect expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace enginetest
