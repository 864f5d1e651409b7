/*
 * Picks the data folder from the override, then the environment, and tries to create it along with
 * any missing parents.
 */
#include "platform/store/data_dir.h"

#include <cstdlib>
#include <filesystem>

namespace ws {

std::string dataDirectory(const std::string& override) {
    std::filesystem::path dir;
    if (!override.empty()) {
        dir = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // A variable that is set but empty counts as unset.
        dir = std::filesystem::path(xdg) / "wildscope";
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the path is relative to the working directory.
        dir = std::filesystem::path(home && *home ? home : ".") / ".local/share/wildscope";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace ws
