// Saved progress: integer and string values by key that survive restarts.
//
// A key holds one value, an integer or a string; reading it as the other kind gives the absent
// value (0 or ""). Reads come from memory; every write goes to persistent storage at once.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace ws {

class Engine;

class PrefStore {
  public:
    virtual ~PrefStore() = default;

    virtual int getInt(const std::string& key) const = 0;  // 0 when absent
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key) const = 0;  // "" when absent
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    // Makes every earlier write survive a power loss, not only a crash of the game.
    virtual void flush() = 0;
};

// Values kept in memory only: what the game runs on when the data folder cannot be written, and
// the read side of the SQLite store.
class MemoryPrefStore : public PrefStore {
  public:
    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override {}
    bool holdsString(const std::string& key) const;

  private:
    std::unordered_map<std::string, std::variant<int, std::string>> values_;
};

// The store in `dataDir`/prefs.db. A file SQLite finds corrupt or not a database is moved aside
// (its new name goes to stderr) and a fresh store starts. A file another program holds locked is
// waited for; one that can be read but not written is loaded and left alone. Where the folder or
// the file cannot be written, that is said once on stderr and the values live on in memory. Never
// throws.
std::shared_ptr<PrefStore> openPrefStore(const std::string& dataDir);

// The running engine's store. When none was installed (tests of single components) an empty
// in-memory store is installed on first use.
PrefStore& prefs();

}  // namespace ws
