// Making a scene's assets in parallel before the scene is built.
//
// Building a scene file asks for its assets one field at a time, on one thread. Most of a level's
// load is making them (the ground, the animals, textures, sounds), and they hardly depend on each
// other, so the loader first hands them to a few worker threads: every asset the file names as
// "kind:name", every template its objects are made from, and in turn the assets those templates
// name. The build that follows finds them made. Each asset is still made exactly once, by the same
// code, from the same parameters, so the scene is the same whichever thread made what.
#pragma once

#include <functional>
#include <string>

#include "platform/core/json.h"

namespace ws {

// Makes the assets `file` names on `threads` threads (the calling thread is one of them) and
// returns when all are made, reporting the share made so far (0 to 1, never going back) from the
// calling thread. Errors are left for the build to report with their file and place. With one
// thread, or where threads cannot be started, it leaves everything to the build.
void prefetchAssets(const Json& file, const std::string& fileName, int threads,
                    const std::function<void(float)>& progress = {});

// The worker threads a load may use: the machine's cores, at most four.
int prefetchThreads();

}  // namespace ws
