#pragma once

namespace glyphora {

// Registers the senders that pass the play scene's usage events to GameAnalytics: the play
// session's services and the HUD's. Call once at start-up; the senders live for the program.
void InstallAnalyticsServices();

}  // namespace glyphora
