#pragma once

namespace platform {

// The signals that end the program from outside: SIGTERM (kill, shutdown), SIGINT (Ctrl-C) and
// SIGHUP (the terminal or the session went away). Their handler only notes the signal; the frame
// loop notices it and ends through the program's one end path, which stores the game. While
// that path stores, further ending signals are held, so a second one cannot cut the write short.
class TerminationSignals {
 public:
  // Installs the handler for the three signals (replacing any earlier one, such as a media
  // library's).
  static void Install();
  // An ending signal arrived since Install.
  static bool Received();
  // The number of the last ending signal, 0 when none arrived.
  static int LastSignal();
  // Holds the three signals for the rest of the program: they stay pending, unhandled.
  static void HoldForExit();
};

}  // namespace platform
