// Graphics quality levels, read from content/quality.json.
//
// The renderer reads current() every frame, so a change of level applies at once: setLevel is the
// one way to change it while the game runs (the settings slider). The level is not saved: a run
// starts at the table's "default", or at its "hardwareDefault" once the host sees a GPU that is
// not a software renderer, unless the command line named a level (--quality).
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
    bool softShadows = true;       // four filtered taps of the map a pixel; off, one
    bool vertexLighting = false;   // light and fog worked out at the vertices, not the pixels
    bool fog = true;
    float drawDistance = 600.0f;     // metres; the camera's far plane is capped here
    float vegetationDensity = 1.0f;  // fraction of grass and bushes drawn
    float vegetationDistance = 140;  // metres to which grass and bushes are drawn (at a 60 degree view)
    float particleDensity = 1.0f;    // fraction of particles emitted
    int msaa = 0;                    // samples per pixel; 0 is off
    float renderScale = 1.0f;        // fraction of the window's resolution drawn
    int frameRate = 60;              // frames drawn a second in play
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
    // The index of the level named (letters and digits compared, case ignored: "very-low" is
    // "Very Low") or of that index; -1 when there is none.
    int find(const std::string& nameOrIndex) const;
    // Picks the starting level for the device: the hardware default on a GPU, the default on a
    // software renderer.
    void chooseForDevice(bool software);
    const QualityLevel& current() const { return levels_[static_cast<size_t>(current_)]; }

  private:
    std::vector<QualityLevel> levels_;
    int current_ = 0;
    int hardware_ = -1;
};

}  // namespace ws
