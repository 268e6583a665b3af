#pragma once
// NotificationManager: the place for daily reminders (local notifications). The game schedules
// none: no reminder service is part of it, so the two scheduling operations do nothing and stay
// only as the entry points a reminder service would fill.

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/WallClock.h"

namespace game {

class NotificationManager {
 public:
  // Would schedule `message` at hour:minute, every day when `repeat` says so; schedules nothing.
  enum class Repeat { Once, Daily };
  static void NotificationMessage(const std::string& message, int hour, int minute,
                                  Repeat isRepeatDay);
  // Would remove the scheduled reminders; there are none.
  static void CleanNotification();

  // The next local occurrence of h:minute:00 on `clock` (the world's): today when it is still
  // ahead, else tomorrow. Public so that a reminder service, and the tests, can use it.
  static engine::DateTime ConvertIntToDatetime(const engine::WallClock& clock, int h, int minute);
};

}  // namespace game
