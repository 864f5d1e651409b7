// Every platform folder's registration and installation, called from one place at start-up.
#pragma once

namespace ws {

class Engine;
class Registry;
struct HostOptions;

void registerPlatformTypes(Registry& r);
void installPlatform(Engine& e, const HostOptions& o);
// True once something asked the game to end (App::quit, the window closing).
bool appQuitRequested();

}  // namespace ws
