#include "game/anim/SpriteClip.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/anim/AnimDataManager.h"

namespace game {

void SpriteClip::OnCreate() {
  ownsFrames = !m_sheetFrames;
  if (m_sheetFrames) {
    m_frames = *m_sheetFrames;
  } else if (const auto* resources = GetEngine().Find<engine::Resources>()) {
    m_frames =
        AnimDataManager::ConvertSprites(*resources, m_textureAtlas, m_atlasJsonPath, m_pivotOffset);
  } else {
    engine::Log::Error("no resources to read the atlas '" + m_atlasJsonPath + "' from");
  }
  m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // At least 1, so the division below stays finite and the step time positive.
  m_fps = std::max(m_fps, 1);
  frameRate = 1.0f / static_cast<float>(m_fps);
}

void SpriteClip::OnRemove() {
  // Frames copied from a shared sheet are only let go; destroying them would take them from the
  // sheet's other users.
  if (!ownsFrames) {
    m_frames.clear();
    return;
  }
  for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
    if (!*it)
      continue;
    if (const auto& texture = (*it)->GetTexture())
      texture->Destroy();
    (*it)->Destroy();
  }
  m_frames.clear();
}

void SpriteClip::SetFps(int value) {
  m_fps = std::max(value, 1);
  frameRate = 1.0f / static_cast<float>(m_fps);
}

void SpriteClip::ShowFrame(int index) {
  // A clip without frames (its atlas missing or broken, already logged) shows nothing; with
  // frames, every caller has brought the index into them.
  ENGINE_ASSERT(m_frames.empty() || (index >= 0 && index < totalFrame()),
                "a frame index outside the clip");
  if (index < 0 || index >= totalFrame())
    return;
  if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) {
    renderer->sprite = m_frames[static_cast<std::size_t>(index)];
  }
}

void SpriteClip::Play() {
  m_isPaused = false;
  m_time = 0.0f;
}

void SpriteClip::Stop() {
  m_isPaused = true;
  m_curFrame = 0;
  ShowFrame(0);
}

void SpriteClip::Pause() {
  m_isPaused = true;
}

void SpriteClip::Jump(int frame, bool paused) {
  m_isPaused = paused;
  const int last = totalFrame() - 1;
  // Out-of-range requests are clamped: with 10 frames, 15 becomes 9. With no frames last is -1,
  // and the outer max still gives 0.
  m_curFrame = frame < 0 ? 0 : std::max(std::min(frame, last), 0);
  ShowFrame(m_curFrame);
  m_time = 0.0f;
  // Makes the next step keep this frame. A jump made outside EnterFrame thus shows its frame for
  // two step times, one made inside it for one.
  skipFrame = true;
}

void SpriteClip::GotoAndStop(int frame) {
  Jump(frame, true);
}
void SpriteClip::GotoAndPlay(int frame) {
  Jump(frame, false);
}

void SpriteClip::NextFrame() {
  if (m_frames.empty())
    return;
  m_curFrame = m_curFrame + 1 >= totalFrame() ? 0 : m_curFrame + 1;
  ShowFrame(m_curFrame);
  m_time = 0.0f;
  skipFrame = true;
}

void SpriteClip::PrevFrame() {
  if (m_frames.empty())
    return;
  m_curFrame = m_curFrame - 1 < 0 ? totalFrame() - 1 : m_curFrame - 1;
  ShowFrame(m_curFrame);
  m_time = 0.0f;
  skipFrame = true;
}

void SpriteClip::Tick() {
  if (m_isPaused)
    return;
  m_time += DeltaTime();
  if (m_time < frameRate)
    return;
  // The excess is dropped, not carried over: at 30 fps with 0.02 s frames a step comes every 0.04
  // s, so 25 a second.
  m_time = 0.0f;
  EnterFrame();
  if (!skipFrame)
    Advance();
  skipFrame = false;
}

void SpriteClip::Advance() {
  if (m_frames.empty())
    return;
  const int last = totalFrame() - 1;
  if (m_curFrame < last) {
    isLastFrame = false;
    m_curFrame += 1;
  } else if (isLastFrame) {
    // The last frame is held for two steps before the loop restarts: three frames run 0, 1, 2, 2,
    // 0. Without isLoop the index stays on the last frame.
    isLastFrame = false;
    m_curFrame = isLoop ? 0 : last;
  } else {
    isLastFrame = true;
    m_curFrame = last;
  }
  ShowFrame(m_curFrame);
}

ENGINE_FIELDS_OF(SpriteClip)

}  // namespace game
