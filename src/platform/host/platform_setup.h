// Every platform folder's registration and installation, called from one place at start-up.
#pragma once

namespace ws {

class Engine;
class Registry;
struct HostOptions;

void registerPlatformTypes(Registry& r);
void installPlatform(Engine& e, const HostOptions& o);
// SIGTERM and SIGINT ask the game to end (appQuitRequested) rather than killing it.
void installTerminationHandlers();
// True once something asked the game to end (App::quit, the window closing, SIGTERM or SIGINT).
bool appQuitRequested();
// Makes every saved value durable. The host calls it when the game is paused or sent to the
// background by the system, loses the window's focus, and when it quits.
void flushSavedProgress(Engine& e);

}  // namespace ws
