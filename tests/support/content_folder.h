// A content folder of a test's own: the content root points at a fresh temporary folder (with
// scenes/ and templates/) for the life of the object, and the asset cache is cleared on both ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/codec.h"
#include "platform/core/paths.h"

namespace ws::test {

class ContentFolder {
  public:
    ContentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() / ("ws_content_" + std::to_string(::getpid()) + "_" +
                                                          info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        saved_ = contentRoot();
        setContentRoot(root_.string());
        AssetLibrary::global().clearCache();
    }
    ~ContentFolder() {
        setContentRoot(saved_);
        AssetLibrary::global().clearCache();
        std::filesystem::remove_all(root_);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // Writes a file below the folder ("scenes/first.json").
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative) << text;
    }
    const std::filesystem::path& root() const { return root_; }
    // The content root from before, for tests that want the project's own content after all.
    const std::string& previousRoot() const { return saved_; }

  private:
    std::filesystem::path root_;
    std::string saved_;
};

}  // namespace ws::test
