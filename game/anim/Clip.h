#pragma once
// Clip: a few pictures shown one at a time on the interface image of its object, on request or one
// picture per rendered frame while it plays (a two-state button, a banner, a picture per language).

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class Clip : public engine::SceneScript {
  ENGINE_COMPONENT(Clip)
  ENGINE_FIELDS
 public:
  // Shows picture `frame` when it exists; before the clip is created the request is kept and
  // applied at creation.
  void GotoAndStop(int frame);
  void NextFrame();
  void LastFrame();
  void Play() { m_isPlaying = true; }
  void Stop() { m_isPlaying = false; }

  int CurFrame() const { return m_curFrame; }
  int TotalFrames() const { return m_totalFrames; }
  bool IsPlaying() const { return m_isPlaying; }

  // Scene fields.
  std::vector<std::shared_ptr<engine::Sprite>> m_sprites;
  int m_curFrame = 0;

  template <class V>
  void Fields(V& v) {
    v("curFrame", m_curFrame);
    v("totalFrames", m_totalFrames);
    v("image", image);
  }

 protected:
  void OnCreate() override;
  void Tick() override;

 private:
  engine::Ref<engine::Image> image;
  int initFrame = -1;
  int m_totalFrames = 0;
  bool m_isPlaying = false;
};

}  // namespace game
