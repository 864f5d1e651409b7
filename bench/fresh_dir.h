// A data folder of one benchmark's own: made empty under the system's temporary folder with a
// name no other run shares, and removed with everything in it when the benchmark ends. Two
// benchmark programs running at once never share a database or a log.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ws::bench {

class FreshDir {
  public:
    explicit FreshDir(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("ws_bench_" + name + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~FreshDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FreshDir(const FreshDir&) = delete;
    FreshDir& operator=(const FreshDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace ws::bench
