// What the fuzz targets share: the game's types registered once, and a content folder of their own
// (a copy of the game's content) that inputs may be written into.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game_types.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/host/platform_setup.h"

namespace ws::fuzz {

// Once per process: registers every type and points the content root at a fresh copy of the
// game's content, removed when the process ends normally.
inline const std::filesystem::path& setUp() {
    static const std::filesystem::path root = [] {
        registerPlatformTypes(Registry::global());
        registerGameTypes(Registry::global());
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("ws_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(WS_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        fs::create_directories(dir / "data");
        setContentRoot((dir / "content").string());
        static struct Cleanup {
            fs::path dir;
            ~Cleanup() {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        } cleanup{dir};
        return dir;
    }();
    return root;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace ws::fuzz
