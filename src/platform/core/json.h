// JSON as used by content files (comments allowed) and the errors that name where a file went wrong.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/json_fwd.h"
