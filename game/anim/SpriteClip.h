#pragma once
// SpriteClip: a frame animation cut from an atlas, shown on the object's sprite renderer and
// stepped by its own clock (m_fps steps per second, at most one step per rendered frame). The base
// of the characters; subclasses drive it with GotoAndPlay and GotoAndStop and react to each clock
// step in EnterFrame. Frames come either cut in advance and shared (m_sheetFrames, from the scene
// assets' sheets) or cut by the clip itself from m_textureAtlas; only the textures the clip cut
// are its own to free.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace game {

class SpriteClip : public engine::SceneScript {
  ENGINE_COMPONENT(SpriteClip)
  ENGINE_FIELDS
 public:
  void Play();
  void Stop();
  void Pause();
  void GotoAndStop(int frame);
  void GotoAndPlay(int frame);
  void NextFrame();
  void PrevFrame();

  int fps() const { return m_fps; }
  void SetFps(int value);
  int curFrame() const { return m_curFrame; }
  int totalFrame() const { return static_cast<int>(m_frames.size()); }
  bool isPaused() const { return m_isPaused; }

  bool isLoop = true;

  // Scene fields. With m_sheetFrames set, the atlas fields are not read.
  std::shared_ptr<const std::vector<std::shared_ptr<engine::Sprite>>> m_sheetFrames;
  std::shared_ptr<engine::Texture> m_textureAtlas;
  std::string m_atlasJsonPath;
  engine::Vec2 m_pivotOffset;
  int m_fps = 30;
  bool m_isPaused = false;

  template <class V>
  void Fields(V& v) {
    v("curFrame", m_curFrame);
    v("totalFrame", totalFrame());
    v("isPaused", m_isPaused);
    v("m_spriteRenderer", m_spriteRenderer);
  }

 protected:
  void OnCreate() override;
  void OnRemove() override;
  void Tick() override;
  // Called at every clock step, before the frame advances.
  virtual void EnterFrame() {}

  void ShowFrame(int index);

  std::vector<std::shared_ptr<engine::Sprite>> m_frames;
  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
  int m_curFrame = 0;
  float m_time = 0.0f;
  float frameRate = 1.0f / 30.0f;
  bool isLastFrame = false;

 private:
  void Advance();
  void Jump(int index, bool paused);

  bool skipFrame = false;
  bool ownsFrames = false;
};

}  // namespace game
