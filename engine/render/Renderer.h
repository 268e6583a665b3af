#pragma once
// Renderer: the drawing module. Each frame's Draw builds one DrawList, in screen pixels with y up:
// first every active, enabled SpriteRenderer of the loaded scenes (by sortingOrder, ties in scene
// and hierarchy order) seen through the main camera, then the items of every registered
// DrawSource (by DrawLayer, ties in the order they were added). It hands the list to its backend.
//
// Create it with engine.Get<Renderer>(); it draws through a null backend until SetBackend. It
// owns the backend; DrawSources are borrowed and must remove themselves before they die.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ViewMath.h"

namespace engine {

class Camera;
class Engine;
class SceneObject;
class SpriteRenderer;

class Renderer final : public EngineModule {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Replaces the backend; nullptr puts the null backend back.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& Backend() const { return *backend_; }

  // Interface canvases and other overlays. Adding twice or removing an unknown source is ignored.
  void AddSource(DrawSource* source);
  void RemoveSource(DrawSource* source);
  std::size_t SourceCount() const { return sources_.size(); }

  // Cameras register themselves while active.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  // The first active, enabled camera marked main, in the order they became active.
  Camera* MainCamera() const;
  // The main camera's view of the engine's screen, or, without one, the default view: centred on
  // the origin, 5 units to the top edge.
  OrthoView MainView() const;

  // Builds this frame's list and submits it.
  void Draw() override;
  // The list built by the last Draw (or BuildFrame).
  const DrawList& LastFrame() const { return list_; }
  // Builds the frame's list without drawing it.
  const DrawList& BuildFrame();

  // Writes the last frame as a PNG; false (logged) when the backend has no pixels.
  [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& path);

  // The on-screen middle of what the object's SpriteRenderer draws (see DrawnCentre).
  std::optional<Vec2> ScreenPointOf(const SceneObject& object) const override;

  // Sprites drawn by the last frame, after culling those wholly off screen.
  std::size_t SpritesDrawn() const { return spritesDrawn_; }

 private:
  struct SpriteEntry {
    int order;
    std::uint32_t sequence;
    SpriteRenderer* renderer;
  };
  struct SourceEntry {
    int layer;
    std::uint32_t sequence;
    DrawSource* source;
  };

  void CollectSprites(const SceneObject& object);
  void AppendSprites(const OrthoView& view);
  void AppendSources();

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  DrawList list_;
  std::vector<SpriteEntry> sprites_;
  std::vector<DrawSource*> sources_;
  std::vector<SourceEntry> sourceOrder_;
  std::vector<Ref<Camera>> cameras_;
  std::size_t spritesDrawn_ = 0;
};

}  // namespace engine
