#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/store/data_dir.h"
#include "platform/store/pref_store.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// A data folder of its own for each test.
class PrefStoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_store_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }
    fs::path dir_;
};

TEST_F(PrefStoreFile, ValuesSurviveClosingAndReopening) {
    {
        auto s = openPrefStore(dir());
        s->setInt("Coins", 350);
        s->setInt("Coins", 400);
        s->setString("GameId", "abc'; DROP TABLE prefs; --");
        s->setInt("coins", -7);  // keys are case-sensitive
    }
    auto s = openPrefStore(dir());
    EXPECT_EQ(s->getInt("Coins"), 400);
    EXPECT_EQ(s->getInt("coins"), -7);
    EXPECT_EQ(s->getString("GameId"), "abc'; DROP TABLE prefs; --");
    EXPECT_TRUE(fs::exists(dir_ / "prefs.db"));
}

TEST_F(PrefStoreFile, ReadsGiveAbsentValuesForMissingOrOtherKinds) {
    auto s = openPrefStore(dir());
    s->setInt("Unlocked", 4);
    s->setString("GameId", "42");
    s->setString("Empty", "");
    struct Case {
        const char* key;
        int asInt;
        const char* asString;
        bool has;
    };
    const Case cases[] = {
        {"Missing", 0, "", false}, {"Unlocked", 4, "", true},  // an integer read as a string is absent
        {"GameId", 0, "42", true},                             // and a string is not parsed as a number
        {"Empty", 0, "", true},    {"unlocked", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s->getInt(c.key), c.asInt);
        EXPECT_EQ(s->getString(c.key), c.asString);
        EXPECT_EQ(s->hasKey(c.key), c.has);
    }
}

// A game killed mid-run keeps every write that returned before the kill.
TEST_F(PrefStoreFile, AcknowledgedWritesSurviveSigkill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto s = openPrefStore(dir());
        for (int i = 0;; ++i) {
            if (i % 2)
                s->setString("s" + std::to_string(i), "v" + std::to_string(i));
            else
                s->setInt("i" + std::to_string(i), i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    std::vector<int> acked;
    int i = 0;
    while (acked.size() < 300 && ::read(fds[0], &i, sizeof i) == sizeof i) acked.push_back(i);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    while (::read(fds[0], &i, sizeof i) == sizeof i) acked.push_back(i);  // acks sent before the kill
    ::close(fds[0]);
    ASSERT_GE(acked.size(), 300u);

    auto s = openPrefStore(dir());
    for (int n : acked) {
        if (n % 2)
            ASSERT_EQ(s->getString("s" + std::to_string(n)), "v" + std::to_string(n)) << n;
        else
            ASSERT_EQ(s->getInt("i" + std::to_string(n)), n) << n;
    }
}

TEST_F(PrefStoreFile, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& db);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& db) {
             std::ofstream f(db, std::ios::binary);
             for (int i = 0; i < 8192; ++i) f.put(static_cast<char>((i * 7919) % 251));
         }},
        {"a folder in its place", [](const fs::path& db) { fs::create_directories(db / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(dir_ / "prefs.db");
        ::testing::internal::CaptureStderr();
        auto s = openPrefStore(dir());
        std::string err = ::testing::internal::GetCapturedStderr();

        std::string moved;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) moved = e.path().string();
        ASSERT_FALSE(moved.empty()) << err;
        EXPECT_NE(err.find(moved), std::string::npos) << err;
        EXPECT_FALSE(s->hasKey("Coins"));
        s->setInt("Coins", 50);
        s.reset();
        EXPECT_EQ(openPrefStore(dir())->getInt("Coins"), 50);
    }
}

TEST_F(PrefStoreFile, UnwritableFolderKeepsValuesInMemoryAndReportsOnce) {
    // A data folder below a plain file can never be created, even for root.
    std::ofstream(dir_ / "file") << "x";
    const std::string bad = (dir_ / "file" / "wildscope").string();
    ::testing::internal::CaptureStderr();
    auto s = openPrefStore(bad);
    s->setInt("Coins", 200);
    s->setString("GameId", "g");
    s->setInt("Coins", 250);
    s->flush();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s->getInt("Coins"), 250);
    EXPECT_EQ(s->getString("GameId"), "g");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
}

TEST(DataDirectory, PrefersOverrideThenXdgThenHome) {
    const fs::path base = fs::temp_directory_path() / ("ws_datadir_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    ::setenv("HOME", (base / "home").c_str(), 1);
    EXPECT_EQ(dataDirectory((base / "given").string()), (base / "given").string());
    EXPECT_EQ(dataDirectory(""), (base / "xdg" / "wildscope").string());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(""), (base / "home" / ".local/share/wildscope").string());
    EXPECT_TRUE(fs::is_directory(base / "given"));
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "wildscope"));
    EXPECT_TRUE(fs::is_directory(base / "home" / ".local/share/wildscope"));

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(base);
}

}  // namespace
}  // namespace ws
