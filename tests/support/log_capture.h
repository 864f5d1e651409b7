// Reads what the program reports: installs a sink for the life of the object and keeps every message.
#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace ws::test {

class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string area;
        std::string text;
    };

    LogCapture() {
        resetLogRepeats();
        previous_ = setLogSink([this](const LogMessage& m) {
            entries.push_back({m.level, std::string(m.area), std::string(m.text)});
        });
    }
    ~LogCapture() { setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message as the terminal would show it, one a line.
    std::string text() const {
        std::string out;
        for (const Entry& e : entries) out += e.area + ": " + e.text + "\n";
        return out;
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

    std::vector<Entry> entries;

  private:
    LogSink previous_;
};

}  // namespace ws::test
