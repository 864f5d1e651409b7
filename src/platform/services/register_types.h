#pragma once

#include <string>

namespace ws {
class Registry;
class Engine;
// Registers every component type of this folder.
void registerServicesTypes(Registry& r);
// Installs Analytics (logging to `dataDir`/analytics.jsonl; empty: memory only) and App (with the
// quality table content/quality.json) and the AdService (content/ads.json); a bad file throws
// ContentError. `launchBrowser`
// false (headless runs) records opened addresses without starting a browser.
void installServices(Engine& e, const std::string& dataDir, bool launchBrowser);
}  // namespace ws
