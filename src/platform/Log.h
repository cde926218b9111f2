#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. Every line is kept in memory (the last 20000) so scripted runs and tests
// can read what the game reported, and echoed to stderr unless echo is switched off.
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

std::vector<std::string> LogLines();
bool LogContains(std::string_view fragment);
void ClearLog();
void SetLogEcho(bool echo);

}  // namespace platform
