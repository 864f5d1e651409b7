// Where content files live. The default is the source tree's content/ folder; the host may point it
// elsewhere (an installed copy, an Android asset folder).
#pragma once

#include <string>
#include <string_view>

namespace ws {

void setContentRoot(std::string dir);
const std::string& contentRoot();
// contentRoot() + "/" + relative.
std::string contentPath(std::string_view relative);

}  // namespace ws
