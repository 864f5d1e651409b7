// Application services the game calls: opening a web address, quitting, the quality level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/frame_pacer.h"
#include "platform/services/quality_settings.h"

namespace ws {

class App {
  public:
    explicit App(QualitySettings quality) : quality(std::move(quality)) {}

    // Opens an http:// or https:// address through SDL's address opener (the system browser; no
    // shell). Anything else is refused. True when the address was accepted and, when launching is
    // on, the opener took it.
    bool openAddress(const std::string& url);
    // Addresses accepted this run, oldest first, for tests and the automation driver.
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // Headless runs record addresses without starting a browser.
    void setLaunchBrowser(bool on) { launch_ = on; }

    // Asks the host to stop running the game at the end of the frame; the process is not killed.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Selects a level of the quality table (clamped to it) and tells every observer at once, so
    // the renderer applies the level, costly changes included, before the next frame.
    void setQualityLevel(int index);
    using QualityObserver = std::function<void(const QualityLevel&)>;
    // Called with the new level after every setQualityLevel; the token removes it again.
    int observeQuality(QualityObserver observer);
    void stopObservingQuality(int token);

    QualitySettings quality;

    // How often the screen is drawn: the quality level's rate in play, less in menus.
    FramePacer pacer;
    int frameRate() const { return pacer.rate(quality.current().frameRate); }
    bool frameDue(double seconds) { return pacer.due(seconds, quality.current().frameRate); }

  private:
    std::vector<std::string> opened_;
    bool launch_ = true;
    bool quitRequested_ = false;
    std::vector<std::pair<int, QualityObserver>> qualityObservers_;
    int lastToken_ = 0;
};

// True for http:// and https:// addresses (scheme in any case) with something after the scheme
// and no spaces or control characters.
bool isWebAddress(const std::string& url);

// The running engine's App; when none was installed one is made from content/quality.json.
App& app();

}  // namespace ws
