#include "platform/services/analytics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace ws {

Analytics::Analytics(const std::string& dataDir)
    : path_(dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "analytics.jsonl").string()) {
}

Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

void Analytics::customEvent(std::string name, Json params) {
    if (params.is_null()) params = Json::object();
    if (!path_.empty() && !failed_) {
        // Opened on the first event so a run that sends none leaves no file behind.
        if (!file_) file_ = std::fopen(path_.c_str(), "a");
        // Names and values come from game code; a stray invalid UTF-8 byte must not lose the line.
        std::string line =
            Json{{"name", name}, {"params", params}}.dump(-1, ' ', false, Json::error_handler_t::replace);
        line += '\n';
        if (!file_ || std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
            failed_ = true;
            logWarning("analytics", "cannot write %s (%s); events are kept in memory only", path_.c_str(),
                       std::strerror(errno));
        }
    }
    events_.push_back(AnalyticsEvent{std::move(name), std::move(params)});
}

Analytics& analytics() {
    Engine& e = Engine::current();
    if (Analytics* a = e.service<Analytics>()) return *a;
    e.setService(std::make_shared<Analytics>(std::string()));
    return *e.service<Analytics>();
}

}  // namespace ws
