#include "platform/services/app_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/paths.h"

extern char** environ;

namespace ws {

bool isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool App::openAddress(const std::string& url) {
    if (!isWebAddress(url)) {
        std::fprintf(stderr, "app: refused to open \"%s\": only http and https addresses are opened\n",
                     url.c_str());
        return false;
    }
    opened_.push_back(url);
    if (!launch_) return true;
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a new tab; it was checked above, so it is no script.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // The opener inherits stdout, which carries the automation driver's answers: send it elsewhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "app: cannot start xdg-open for %s: %s\n", url.c_str(), std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends so it does not linger as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

App& app() {
    Engine& e = Engine::current();
    if (App* a = e.service<App>()) return *a;
    e.setService(std::make_shared<App>(QualitySettings::load(contentPath("quality.json"))));
    return *e.service<App>();
}

}  // namespace ws
