// The SQLite backend of the PrefStore.
//
// One table of key -> value, where the value column has no declared type so integers stay integers
// and strings stay strings. WAL journal with synchronous NORMAL: every write is its own committed
// transaction and is in the WAL file before setInt returns, so a crash of the game loses nothing.
// flush() checkpoints with a full sync, so a power loss loses nothing written before it.
//
// Only SQLite's own verdict makes a file corrupt: SQLITE_CORRUPT, SQLITE_NOTADB or a failed
// integrity check. A file another program holds locked is waited for; one that can be read but not
// written is loaded and left alone.
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/store/pref_store.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// How long the store waits for a lock another program holds: long at start, where the whole save
// is at stake, short during play, where a write that cannot wait is kept and tried again later.
constexpr int kOpenWaitMs = 10000;
constexpr int kWriteWaitMs = 500;

enum class OpenFailure { None, Corrupt, Busy, ReadOnly, Unwritable };

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The single text answer of a statement such as "PRAGMA quick_check"; rc is SQLITE_ROW on success.
std::string answer(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    std::string text;
    if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
        text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return text;
}

// quick_check reads every page, so a damaged file is found now rather than at the first write.
// Returns SQLITE_OK, SQLITE_CORRUPT for a failed check, or the error that stopped it.
int check(sqlite3* db) {
    int rc = SQLITE_OK;
    const std::string verdict = answer(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_ROW) return rc;
    return verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

// Reads every row into `into`; integers outside 32 bits were not written by the game and are
// left out, with a warning. Returns SQLITE_DONE on success.
int loadRows(sqlite3* db, const std::string& path, MemoryPrefStore& into) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(st, 1);
                if (v < INT_MIN || v > INT_MAX)
                    logWarning("prefs",
                               "\"%s\" in %s holds %lld, outside -2147483648 to 2147483647; it reads as 0",
                               key.c_str(), path.c_str(), static_cast<long long>(v));
                else
                    into.setInt(key, static_cast<int>(v));
                break;
            }
            case SQLITE_TEXT:
                into.setString(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                static_cast<size_t>(sqlite3_column_bytes(st, 1))));
                break;
            default:
                break;  // not written by us
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// A URI for a path, with the characters a URI gives meaning to escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Loads a file that cannot be written. A WAL file in a folder that cannot be written can only be
// read as immutable (no shared-memory file can be made next to it), which is tried second.
int loadReadOnly(const std::string& path, MemoryPrefStore& into) {
    int rc = SQLITE_CANTOPEN;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2(fileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kOpenWaitMs);
            rc = check(db);
            MemoryPrefStore rows;
            if (rc == SQLITE_OK) rc = loadRows(db, path, rows);
            if (rc == SQLITE_DONE) into = std::move(rows);
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_DONE || isCorruption(rc)) break;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

class SqlitePrefStore : public PrefStore {
  public:
    ~SqlitePrefStore() override {
        sqlite3_finalize(put_);
        sqlite3_close_v2(db_);
    }

    // Opens or creates the database. On failure says why and what kind of failure it is; values
    // that could be read are in `loaded` either way.
    static std::unique_ptr<SqlitePrefStore> open(const std::string& path, OpenFailure& failure,
                                                 std::string& why, MemoryPrefStore& loaded);

    int getInt(const std::string& key) const override { return values_.getInt(key); }
    std::string getString(const std::string& key) const override { return values_.getString(key); }
    bool hasKey(const std::string& key) const override { return values_.hasKey(key); }

