/*
 * Stepping and playing only work out an index; GotoAndStop checks it and puts the sprite on the
 * image. Playing therefore wraps from the last picture to the first through NextFrame.
 */
#include "game/anim/Clip.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

void Clip::OnCreate() {
  image = GetComponent<engine::Image>();
  m_totalFrames = static_cast<int>(m_sprites.size());
  GotoAndStop(initFrame >= 0 ? initFrame : m_curFrame);
}

void Clip::GotoAndStop(int frame) {
  // Kept before the check: until OnCreate counts the sprites the total is 0, so an early request
  // returns below and is replayed from here.
  initFrame = frame;
  if (frame < 0 || frame >= m_totalFrames || !m_sprites[static_cast<std::size_t>(frame)])
    return;
  m_curFrame = frame;
  if (engine::Image* img = image.Get())
    img->sprite = m_sprites[static_cast<std::size_t>(frame)];
}

void Clip::NextFrame() {
  if (m_totalFrames == 0)
    return;
  const int f = m_curFrame < m_totalFrames - 1 ? m_curFrame + 1 : 0;
  // Set here too because GotoAndStop returns early on an empty slot; otherwise the clip could
  // never step past one.
  m_curFrame = f;
  GotoAndStop(f);
}

void Clip::LastFrame() {
  if (m_totalFrames == 0)
    return;
  const int f = m_curFrame > 0 ? m_curFrame - 1 : m_totalFrames - 1;
  m_curFrame = f;
  GotoAndStop(f);
}

void Clip::Tick() {
  if (m_isPlaying)
    NextFrame();
}

ENGINE_FIELDS_OF(Clip)

}  // namespace game
