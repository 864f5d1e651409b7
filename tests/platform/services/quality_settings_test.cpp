/*
 * Checks how a table of quality levels is loaded from JSON and how a level is picked from it. The
 * first test loads the content file quality.json and moves the level past both ends of the list.
 * The second writes small broken tables to a temporary file and expects load to throw a
 * ContentError carrying the file's path and a JSON pointer to the offending value.
 */
#include "platform/services/quality_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/registry.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

TEST(QualitySettings, ReadsTheGameTableAndClampsTheLevel) {
    QualitySettings q = QualitySettings::load(contentPath("quality.json"));
    ASSERT_GE(q.levels().size(), 3u);
    EXPECT_EQ(q.current().name, "Medium");
    EXPECT_EQ(q.names()[static_cast<size_t>(q.level())], "Medium");
    // Each level asks for at least as much as the one below it.
    for (size_t i = 1; i < q.levels().size(); ++i) {
        EXPECT_GE(q.levels()[i].drawDistance, q.levels()[i - 1].drawDistance) << q.levels()[i].name;
        EXPECT_GE(q.levels()[i].msaa, q.levels()[i - 1].msaa) << q.levels()[i].name;
    }
    // setLevel clamps at both ends: 99 lands on size() - 1 and -1 on 0.
    q.setLevel(0);
    EXPECT_EQ(q.current().name, q.levels().front().name);
    q.setLevel(99);
    EXPECT_EQ(q.level(), static_cast<int>(q.levels().size()) - 1);
    q.setLevel(-1);
    EXPECT_EQ(q.level(), 0);
}

TEST(QualitySettings, BadTableNamesTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* pointer;
    };
    const Case cases[] = {
        {R"({"default": "Low", "levels": [{"name": "Low"}, {"name": "High", "shadow": true}]})",
         "/levels/1/shadow"},
        {R"({"default": "Low", "levels": [{"name": "Low", "msaa": "four"}]})", "/levels/0/msaa"},
        {R"({"default": "Best", "levels": [{"name": "Low"}]})", "/default"},
        {R"({"default": "Low", "levels": []})", "/levels"},
        {R"({"default": "Low", "levels": [{"name": "Low"}], "extra": 1})", "/extra"},
    };
    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("ws_quality_" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load opens the file. Opening it also empties out the previous case's table.
        std::ofstream(file) << c.json;
        try {
            QualitySettings::load(file.string());
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), file.string());
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
    fs::remove(file);
}

}  // namespace
}  // namespace ws
