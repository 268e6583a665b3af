#pragma once
// GameMsg: a notification on the message bus: a type string and an optional payload. The type
// constants are every message the game knows; only a few are ever sent.

#include <any>
#include <string>

namespace game {

class GameMsg {
 public:
  static constexpr const char* CHANGE_LANGUAGE = "changeLanguage";
  static constexpr const char* LEVEL_INIT = "levelInit";
  static constexpr const char* LEVEL_START = "levelStart";
  static constexpr const char* LEVEL_COMPLETED = "levelCompleted";
  static constexpr const char* LEVEL_FAILED = "levelFailed";
  static constexpr const char* PAUSE_GAME = "pauseGame";
  static constexpr const char* UPDATE_INFO_TEXT = "updateInfoText";
  static constexpr const char* UPDATE_LEVEL_TIME = "updateLevelTime";
  static constexpr const char* BACK_TITLE_UI = "backTitleUI";
  static constexpr const char* UPGRADE = "upgrade";

  GameMsg(std::string type, std::any info = {}) : type(std::move(type)), info(std::move(info)) {}

  std::string type;
  std::any info;
};

}  // namespace game
