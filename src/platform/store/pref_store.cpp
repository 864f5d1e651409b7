/*
 * Keeps preferences in a hash map whose values are either an integer or a string, and finds or
 * installs the engine's store. The getters never insert, so reading an absent key does not make
 * hasKey true.
 */
#include "platform/store/pref_store.h"

#include "platform/core/engine.h"

namespace ws {

int MemoryPrefStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // get_if gives null when the key holds a string.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

void MemoryPrefStore::setInt(const std::string& key, int value) {
    // Replaces a string held under the same key, kind included.
    values_[key] = value;
}

std::string MemoryPrefStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void MemoryPrefStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryPrefStore::holdsString(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

bool MemoryPrefStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

PrefStore& prefs() {
    Engine& e = Engine::current();
    if (PrefStore* p = e.service<PrefStore>()) return *p;
    // Stored as a PrefStore, the type the lookups here ask for.
    e.setService<PrefStore>(std::make_shared<MemoryPrefStore>());
    return *e.service<PrefStore>();
}

}  // namespace ws
