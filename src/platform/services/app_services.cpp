/*
 * Vets and opens web addresses, passes quality changes on, and finds or makes the engine's App. An
 * address must get through isWebAddress before it is recorded or launched. A quality change is
 * stored first and announced second, so observers receive the level after clamping.
 */
#include "platform/services/app_services.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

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
        logWarning("app", "refused to open \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    // Recorded before the launch, so an address the opener then rejects stays in the list.
    opened_.push_back(url);
    if (!launch_) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("app", "cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

void App::setQualityLevel(int index) {
    quality.setLevel(index);
    // A copy: an observer may stop observing from inside its call.
    const auto observers = qualityObservers_;
    // An observer removed by an earlier one in this loop is still called this once.
    for (const auto& [token, observer] : observers) observer(quality.current());
}

int App::observeQuality(QualityObserver observer) {
    // Tokens start at 1 and are not reused after a removal, so an old token cannot remove a newer
    // observer.
    qualityObservers_.emplace_back(++lastToken_, std::move(observer));
    return lastToken_;
}

void App::stopObservingQuality(int token) {
    std::erase_if(qualityObservers_, [token](const auto& o) { return o.first == token; });
}

App& app() {
    Engine& e = Engine::current();
    if (App* a = e.service<App>()) return *a;
    e.setService(std::make_shared<App>(QualitySettings::load(contentPath("quality.json"))));
    return *e.service<App>();
}

}  // namespace ws
