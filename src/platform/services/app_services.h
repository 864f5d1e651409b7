// Application services the game calls: opening a web address, quitting, the quality level.
#pragma once

#include <string>
#include <vector>

#include "platform/services/quality_settings.h"

namespace ws {

class App {
  public:
    explicit App(QualitySettings quality) : quality(std::move(quality)) {}

    // Opens an http:// or https:// address in the desktop's browser (xdg-open, started without a
    // shell, its output kept off our stdout). Anything else is refused. True when the address was
    // accepted and, when launching is on, the opener started.
    bool openAddress(const std::string& url);
    // Addresses accepted this run, oldest first, for tests and the automation driver.
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // Headless runs record addresses without starting a browser.
    void setLaunchBrowser(bool on) { launch_ = on; }

    // Asks the host to stop running the game at the end of the frame; the process is not killed.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    QualitySettings quality;

  private:
    std::vector<std::string> opened_;
    bool launch_ = true;
    bool quitRequested_ = false;
};

// True for http:// and https:// addresses (scheme in any case) with something after the scheme
// and no spaces or control characters.
bool isWebAddress(const std::string& url);

// The running engine's App; when none was installed one is made from content/quality.json.
App& app();

}  // namespace ws
