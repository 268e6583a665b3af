#pragma once
// AlsaMessages: sends the ALSA library's own error lines to the log instead of the terminal.
//
// ALSA prints what it meets while SDL looks for a sound device ("ALSA lib confmisc.c:767:
// (parse_card) cannot find card '0'", eight lines on a machine without a sound card) straight to
// stderr. The game handles a missing device itself (it runs muted and says so in the log), so those
// lines only alarm a player. Routing them into the log keeps them for a bug report.

namespace engine {

class AlsaMessages {
 public:
  // Installs the route before SDL's ALSA driver starts; once per process, from any thread. Loads
  // the ALSA library SDL would load itself; without it (no ALSA on the machine) nothing happens.
  static void RouteToLog();
};

}  // namespace engine
