/*
 * Exercises the preference store against real SQLite files in a temporary folder, and the choice
 * of data folder. Most tests follow one path: open a store, set values, close it by ending its
 * scope or by reset, then open the folder again to see what reached the disk. Forked children
 * stand for other processes: one holds a lock on prefs.db, one is killed while writing, one runs
 * without the right to write. LogCapture collects what the store reports, so a test can check both
 * the wording and how many lines were logged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/store/data_dir.h"
#include "platform/store/pref_store.h"
#include "support/log_capture.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// A data folder of its own for each test.
class PrefStoreFile : public ::testing::Test {
  protected:
    // The process id and the test's name together make the folder unique. It is emptied first
    // because process ids are reused, and an earlier run may have ended before TearDown.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_store_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }
    // Names of files in the folder that were moved aside.
    std::vector<std::string> movedAside() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }
    // A child process that holds a lock on prefs.db for `seconds`, as a second copy of the game or
    // a backup program would; returns once the lock is taken. The whole file while no one else has
    // it open, else the write lock.
    pid_t holdLocked(double seconds, bool wholeFile) {
        // The pipe carries one byte from the child: 'y' once the lock is held, 'n' if the SQL
        // failed. The parent blocks on reading it, so it cannot go on before the lock is there.
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t child = ::fork();
        // The child leaves by _exit, so it never returns into the test and runs neither TearDown
        // nor the rest of the test run.
        if (child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open((dir_ / "prefs.db").c_str(), &db);
            // With locking_mode=EXCLUSIVE the connection keeps its lock after COMMIT until it is
            // closed, so the row is already saved while the file stays locked. The other branch
            // leaves its transaction open instead, which keeps out other writers, and commits the
            // row after the sleep.
            const int rc = sqlite3_exec(
                db,
                wholeFile ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                            "INSERT OR REPLACE INTO prefs VALUES ('Locker', 1); COMMIT;"
                          : "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('Locker', 1);",
                nullptr, nullptr, nullptr);
            const char ok = rc == SQLITE_OK ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            if (!wholeFile) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        char ok = 'n';
        if (::read(ready[0], &ok, 1) != 1 || ok != 'y') ADD_FAILURE() << "the lock was not taken";
        ::close(ready[0]);
        return child;
    }
    fs::path dir_;
};

// Gives the child's exit code, or -1 if a signal ended it, so a check against 0 also fails for a
// crash.
int waitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefStoreFile, ValuesSurviveClosingAndReopening) {
    {
        // This store closes at the end of the scope, so the values read further down come from the
        // file and not from its memory.
        auto s = openPrefStore(dir());
        s->setInt("Coins", 350);
        s->setInt("Coins", 400);
        // The quote and the semicolon would end the statement early if the value were pasted into
        // the SQL text. It has to come back unchanged.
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
    // An empty string reads the same as a missing key, so only hasKey tells the two apart.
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
    // The child sends each number through this pipe after the set call for it has returned. Every
    // number the parent reads therefore names a write that must be found in the file later.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto s = openPrefStore(dir());
        // The loop has no end of its own: it runs until the kill, or until a write to the pipe
        // fails. Odd numbers store strings and even ones integers, so 3 gives "s3" = "v3" and 4
        // gives "i4" = 4.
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
    // The child must have died from the signal. Had it exited by itself, the test would say
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    while (::read(fds[0], &i, sizeof i) == sizeof i) acked.push_back(i);  // acks sent before the kill
    ::close(fds[0]);
    ASSERT_GE(acked.size(), 300u);

    auto s = openPrefStore(dir());
    for (int n : acked) {
        // Uses the same odd and even split as the child, so each number is looked up under the key
        // and kind it was written with.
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
             // The pattern is the same on each run and begins 0, 138, 25, which is not how an
             // SQLite file begins.
             for (int i = 0; i < 8192; ++i) f.put(static_cast<char>((i * 7919) % 251));
         }},
        {"a folder in its place", [](const fs::path& db) { fs::create_directories(db / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, or the file moved aside by the case before would
        // be found again here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(dir_ / "prefs.db");
        // The capture has to start before the store opens, since the move is reported during
        // opening.
        ws::test::LogCapture log;
        auto s = openPrefStore(dir());
        std::string err = log.text();

        std::string moved;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) moved = e.path().string();
        ASSERT_FALSE(moved.empty()) << err;
        // The message must give the full path the old file was moved to, so that it can be found
        // again.
        EXPECT_NE(err.find(moved), std::string::npos) << err;
        EXPECT_FALSE(s->hasKey("Coins"));
        s->setInt("Coins", 50);
        // Closes the store first, so that the next line reads the value back from the file.
        s.reset();
        EXPECT_EQ(openPrefStore(dir())->getInt("Coins"), 50);
    }
}

// A save locked by another program for a moment is waited for, not taken for corrupt.
TEST_F(PrefStoreFile, ALockedSaveIsWaitedForAndOpenedWithItsValues) {
    // The temporary store closes at the end of this statement. That matters for the next one,
    // because the child can lock the whole file only while no one else has it open.
    openPrefStore(dir())->setInt("Coins", 750);
    const pid_t locker = holdLocked(1.5, true);
    const auto start = std::chrono::steady_clock::now();
    ws::test::LogCapture log;
    auto s = openPrefStore(dir());
    const std::string err = log.text();
    // The child reports its lock before its 1.5 second sleep, and the clock starts after that
    // report. The limit of one second leaves room for a slow start of the parent.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "it did not wait";
    EXPECT_EQ(s->getInt("Coins"), 750) << err;
    EXPECT_EQ(s->getInt("Locker"), 1) << "what the other program wrote is read too";
    EXPECT_TRUE(movedAside().empty()) << err;
    EXPECT_EQ(err, "");
    s->setInt("Coins", 800);
    s.reset();
    EXPECT_EQ(waitFor(locker), 0);
    EXPECT_EQ(openPrefStore(dir())->getInt("Coins"), 800);
}

// A write that meets a lock during play stays in memory and is saved by a later write or flush.
TEST_F(PrefStoreFile, AWriteThatMeetsALockIsSavedLater) {
    auto s = openPrefStore(dir());
    s->setInt("Coins", 100);
    // The store stays open here, so the child takes just the write lock.
    const pid_t locker = holdLocked(1.0, false);
    ws::test::LogCapture log;
    s->setInt("Coins", 150);
    s->setString("GameId", "g");
    const std::string err = log.text();
    // Two values are set but one line is logged: the report is not repeated for each write.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(s->getInt("Coins"), 150);
    // The child has to be gone before the flush, or the flush could meet the same lock.
    EXPECT_EQ(waitFor(locker), 0);
    s->flush();
    s.reset();
    auto again = openPrefStore(dir());
    EXPECT_EQ(again->getInt("Coins"), 150);
    EXPECT_EQ(again->getString("GameId"), "g");
}

// Run in a child, as a user who cannot write where the save is (root can write anywhere, so a
// root test drops to "nobody").
TEST_F(PrefStoreFile, AReadOnlySaveIsLoadedWithItsValuesAndLeftAlone) {
    struct Case {
        const char* what;
        fs::perms folder;  // the file stays 0644, owned by the test's user
    };
    const Case cases[] = {
        {"read-only folder", fs::perms(0755)},
        {"read-only file in a writable folder", fs::perms(0777)},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto s = openPrefStore(dir());
            s->setInt("Coins", 1200);
            s->setString("GameId", "abc");
        }
        fs::permissions(dir_ / "prefs.db", fs::perms(0644));
        // As root, the test owns the files and the child is neither owner nor group, so the last
        // octal digit decides: 0755 keeps it from writing in the folder, while 0777 lets it and
        // leaves the 0644 file to refuse. Without root the child is the owner, so the owner's own
        // write bit has to go, from the folder in the first case and from the file in the second.
        fs::permissions(dir_, root ? c.folder : fs::perms(0555));
        if (!root && c.folder == fs::perms(0777)) {
            fs::permissions(dir_, fs::perms(0755));
            fs::permissions(dir_ / "prefs.db", fs::perms(0444));
        }
        const auto before = fs::file_size(dir_ / "prefs.db");
        const pid_t child = ::fork();
        if (child == 0) {
            // The drop must come before the store is opened, or the store would open with root's
            // rights. Code 10 keeps a failed drop apart from the fault codes below.
            if (root && ::setuid(65534) != 0) ::_exit(10);
            ws::test::LogCapture log;
            auto s = openPrefStore(dir());
            // A failed expectation in the child would not be counted by the parent, so the result
            // travels as the exit code: 1 for values not loaded, 2 for a change lost from memory,
            // 3 for a wrong log. A later fault replaces an earlier one.
            int fault = 0;
            if (s->getInt("Coins") != 1200 || s->getString("GameId") != "abc") fault = 1;
            s->setInt("Coins", 1300);
            s->flush();
            if (s->getInt("Coins") != 1300) fault = 2;  // changes live on in memory
            const std::string err = log.text();
            if (std::count(err.begin(), err.end(), '\n') != 1 ||
                err.find("can be read but not written") == std::string::npos)
                fault = 3;
            if (fault) std::fputs(err.c_str(), stdout);
            ::_exit(fault);
        }
        EXPECT_EQ(waitFor(child), 0);
        // The rights are given back so that the parent can open the save again and the folder can
        // be deleted.
        fs::permissions(dir_, fs::perms(0755));
        fs::permissions(dir_ / "prefs.db", fs::perms(0644));
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(fs::file_size(dir_ / "prefs.db"), before);
        EXPECT_EQ(openPrefStore(dir())->getInt("Coins"), 1200);
    }
}

TEST_F(PrefStoreFile, IntegersOutside32BitsInTheFileReadAsAbsent) {
    // Lets the store create the file and its table, which the plain SQL below relies on.
    openPrefStore(dir())->setInt("Coins", 5);
    sqlite3* db = nullptr;
    sqlite3_open((dir_ / "prefs.db").c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('Coins', 4294967296)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ws::test::LogCapture log;
    auto s = openPrefStore(dir());
    const std::string err = log.text();
    // 4294967296 is 2 to the 32nd, whose low 32 bits are zero, so a plain cut to 32 bits would
    // give 0 as well. The log line checked next is what shows that the value was refused.
    EXPECT_EQ(s->getInt("Coins"), 0);
    EXPECT_NE(err.find("outside -2147483648 to 2147483647"), std::string::npos) << err;
    EXPECT_TRUE(movedAside().empty());
}

// After a flush the database file alone holds every value, without its WAL.
TEST_F(PrefStoreFile, FlushPutsEveryValueIntoTheDatabaseFile) {
    auto s = openPrefStore(dir());
    s->setInt("Coins", 450);
    s->setString("GameId", "x");
    s->flush();
    const fs::path copy = dir_ / "copy";
    fs::create_directories(copy);
    // The store is still open while the file is copied, so closing it cannot be what put the
    // values there.
    fs::copy_file(dir_ / "prefs.db", copy / "prefs.db");
    EXPECT_EQ(openPrefStore(copy.string())->getInt("Coins"), 450);
    EXPECT_EQ(openPrefStore(copy.string())->getString("GameId"), "x");
}

TEST_F(PrefStoreFile, UnwritableFolderKeepsValuesInMemoryAndReportsOnce) {
    // A data folder below a plain file can never be created, even for root.
    std::ofstream(dir_ / "file") << "x";
    const std::string bad = (dir_ / "file" / "wildscope").string();
    ws::test::LogCapture log;
    auto s = openPrefStore(bad);
    s->setInt("Coins", 200);
    s->setString("GameId", "g");
    s->setInt("Coins", 250);
    s->flush();
    std::string err = log.text();
    EXPECT_EQ(s->getInt("Coins"), 250);
    EXPECT_EQ(s->getString("GameId"), "g");
    // Three sets and a flush all work without a file, yet the problem is logged once, with the
    // folder's name in it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(bad), std::string::npos) << err;
}

TEST(DataDirectory, PrefersOverrideThenXdgThenHome) {
    const fs::path base = fs::temp_directory_path() / ("ws_datadir_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The text is copied because setenv and unsetenv may make the pointers from getenv invalid.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    ::setenv("HOME", (base / "home").c_str(), 1);
    // Both variables are set here, so this shows the override winning over them. Each call after
    // it takes one source away.
    EXPECT_EQ(dataDirectory((base / "given").string()), (base / "given").string());
    EXPECT_EQ(dataDirectory(""), (base / "xdg" / "wildscope").string());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dataDirectory(""), (base / "home" / ".local/share/wildscope").string());
    // Nothing in the test creates these folders, so finding them shows that dataDirectory makes
    // the folder it returns.
    EXPECT_TRUE(fs::is_directory(base / "given"));
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "wildscope"));
    EXPECT_TRUE(fs::is_directory(base / "home" / ".local/share/wildscope"));

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(base);
}

}  // namespace
}  // namespace ws
