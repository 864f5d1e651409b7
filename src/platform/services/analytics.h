// The analytics sink: custom events (a name and a dictionary of named values).
//
// Every event is appended as one JSON line {"name": .., "params": {..}} to analytics.jsonl in the
// data folder, and kept in memory for tests and the automation driver ("events" command).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/json.h"

namespace ws {

struct AnalyticsEvent {
    std::string name;
    Json params;  // an object of named values
};

class Analytics {
  public:
    // An empty `dataDir` keeps events in memory only.
    explicit Analytics(const std::string& dataDir);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // `params` null counts as no parameters. A log file that cannot be written is reported once
    // on stderr; the event is still kept in memory.
    void customEvent(std::string name, Json params = Json::object());
    // Every event of this run, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::vector<AnalyticsEvent> events_;
};

// The running engine's analytics; a memory-only one is installed on first use when none was.
Analytics& analytics();

}  // namespace ws
