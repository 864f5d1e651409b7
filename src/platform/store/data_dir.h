// The folder for saved progress and the analytics log.
#pragma once

#include <string>

namespace ws {

// `override` when it is not empty (--data-dir), else $XDG_DATA_HOME/wildscope, else
// $HOME/.local/share/wildscope. The folder is created when missing; when that fails the path is
// still returned and the store falls back to memory.
std::string dataDirectory(const std::string& override);

}  // namespace ws
