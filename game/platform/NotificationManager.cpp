#include "game/platform/NotificationManager.h"

#include "engine/core/Log.h"

namespace game {

void NotificationManager::NotificationMessage(const std::string&, int, int, Repeat) {
  // The game has no reminder service; see the header.
}

void NotificationManager::CleanNotification() {
  // Nothing is ever scheduled, so nothing is removed.
}

engine::DateTime NotificationManager::ConvertIntToDatetime(const engine::WallClock& clock, int h,
                                                           int minute) {
  if (h < 0 || h > 23 || minute < 0 || minute > 59) {
    engine::Log::Warning("NotificationManager: no such time of day " + std::to_string(h) + ":" +
                         std::to_string(minute) + ", using the nearest valid one");
    h = h < 0 ? 0 : (h > 23 ? 23 : h);
    minute = minute < 0 ? 0 : (minute > 59 ? 59 : minute);
  }
  const engine::DateTime now = clock.Now();
  const auto at = [&](int dayOffset) {
    // Calendar fields, not 24 hours of seconds, so the wall-clock time holds across a change of
    // daylight saving time.
    return engine::DateTime::FromFields(engine::DateTime::Kind::Local, now.Year(), now.Month(),
                                        now.Day() + dayOffset, h, minute, 0);
  };
  const engine::DateTime today = at(0);
  return now >= today ? at(1) : today;
}

}  // namespace game
