// The strike handler on the bullet: scores the struck zone through the HUD and pays its coins,
// once per shot, and remembers which organ a shot of the level reached.
#pragma once

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class bulletRayHit : public Component {
  public:
    bool hitted = false;  // the handler has run on this bullet
    // What the rifle noted on this bullet as it fired it, for the shot report.
    std::string rifle;
    float zoom = 1.0f;

    // The current shot has been scored; cleared when a bullet begins and by the bullet camera's
    // reset.
    static bool Bullet_hitted;
    // A shot of this level reached the lungs ("LungAnim"), the heart ("Heart") or the brain
    // ("Brain Prefeb"). lung_s is cleared when each bullet begins; Heart_s and brain_s when the
    // rifle begins, that is once a level, so they describe the shots of the current level.
    static bool lung_s;
    static bool Heart_s;
    static bool brain_s;
    // The shots of this level that scored, by zone tag (the bot's report); cleared with the
    // organ flags when the rifle begins.
    static std::map<std::string, int> scoredZones;

    static void reflect(TypeBuilder<bulletRayHit>& t);
    void onBegin() override;
    void onRemove() override;

    // Run by the bullet's strike message.
    void HittingDetect();

  private:
    void reportShot(const struct ZoneInfo& zone, const struct RaycastHit& hit) const;
};

}  // namespace ws
