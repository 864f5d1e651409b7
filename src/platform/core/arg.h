// The one argument that an operation, a delayed call or an upward message may carry.
#pragma once

#include <string>
#include <variant>

#include "platform/core/object.h"

namespace ws {

using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

}  // namespace ws
