/*
 * Gives the engine a PrefStore service opened from the data directory; the type registration here
 * does nothing.
 */
#include "platform/store/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/pref_store.h"

namespace ws {

void registerStoreTypes(Registry& /*r*/) {}

void installStore(Engine& e, const std::string& dataDir) {
    e.setService<PrefStore>(openPrefStore(dataDir));
}

}  // namespace ws
