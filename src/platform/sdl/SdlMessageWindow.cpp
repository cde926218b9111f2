#include "platform/sdl/SdlMessageWindow.h"

#include <csignal>
#include <string>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/TerminationSignals.h"

namespace platform {
namespace {

constexpr useconds_t kSignalPollMicroseconds = 20000;

bool ShowInThisProcess(const std::string& title, const std::string& text) {
  // The window needs the video subsystem; the program may not have started it yet.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
  if (!shown) LogWarning(std::string("message window could not be shown: ") + SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

// The window's process: a group of its own (the message box may start a helper of its own) in
// which the ending signals keep their default action, so one signal to the group ends them all.
[[noreturn]] void RunWindowProcess(const std::string& title, const std::string& text) {
  setpgid(0, 0);
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) std::signal(signalNumber, SIG_DFL);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  _exit(ShowInThisProcess(title, text) ? 0 : 1);
}

}  // namespace

bool SdlMessageWindow::ShowError(const std::string& title, const std::string& text) {
  // The message box's own loop reads no signal: it runs in a child process, and this one waits
  // for it while it watches for an ending signal (Ctrl-C, kill), which closes the window at once.
  TerminationSignals::Install();
  const pid_t child = fork();
  if (child < 0) {
    LogWarning("message window: no process of its own could be started; it is shown here");
    return ShowInThisProcess(title, text);
  }
  if (child == 0) RunWindowProcess(title, text);
  setpgid(child, child);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (TerminationSignals::Received()) {
      LogInfo("signal " + std::to_string(TerminationSignals::LastSignal()) + ": the message window is closed");
      kill(-child, SIGTERM);
      waitpid(child, &status, 0);
      return true;
    }
    usleep(kSignalPollMicroseconds);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