    void setInt(const std::string& key, int value) override {
        values_.setInt(key, value);
        save(key);
    }
    void setString(const std::string& key, const std::string& value) override {
        values_.setString(key, value);
        save(key);
    }
    void flush() override {
        retryUnsaved();
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc != SQLITE_OK) reportWriteFailure("flush");
    }

  private:
    explicit SqlitePrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

    // Writes the value held for `key`; false when the disk or a lock said no.
    bool write(const std::string& key) {
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string text;
        if (values_.holdsString(key)) {
            text = values_.getString(key);
            sqlite3_bind_text(put_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int(put_, 2, values_.getInt(key));
        }
        const int rc = sqlite3_step(put_);
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        return rc == SQLITE_DONE;
    }
    // A write that fails stays in memory and is tried again with the next write or flush.
    void save(const std::string& key) {
        if (!write(key)) {
            unsaved_.insert(key);
            reportWriteFailure("save \"" + key + "\"");
            return;
        }
        unsaved_.erase(key);
        retryUnsaved();
    }
    void retryUnsaved() {
        for (auto it = unsaved_.begin(); it != unsaved_.end();)
            it = write(*it) ? unsaved_.erase(it) : std::next(it);
    }
    // The player hears about a broken disk once, not per coin.
    void reportWriteFailure(const std::string& what) {
        if (reported_) return;
        reported_ = true;
        logWarning("prefs",
                   "could not %s in %s (%s); the value is kept in memory and saved with the next write that "
                   "works",
                   what.c_str(), path_.c_str(), sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* put_ = nullptr;
    MemoryPrefStore values_;
    std::set<std::string> unsaved_;
    bool reported_ = false;
};

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, OpenFailure& failure,
                                                       std::string& why, MemoryPrefStore& loaded) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    if (existed && !fs::is_regular_file(path, ec)) {
        failure = OpenFailure::Corrupt;
        why = "it is not a file";
        return nullptr;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<SqlitePrefStore> s(new SqlitePrefStore(raw, path));
    // Sorts an error: corrupt, locked, or (for a file that is there) readable at best.
    auto fail = [&](int code) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        if (isCorruption(code)) {
            failure = OpenFailure::Corrupt;
        } else if (isBusy(code)) {
            failure = OpenFailure::Busy;
            why += " for " + std::to_string(kOpenWaitMs / 1000) + " s";
        } else if (existed) {
            const int ro = loadReadOnly(path, loaded);
            failure = ro == SQLITE_OK    ? OpenFailure::ReadOnly
                      : isCorruption(ro) ? OpenFailure::Corrupt
                      : isBusy(ro)       ? OpenFailure::Busy
                                         : OpenFailure::Unwritable;
        } else {
            failure = OpenFailure::Unwritable;
        }
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenWaitMs);  // another copy of the game, or a backup, holding the lock
    if (sqlite3_db_readonly(raw, "main") == 1) return fail(SQLITE_READONLY);

    if ((rc = check(raw)) != SQLITE_OK) {
        if (rc == SQLITE_CORRUPT) {
            failure = OpenFailure::Corrupt;
            why = "integrity check failed";
            return nullptr;
        }
        return fail(rc);
    }
    rc = sqlite3_exec(raw,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = loadRows(raw, path, loaded);
    if (rc != SQLITE_DONE) return fail(rc);
    s->values_ = loaded;

    // journal_mode answers with the mode it ended up in: anything but "wal" means the folder
    // would not take the WAL file.
    const std::string mode = answer(raw, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_ROW) return fail(rc);
    if (mode != "wal") return fail(SQLITE_READONLY);
    rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(raw, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                                SQLITE_PREPARE_PERSISTENT, &s->put_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(raw, kWriteWaitMs);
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
            logWarning("prefs", "%s could not be read (%s); moved it to %s and started fresh", path.c_str(),
                       why.c_str(), moved.c_str());
            loaded = MemoryPrefStore();
            store = SqlitePrefStore::open(path, failure, why, loaded);
        }
    }
    if (store) return store;
    switch (failure) {
        case OpenFailure::ReadOnly:
            logWarning("prefs",
                       "%s can be read but not written; its progress is loaded and this run's changes are "
                       "kept in memory only",
                       path.c_str());
            break;
        case OpenFailure::Busy:
            logWarning("prefs",
                       "%s stayed locked by another program (%s); it is left as it is and this run's "
                       "progress is kept in memory only",
                       path.c_str(), why.c_str());
            break;
        default:
            logWarning("prefs", "cannot write %s (%s); progress is kept in memory for this run", path.c_str(),
                       why.c_str());
            break;
    }
    return std::make_shared<MemoryPrefStore>(std::move(loaded));
}

}  // namespace ws
