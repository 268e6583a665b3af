#pragma once
// SdlRenderBackend: draws DrawLists with SDL_Renderer into an SdlWindow. Each Texture is uploaded
// once and again only when its Version() changes; the upload is freed soon after the Texture dies
// (before the next new upload, so a new scene's pictures do not pile on the last one's). A loader
// may upload a texture ahead of the frame that first draws it.
// A texture that can be had again from its file lets its pixels go once uploaded, and gets them
// back from the file when the upload has to be made again (the renderer lost it, another backend
// draws it).
// With the software renderer, a block drawn at one scaled size frame after frame is scaled once
// (ScaledCopies) and then copied at its own size.
// A frame whose list would draw what the window already shows is neither drawn nor presented
// (ShownFrame); screenshots draw their frame whatever the window shows.
// Text goes through SDL_ttf with the CJK-capable font fontconfig finds; rendered lines are cached
// by text, size and colour, the least recently used dropped past a bound.

#include <cstdint>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

struct SdlContext;

class SdlRenderBackend final : public RenderBackend {
 public:
  // Made by SdlWindow::CreateBackend; keeps the window open while it lives.
  explicit SdlRenderBackend(std::shared_ptr<SdlContext> context);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void BeginFrame() override;
  void Submit(const DrawList& list) override;
  bool Capture(const DrawList& frame, Texture& out) override;
  Vec2 Size() const override;
  void UploadsLost() override;
  bool UploadAhead(const std::shared_ptr<Texture>& texture) override;
  bool IsUploaded(const Texture& texture) const override;
  bool PresentedLastFrame() const override;
  void ShownPictureLost() override;

  // Texture uploads (first uploads and re-uploads) since this backend was made.
  std::uint64_t UploadCount() const;
  // Uploaded textures currently held.
  std::size_t CachedTextureCount() const;
  // Pictures' blocks held scaled to the size they are drawn at (see ScaledCopies).
  std::size_t ScaledCopyCount() const;
  // Rendered text lines currently held, and the bound on them.
  std::size_t CachedTextLineCount() const;
  static constexpr std::size_t TEXT_LINE_CACHE_SIZE = 512;

  // Frees uploads of Textures that no longer exist (also done every few seconds on its own).
  void ReleaseDeadTextures();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
