#include "engine/render/Renderer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"

namespace engine {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: a sprite whose
// right edge is at x = 0 is culled.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

Renderer::Renderer(Engine& engine)
    : engine_(engine), backend_(std::make_unique<NullRenderBackend>(engine.ScreenSize())) {}

Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // backend_ is never left null, which is why Draw and Backend use it unchecked.
  backend_ =
      backend ? std::move(backend) : std::make_unique<NullRenderBackend>(engine_.ScreenSize());
}

void Renderer::AddSource(DrawSource* source) {
  // Nulls are kept out here because AppendSources calls DrawLayer on each entry without a check.
  if (!source) {
    Log::Warning("Renderer::AddSource was given no source; ignored.");
    return;
  }
  // A second entry would append the same items twice in a frame.
  if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
    return;
  sources_.push_back(source);
}

void Renderer::RemoveSource(DrawSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it != sources_.end())
    sources_.erase(it);
  // A source removed while the frame's sources are being drawn must not be called afterwards.
  for (SourceEntry& entry : sourceOrder_) {
    // The entry is blanked, not erased, because AppendSources may be walking this vector by index;
    // erasing would shift the next source into a place already passed.
    if (entry.source == source)
      entry.source = nullptr;
  }
}

void Renderer::AddCamera(Camera& camera) {
  for (const Ref<Camera>& c : cameras_) {
    if (c.Get() == &camera)
      return;
  }
  // Appending keeps activation order, which decides between several cameras marked main.
  cameras_.emplace_back(&camera);
}

void Renderer::RemoveCamera(Camera& camera) {
  // References whose camera is already gone are swept out as well.
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.Get() == &camera; });
}

Camera* Renderer::MainCamera() const {
  for (const Ref<Camera>& ref : cameras_) {
    Camera* c = ref.Get();
    if (c && c->role == CameraRole::Main && c->IsActiveAndEnabled())
      return c;
  }
  return nullptr;
}

OrthoView Renderer::MainView() const {
  // Uses the same three inputs as the camera's own conversions, so what is drawn agrees with
  // WorldToScreen and ScreenToWorld.
  if (const Camera* camera = MainCamera()) {
    return OrthoView::Make(camera->GetTransform().Position().xy(), camera->orthographicSize,
                           engine_.ScreenSize());
  }
  return OrthoView::Make({0.0f, 0.0f}, 5.0f, engine_.ScreenSize());
}

void Renderer::Draw() {
  backend_->BeginFrame();
  BuildFrame();
  backend_->Submit(list_);
}

const DrawList& Renderer::BuildFrame() {
  // Clearing keeps the vectors' storage: a steady scene allocates nothing here frame to frame.
  list_.Clear();
  const Camera* camera = MainCamera();
  list_.clearColor = camera ? camera->backgroundColor : Color::Hex(0xBFE6FF);
  AppendSprites(MainView());
  AppendSources();
  return list_;
}

void Renderer::CollectSprites(const SceneObject& object) {
  if (!object.ActiveSelf())
    return;
  for (const auto& component : object.Components()) {
    // SpriteRenderer is final, so comparing the exact type is enough and cheaper than a cast.
    const Component& each = *component;
    if (typeid(each) != typeid(SpriteRenderer))
      continue;
    auto* sprite = static_cast<SpriteRenderer*>(component.get());
    if (!sprite->IsEnabled() || !sprite->IsCreated() || !sprite->HasPicture())
      continue;
    sprites_.push_back({sprite->sortingOrder, static_cast<std::uint32_t>(sprites_.size()), sprite});
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    CollectSprites(*object.Child(i));
}

void Renderer::AppendSprites(const OrthoView& view) {
  sprites_.clear();
  for (Scene* scene : engine_.Scenes().LoadedScenes()) {
    for (SceneObject* root : scene->Roots())
      CollectSprites(*root);
  }
  // The sequence number makes the sort stable without the scratch buffer std::stable_sort takes.
  std::sort(sprites_.begin(), sprites_.end(), [](const SpriteEntry& a, const SpriteEntry& b) {
    // Entries (order 1, sequence 0), (0, 2) and (0, 1) come out as (0, 1), (0, 2), (1, 0).
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });

  const float k = view.PixelsPerUnit();
  const Rect screen{0.0f, 0.0f, view.screenSize.x, view.screenSize.y};
  spritesDrawn_ = 0;
  for (const SpriteEntry& entry : sprites_) {
    const SpriteRenderer& sr = *entry.renderer;
    const QuadShape world = sr.WorldShape();
    QuadShape shape = world;
    // Only position and size change from world units to pixels; pivot, rotation and flips mean the
    // same in both.
    shape.position = view.WorldToScreen(world.position);
    shape.size = world.size * k;
    if (shape.size.x <= 0.0f || shape.size.y <= 0.0f)
      continue;
    // The test uses the bounds after rotation, so a turned sprite whose corner reaches into the
    // screen is kept. The bounds can be larger than the quad, so some sprites that show nothing
    // may pass too.
    if (!Overlaps(BoundsOf(shape), screen))
      continue;

    DrawQuad quad;
    quad.texture = sr.sprite->GetTexture();
    quad.source = sr.sprite->TextureRect();
    quad.position = shape.position;
    quad.size = shape.size;
    quad.pivot = shape.pivot;
    quad.rotationDegrees = shape.rotationDegrees;
    quad.flipX = shape.flipX;
    quad.flipY = shape.flipY;
    quad.color = sr.color;
    list_.items.push_back(DrawItem{std::move(quad), std::nullopt});
    ++spritesDrawn_;
  }
}

void Renderer::AppendSources() {
  // Sources are drawn from this copy, so one that adds or removes sources while appending does not
  // disturb the loop; a source added then first draws in the next build.
  sourceOrder_.clear();
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    // The layer is read once per build, so a source changing it while drawing does not upset the
    // order.
    sourceOrder_.push_back({sources_[i]->DrawLayer(), static_cast<std::uint32_t>(i), sources_[i]});
  }
  std::sort(sourceOrder_.begin(), sourceOrder_.end(),
            [](const SourceEntry& a, const SourceEntry& b) {
              return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
            });
  for (std::size_t i = 0; i < sourceOrder_.size(); ++i) {
    if (DrawSource* source = sourceOrder_[i].source)
      source->AppendDrawItems(list_);
  }
  // Leaves no borrowed pointers behind between frames.
  sourceOrder_.clear();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
  // Passes the list as last built, so scene changes since then do not show.
  return backend_->SaveScreenshot(list_, path);
}

std::optional<Vec2> Renderer::ScreenPointOf(const SceneObject& object) const {
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  // Whether the object is active or on screen is not checked, so the point can lie outside the
  // screen.
  if (!sprite || !sprite->sprite)
    return std::nullopt;
  // The middle of what is drawn, where a press on the drawn shape lands.
  return MainView().WorldToScreen(sprite->DrawnCentre());
}

}  // namespace engine
