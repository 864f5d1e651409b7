#include "ads/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerAdsTypes(Registry& /*r*/) {}

}  // namespace ws
