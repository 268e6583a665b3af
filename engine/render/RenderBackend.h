#pragma once
// RenderBackend: turns a frame's DrawList into pixels. The Renderer owns its backend; the null
// backend draws nothing, the SDL backend draws into a window. Every backend reads only the
// DrawList, so all of them lay out the same frame.

#include <filesystem>
#include <memory>

#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Starts a frame, before the Renderer builds its DrawList.
  virtual void BeginFrame() = 0;
  // Draws the frame's list and shows it.
  virtual void Submit(const DrawList& list) = 0;
  // Whether drawing here reads the textures' pixels. A backend that draws nothing does not, so a
  // picture that can be had again from its file need not hold them (see Texture::ReleasePixels):
  // a backend that does draw gets them back when it first uploads one.
  virtual bool ReadsPixels() const { return true; }
  // Draws `frame` again without showing it and reads the pixels back into `out` (resized to the
  // drawable, bottom row first). False, with a log line, when this backend has no pixels.
  [[nodiscard]] virtual bool Capture(const DrawList& frame, Texture& out) = 0;
  // The drawable size in pixels.
  virtual Vec2 Size() const = 0;
  // The drawing side lost what was uploaded to it (the window's renderer was reset): everything it
  // held is uploaded again. Backends that upload nothing ignore it.
  virtual void UploadsLost() {}
  // Uploads `texture` now, before a frame draws it (a scene's pictures while its loading bar
  // runs), so that the frame which first shows it does not carry the upload as well. True when
  // that took an upload now; false when the backend held the texture as it is already, uploads
  // nothing at all, or could not upload it (one line said why: the frame that draws it tries
  // again).
  virtual bool UploadAhead(const std::shared_ptr<Texture>& texture) {
    static_cast<void>(texture);
    return false;
  }
  // True when drawing `texture` as it is now would upload nothing: the backend holds its upload
  // (or tried this version and could not), or uploads nothing at all.
  virtual bool IsUploaded(const Texture& texture) const {
    static_cast<void>(texture);
    return true;
  }
  // Whether the last Submit put a new picture on screen. A backend that finds a frame the same as
  // the one it shows may skip drawing and presenting it; a present that waits for the display
  // has not waited then, and the frame loop paces itself by this.
  virtual bool PresentedLastFrame() const { return true; }
  // What the screen shows may be gone (the window was exposed, shown or resized): the next Submit
  // draws and presents whatever it gets.
  virtual void ShownPictureLost() {}

  // Captures `frame` and writes it as a PNG file (written beside `path`, then moved into place).
  [[nodiscard]] bool SaveScreenshot(const DrawList& frame, const std::filesystem::path& path);
};

}  // namespace engine
