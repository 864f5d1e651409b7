// Saved progress through the real executable: what it acknowledged is on disk, whatever happens
// to the process afterwards.
#include <gtest/gtest.h>
#include <csignal>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/core/json.h"
#include "platform/store/pref_store.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class Saves : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);  // writing to a game that was just killed
        dir_ = fs::temp_directory_path() / ("ws_saves_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> args() const {
        return {WS_EXE, "--headless", "--mute", "--drive", "--data-dir", dir_.string(), "--scene", "Demo"};
    }
    fs::path dir_;
};

// The executable killed at random moments of a burst of saved writes (some while it still opens the
// store) never loses a write it answered for.
TEST_F(Saves, AKillAtAnyMomentLosesNoAcknowledgedWrite) {
    // No pictures are needed, and a game without GL starts in a fraction of the time.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayMs(0, 20);
    size_t acknowledged = 0;
    int midBurst = 0;  // runs killed after some writes and before the last
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::vector<std::pair<std::string, Json>> acked;
        {
            ChildProcess game(args());
            auto line = [run](int i) {
                const std::string key = "r" + std::to_string(run) + "_" + std::to_string(i);
                Json req = {{"cmd", "prefs"}, {"key", key}, {"id", key}};
                if (i % 2)
                    req["string"] = "v" + std::to_string(i);
                else
                    req["int"] = i;
                return req;
            };
            std::atomic<bool> stop = false;
            std::thread writer([&] {
                for (int i = 0; i < 1000 && !stop && game.send(line(i).dump()); ++i) {
                }
            });
            // Mostly a random moment of the burst; every fifth run a random moment from the start,
            // which may fall while the game still opens its store.
            const bool fromStart = run % 5 == 0;
            const int delay = delayMs(rng) * (fromStart ? 10 : 1);
            std::atomic<bool> answering = false;
            std::thread killer([&] {
                while (!fromStart && !answering) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                ::kill(game.pid(), SIGKILL);
            });
            // Every answer read is a write that returned; read them up to the end of the output.
            for (std::string a; !(a = game.readLine()).empty();) {
                answering = true;
                const Json j = Json::parse(a);
                ASSERT_EQ(j["ok"], true) << a;
                const int i =
                    std::stoi(j["id"].get<std::string>().substr(j["id"].get<std::string>().find('_') + 1));
                acked.emplace_back(j["id"].get<std::string>(), line(i));
            }
            stop = true;
            killer.join();
            writer.join();
        }
        acknowledged += acked.size();
        midBurst += !acked.empty() && acked.size() < 1000;
        auto store = openPrefStore(dir_.string());
        for (const auto& [key, req] : acked) {
            if (req.contains("int"))
                ASSERT_EQ(store->getInt(key), req["int"].get<int>()) << key;
            else
                ASSERT_EQ(store->getString(key), req["string"].get<std::string>()) << key;
        }
    }
    ::unsetenv("SDL_VIDEODRIVER");
    RecordProperty("acknowledged", static_cast<int>(acknowledged));
    RecordProperty("killedMidBurst", midBurst);
    EXPECT_GT(midBurst, 0);
}

// Quitting, by the driver or by the system's SIGTERM, makes the database file itself hold every
// value (checked on a copy of that file alone, without its WAL).
TEST_F(Saves, QuittingFlushesTheStore) {
    for (const char* how : {"quit", "SIGTERM"}) {
        SCOPED_TRACE(how);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ChildProcess game(args());
        ASSERT_EQ(Json::parse(game.ask(R"({"cmd": "prefs", "key": "Coins", "int": 650})"))["ok"], true);
        ASSERT_EQ(Json::parse(game.ask(R"({"cmd": "prefs", "key": "GameId", "string": "q"})"))["ok"], true);
        if (std::string(how) == "quit")
            ASSERT_EQ(Json::parse(game.ask(R"({"cmd": "quit"})"))["ok"], true);
        else
            ::kill(game.pid(), SIGTERM);
        EXPECT_EQ(game.finish(), 0) << "it did not end the orderly way";
        const fs::path copy = dir_ / "copy";
        fs::create_directories(copy);
        fs::copy_file(dir_ / "prefs.db", copy / "prefs.db");
        auto store = openPrefStore(copy.string());
        EXPECT_EQ(store->getInt("Coins"), 650);
        EXPECT_EQ(store->getString("GameId"), "q");
    }
}

}  // namespace
}  // namespace ws::test
