/*
 * Keeps one content folder for the program and joins names onto it. The folder is settled on first
 * use, the environment variable winning over the built-in one.
 */
#include "platform/core/paths.h"

#include <cstdlib>

namespace ws {
namespace {
std::string& root() {
    static std::string r = [] {
        if (const char* env = std::getenv("WILDSCOPE_CONTENT")) return std::string(env);
        return std::string(WS_CONTENT_DIR);
    }();
    return r;
}
}  // namespace

void setContentRoot(std::string dir) {
    root() = std::move(dir);
}
const std::string& contentRoot() {
    return root();
}
bool isContentName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails too.
    return !name.empty() && name[0] != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string contentPath(std::string_view rel) {
    return root() + "/" + std::string(rel);
}

}  // namespace ws
