// One reporting path for the engine and the game.
//
//   logWarning("physics", "%s on '%s' is left out", type, path);   // "physics: ... is left out"
//
// Every message has a level and an area (the part of the program that speaks, printed as its
// prefix). Messages go to one sink, stderr by default; tests install their own to read them. The same
// warning repeated again and again is shown a few times and then once more as "repeated", so a fault
// hit every frame does not flood the terminal. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ws {

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
    LogLevel level;
    std::string_view area;  // "physics", "prefs", "wildscope" ...
    std::string_view text;  // one line, without the prefix or a newline
};

using LogSink = std::function<void(const LogMessage&)>;

// Replaces the sink and returns the one it replaced; an empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// How many times one warning text of one area is shown before it is silenced.
inline constexpr int kLogRepeatLimit = 5;

void log(LogLevel level, std::string_view area, std::string_view text);
// Forgets which warnings were silenced (a new scene, a new test).
void resetLogRepeats();

[[gnu::format(printf, 2, 3)]] void logInfo(std::string_view area, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void logWarning(std::string_view area, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void logError(std::string_view area, const char* format, ...);

// A programmer error: reports where and what to do, then stops the program. Not for bad content or
// input, which are refused with an error that names the file and place.
[[noreturn]] void assertFailed(const char* condition, const char* file, int line, const char* whatToDo);

}  // namespace ws

// WS_ASSERT(index < size(), "call resize() before writing past the end")
#define WS_ASSERT(condition, whatToDo) \
    ((condition) ? static_cast<void>(0) : ::ws::assertFailed(#condition, __FILE__, __LINE__, whatToDo))
