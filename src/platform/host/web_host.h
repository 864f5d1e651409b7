// The browser's host: the page calls the frame (requestAnimationFrame) instead of a loop of ours,
// and saved progress lives in the browser's persistent storage.
#pragma once

#include <memory>

namespace ws {

class Engine;
struct HostOptions;

// Hands the engine, with its first scene loaded, to the browser's frame callback and returns at
// once; the page keeps the engine for as long as it is open.
int runInBrowser(std::unique_ptr<Engine> engine, const HostOptions& o);

}  // namespace ws
