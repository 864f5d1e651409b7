/*
 * Formats messages and passes them one at a time to the installed sink, or to stderr when there is
 * none. The printf-style functions go through logv, which builds the text and calls log; log
 * counts repeated warnings and delivers. One mutex guards the sink and the counts and stays held
 * during delivery, so a sink must not call back into logging.
 */
#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace ws {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::unordered_map<std::string, int> repeats;  // "area\ntext" of warnings -> times seen
};

LogState& state() {
    static LogState s;
    return s;
}

void toStderr(const LogMessage& m) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(m.area.size()), m.area.data(),
                 static_cast<int>(m.text.size()), m.text.data());
}

void logv(LogLevel level, std::string_view area, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The measuring pass used up a copy, as a va_list can be walked only once. The extra byte is
    // the string's own terminator.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    log(level, area, text);
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    std::swap(state().sink, sink);
    return sink;
}

void resetLogRepeats() {
    std::lock_guard lock(state().mutex);
    state().repeats.clear();
}

void log(LogLevel level, std::string_view area, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::string repeatNote;
    if (level == LogLevel::Warning) {
        std::string key = std::string(area) + '\n' + std::string(text);
        const int seen = ++s.repeats[key];
        // With a limit of 5, sightings 1 to 5 pass unchanged, the 6th carries the note and the 7th
        // onwards are dropped.
        if (seen > kLogRepeatLimit + 1) return;
        if (seen == kLogRepeatLimit + 1) {
            // text is only a view, so repeatNote is declared outside this block to outlive the
            // sink call.
            repeatNote = std::string(text) + " (repeated; not shown again)";
            text = repeatNote;
        }
    }
    const LogMessage m{level, area, text};
    if (s.sink)
        s.sink(m);
    else
        toStderr(m);
}

void logInfo(std::string_view area, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(LogLevel::Info, area, format, args);
    va_end(args);
}

void logWarning(std::string_view area, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(LogLevel::Warning, area, format, args);
    va_end(args);
}

void logError(std::string_view area, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(LogLevel::Error, area, format, args);
    va_end(args);
}

void assertFailed(const char* condition, const char* file, int line, const char* whatToDo) {
    logError("assert", "%s:%d: %s is false: %s", file, line, condition, whatToDo);
    std::abort();
}

}  // namespace ws
