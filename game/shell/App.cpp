#include "game/shell/App.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace game {

App* App::instance() {
  return engine::Engine::FindRunning<App>();
}

void App::OnCreate() {
  GetEngine().RegisterInstance(*this);
  if (m_language == Languages::AUTO)
    InitLanguage();
}

void App::OnRemove() {
  GetEngine().WithdrawInstance(*this);
}

ENGINE_FIELDS_OF(App)

bool App::IsChineseLanguageCode(const std::string& code) {
  std::string lower = code;
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "zh" || lower.rfind("zh-", 0) == 0 || lower.rfind("zh_", 0) == 0 ||
         lower.rfind("zh.", 0) == 0 || lower == "chinese" || lower.rfind("chinese", 0) == 0;
}

void App::InitLanguage() {
  std::string code;
  // Without a device the code stays empty, which selects English.
  if (auto* device = GetEngine().Find<engine::Device>())
    code = device->Language();
  m_language = IsChineseLanguageCode(code) ? Languages::CN : Languages::EN;
}

std::string App::GetStrWithLange(const std::string& cnStr, const std::string& enStr) {
  App* app = instance();
  return app && app->m_language == Languages::CN ? cnStr : enStr;
}

void App::Log(const std::string& msg) {
  engine::Log::Info(msg);
  if (engine::Text* t = text.Get())
    t->text = t->text + "\n" + msg;
}

}  // namespace game
