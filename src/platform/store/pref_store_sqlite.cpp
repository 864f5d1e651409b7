// The SQLite backend of the PrefStore.
//
// One table of key -> value, where the value column has no declared type so integers stay integers
// and strings stay strings. WAL journal with synchronous NORMAL: every write is its own committed
// transaction and is in the WAL file before setInt returns, so a crash of the game loses nothing.
// flush() checkpoints with a full sync, so a power loss loses nothing written before it.
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/store/pref_store.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

enum class OpenFailure { None, Corrupt, Unwritable };

class SqlitePrefStore : public PrefStore {
  public:
    ~SqlitePrefStore() override {
        sqlite3_finalize(put_);
        sqlite3_close_v2(db_);
    }

    // Opens or creates the database; on failure says why and whether the file itself is bad.
    static std::unique_ptr<SqlitePrefStore> open(const std::string& path, OpenFailure& failure,
                                                 std::string& why, MemoryPrefStore& loaded);

    int getInt(const std::string& key) const override { return values_.getInt(key); }
    std::string getString(const std::string& key) const override { return values_.getString(key); }
    bool hasKey(const std::string& key) const override { return values_.hasKey(key); }

    void setInt(const std::string& key, int value) override {
        values_.setInt(key, value);
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, value);
        store(key);
    }
    void setString(const std::string& key, const std::string& value) override {
        values_.setString(key, value);
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        store(key);
    }
    void flush() override {
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc != SQLITE_OK) reportWriteFailure("flush");
    }

  private:
    explicit SqlitePrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

    void store(const std::string& key) {
        int rc = sqlite3_step(put_);
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        if (rc != SQLITE_DONE) reportWriteFailure("save \"" + key + "\"");
    }
    // The value stays in memory either way; the player hears about a broken disk once, not per coin.
    void reportWriteFailure(const std::string& what) {
        if (reported_) return;
        reported_ = true;
        std::fprintf(stderr, "prefs: could not %s in %s (%s); progress is kept in memory for this run\n",
                     what.c_str(), path_.c_str(), sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* put_ = nullptr;
    MemoryPrefStore values_;
    bool reported_ = false;
};

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, OpenFailure& failure,
                                                       std::string& why, MemoryPrefStore& loaded) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqlitePrefStore> s(new SqlitePrefStore(raw, path));
    auto fail = [&](OpenFailure f) {
        failure = f;
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    };
    // A file that is there but cannot be opened is as good as corrupt; a missing one that cannot
    // be created means the folder is not writable.
    if (rc != SQLITE_OK) return fail(existed ? OpenFailure::Corrupt : OpenFailure::Unwritable);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);  // a second copy of the game holding the lock briefly

    // quick_check reads every page, so a damaged file is found now rather than at the first write.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    bool ok =
        rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) {
        if (rc == SQLITE_ROW) {
            failure = OpenFailure::Corrupt;
            why = "integrity check failed";
            return nullptr;
        }
        return fail(isCorruption(rc) || existed ? OpenFailure::Corrupt : OpenFailure::Unwritable);
    }

    rc = sqlite3_exec(raw,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(isCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable);

    rc = sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER:
                loaded.setInt(key, sqlite3_column_int(st, 1));
                break;
            case SQLITE_TEXT:
                loaded.setString(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                  static_cast<size_t>(sqlite3_column_bytes(st, 1))));
                break;
            default:
                break;  // not written by us
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(isCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable);
    s->values_ = loaded;

    // journal_mode answers with the mode it ended up in: anything but "wal" means the folder
    // would not take the WAL file.
    rc = sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    ok = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "wal";
    sqlite3_finalize(st);
    if (!ok) return fail(OpenFailure::Unwritable);
    rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(raw, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                                SQLITE_PREPARE_PERSISTENT, &s->put_, nullptr);
    if (rc != SQLITE_OK) return fail(OpenFailure::Unwritable);
    failure = OpenFailure::None;
    return s;
}

// Renames prefs.db (and its WAL) to prefs.db.corrupt-YYYYmmdd-HHMMSS; empty when that fails.
std::string moveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return target;
}

}  // namespace

std::shared_ptr<PrefStore> openPrefStore(const std::string& dataDir) {
    const std::string path = (fs::path(dataDir) / "prefs.db").string();
    OpenFailure failure = OpenFailure::None;
    std::string why;
    MemoryPrefStore loaded;
    auto store = SqlitePrefStore::open(path, failure, why, loaded);
    if (failure == OpenFailure::Corrupt) {
        std::string moved = moveAside(path);
        if (moved.empty()) {
            failure = OpenFailure::Unwritable;
            why += "; it could not be moved aside either";
        } else {
            std::fprintf(stderr, "prefs: %s could not be read (%s); moved it to %s and started fresh\n",
                         path.c_str(), why.c_str(), moved.c_str());
            loaded = MemoryPrefStore();
            store = SqlitePrefStore::open(path, failure, why, loaded);
        }
    }
    if (store) return store;
    std::fprintf(stderr, "prefs: cannot write %s (%s); progress is kept in memory for this run\n",
                 path.c_str(), why.c_str());
    return std::make_shared<MemoryPrefStore>(std::move(loaded));
}

}  // namespace ws
