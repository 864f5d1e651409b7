/*
 * Checks that each analytics event is kept in a list in memory and appended as one JSON line to
 * analytics.jsonl in the given folder. Each test works in a new temporary folder and removes it at
 * its end.
 */
#include "platform/services/analytics.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ws {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel runs apart and the name keeps tests apart. Leftovers are deleted
// first, because the log is appended to and old lines would spoil the counts.
fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("ws_analytics_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Parses each line by itself, so an event spread over several lines would throw here. A file that
// cannot be opened gives an empty list.
std::vector<Json> readLines(const fs::path& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

TEST(Analytics, AppendsOneJsonLinePerEventAndKeepsThemInMemory) {
    const fs::path dir = freshDir("append");
    {
        Analytics a(dir.string());
        a.customEvent("Forest_Levels_Complete3", {{"Forest_Levels_Complete", 3}});
        a.customEvent("Menu", nullptr);
        ASSERT_EQ(a.events().size(), 2u);
        EXPECT_EQ(a.events()[0].params["Forest_Levels_Complete"], 3);
        // Null parameters are stored as an empty object, in memory and in the file alike.
        EXPECT_EQ(a.events()[1].params, Json::object());
    }
    Analytics later(dir.string());  // a later run adds to the same log
    later.customEvent("Snow_Levels_Fail0", {{"Snow_Levels_Fail", 0}});
    EXPECT_EQ(later.events().size(), 1u);

    // The second Analytics is still alive here, so its line must reach the file without waiting
    // for destruction.
    auto lines = readLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              (Json{{"name", "Forest_Levels_Complete3"}, {"params", {{"Forest_Levels_Complete", 3}}}}));
    EXPECT_EQ(lines[1], (Json{{"name", "Menu"}, {"params", Json::object()}}));
    EXPECT_EQ(lines[2]["name"], "Snow_Levels_Fail0");
    fs::remove_all(dir);
}

TEST(Analytics, UnwritableLogIsReportedOnceAndEventsStayInMemory) {
    const fs::path dir = freshDir("unwritable");
    std::ofstream(dir / "file") << "x";
    // The log path would run through a plain file, so opening it fails even for root, whom
    // permission bits would not stop.
    Analytics a((dir / "file").string());  // a data folder that is a plain file
    ws::test::LogCapture log;
    a.customEvent("One", {{"n", 1}});
    a.customEvent("Two", {{"n", 2}});
    std::string err = log.text();
    // Two events fail to be written but only one line is logged.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    ASSERT_EQ(a.events().size(), 2u);
    EXPECT_EQ(a.events()[1].name, "Two");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ws
