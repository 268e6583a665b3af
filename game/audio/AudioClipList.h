/*
 * Keeps shared pointers to the sounds, filled by the scene, and hands each out through a getter.
 * The getters share one signature so that AudioManager can take a pointer to one as ListedSound
 * and call it on the list held by App.
 */
#pragma once
// AudioClipList: the fifteen named game sounds, set in the start-up scene.

#include <memory>

#include "engine/core/SceneScript.h"

namespace engine {
// A forward declaration is enough here, since a shared_ptr can be stored and returned while its
// type is incomplete.
class AudioClip;
}

namespace game {

class AudioClipList : public engine::SceneScript {
  ENGINE_COMPONENT(AudioClipList)
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  // A getter must keep this exact return type and constness to convert to ListedSound. An unset
  // field gives a null pointer, for which PlayEffectAtCamera plays nothing.
  const ClipPtr& winSound() const { return m_winSound; }
  const ClipPtr& failSound() const { return m_failSound; }
  const ClipPtr& mouseDownSound() const { return m_mouseDownSound; }
  const ClipPtr& mouseUpSound() const { return m_mouseUpSound; }
  const ClipPtr& manHurtSound() const { return m_manHurtSound; }
  const ClipPtr& manAngerSound() const { return m_manAngerSound; }
  const ClipPtr& attackSound() const { return m_attackSound; }
  const ClipPtr& dogSound() const { return m_dogSound; }
  const ClipPtr& catSound() const { return m_catSound; }
  const ClipPtr& flySound() const { return m_flySound; }
  const ClipPtr& laughSound() const { return m_laughSound; }
  const ClipPtr& jumpSound() const { return m_jumpSound; }
  const ClipPtr& warnSound() const { return m_warnSound; }
  const ClipPtr& dogHurtSound() const { return m_dogHurtSound; }
  const ClipPtr& ringSound() const { return m_ringSound; }

  // Scene fields, in declaration order.
  ClipPtr m_winSound;
  ClipPtr m_failSound;
  ClipPtr m_mouseDownSound;
  ClipPtr m_mouseUpSound;
  ClipPtr m_manHurtSound;
  ClipPtr m_manAngerSound;
  ClipPtr m_attackSound;
  ClipPtr m_dogSound;
  ClipPtr m_catSound;
  ClipPtr m_flySound;
  ClipPtr m_laughSound;
  ClipPtr m_jumpSound;
  ClipPtr m_warnSound;
  ClipPtr m_dogHurtSound;
  ClipPtr m_ringSound;
};

}  // namespace game
