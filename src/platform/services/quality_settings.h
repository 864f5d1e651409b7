// Graphics quality levels, read from content/quality.json.
//
// The renderer reads current() every frame, so a change of level applies at once. The level is not
// saved: every run starts at the table's default.
#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace ws {

struct QualityLevel {
    std::string name;
    bool shadows = true;
    int shadowResolution = 1024;   // texels per side of the shadow map
    float shadowDistance = 60.0f;  // metres from the camera that still cast shadows
    bool fog = true;
    float drawDistance = 600.0f;     // metres; the camera's far plane is capped here
    float vegetationDensity = 1.0f;  // fraction of grass and bushes drawn
    float particleDensity = 1.0f;    // fraction of particles emitted
    int msaa = 0;                    // samples per pixel; 0 is off
    float renderScale = 1.0f;        // fraction of the window's resolution drawn
    static void reflect(TypeBuilder<QualityLevel>& t);
};

class QualitySettings {
  public:
    // Reads the table: {"default": "<name>", "levels": [{"name": .., ...}, ...]}. A bad file
    // throws ContentError naming the file and the place.
    static QualitySettings load(const std::string& file);

    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    int level() const { return current_; }
    // Out-of-range indexes are clamped to the table, so a slider past either end picks the end.
    void setLevel(int index);
    const QualityLevel& current() const { return levels_[static_cast<size_t>(current_)]; }

  private:
    std::vector<QualityLevel> levels_;
    int current_ = 0;
};

}  // namespace ws
