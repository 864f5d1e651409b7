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
// A name that stays inside the content folder: not empty, not absolute, no "..", no backslash.
// Every name taken from a content file or the driver ("animals/stag", "ground/terrain_snow") is
// checked with this before it becomes a path.
bool isContentName(std::string_view name);

}  // namespace ws
