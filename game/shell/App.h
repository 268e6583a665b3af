#pragma once
// App: the application object of the start-up scene, the one place through which every script
// reaches the game controller, the scene loader, the sounds and the language.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class Text;
}

namespace game {

class AudioClipList;
class AudioManager;
class Game;
class SceneLoader;

class App : public engine::SceneScript {
  ENGINE_COMPONENT(App)
  ENGINE_FIELDS
 public:
  enum class Languages { AUTO = 0, EN = 1, CN = 2 };

  // The application object of the running world; nullptr before its start-up scene is created.
  static App* instance();

  Game* game() const { return m_game.Get(); }
  SceneLoader* sceneLoader() const { return m_sceneLoader.Get(); }
  AudioManager* audioManager() const { return m_audioManager.Get(); }
  AudioClipList* audioList() const { return m_audioList.Get(); }
  Languages Language() const { return m_language; }
  void SetLanguage(Languages language) { m_language = language; }

  // Appends a line to the on-screen diagnostic text (and to the console).
  void Log(const std::string& msg);

  // `cnStr` in Chinese, else `enStr`.
  static std::string GetStrWithLange(const std::string& cnStr, const std::string& enStr);
  // Whether a device language code (zh, zh-Hans, zh_CN.UTF-8, ...) names Chinese.
  static bool IsChineseLanguageCode(const std::string& code);

  // Scene fields.
  Languages m_language = Languages::AUTO;
  engine::Ref<Game> m_game;
  engine::Ref<SceneLoader> m_sceneLoader;
  engine::Ref<AudioManager> m_audioManager;
  engine::Ref<AudioClipList> m_audioList;
  engine::Ref<engine::Text> text;

  template <class V>
  void Fields(V& v) {
    // The sound manager and its list are left out: listing them would have the floor know the
    // sound types, and the application object is never cloned (it lives in the start-up scene,
    // and everything it refers to lies outside its own object).
    v("m_game", m_game);
    v("m_sceneLoader", m_sceneLoader);
    v("text", text);
  }

 protected:
  void OnCreate() override;
  void OnRemove() override;

 private:
  void InitLanguage();
};

}  // namespace game
