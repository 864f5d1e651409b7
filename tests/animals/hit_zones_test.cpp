// Each hit zone turns a bullet's damage into damage to its animal with its own multiplier.
#include <gtest/gtest.h>

#include "animals/DamageManager.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/register_types.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {

using HitZones = GameTest;

// Every case puts one zone type on a child of the stag, hands it a hit and reads the loss off the
// parent's DamageManager, which starts at 100 hp.
TEST_F(HitZones, DamageThroughEachZone) {
    struct Case {
        const char* zone;
        int damage;
        int dealt;
    };
    // The body passes damage on unchanged, the head, brain, heart and lungs triple it, and
    // Hit_Normal passes on none. The odd 7 gives 21 and 7, so a fixed amount cannot pass for a
    // multiplier.
    for (Case c : {Case{"Hit_Body", 10, 10}, Case{"Hit_Head", 10, 30}, Case{"Hit_Brain", 10, 30},
                   Case{"Hit_Heart", 10, 30}, Case{"Hit_Lungs", 10, 30}, Case{"Hit_Normal", 10, 0},
                   Case{"Hit_Head", 7, 21}, Case{"Hit_Body", 7, 7}}) {
        TestScene t(std::string(R"({"objects": [
            {"name": "Stag", "components": [{"type": "DamageManager"}], "children": [
                {"name": "Zone", "components": [{"type": ")") +
                        c.zone + R"("}]}]},
            {"name": "Bullet", "position": [0, 0, -40], "components": [{"type": "AS_Bullet", "enabled": false}]}]})",
                    [](Engine& e) {
                        installForGame(e);
                        installPhysics(e);
                    });
        t.step();
        AS_Bullet& bullet = t.get<AS_Bullet>("Bullet");
        bullet.Damage = c.damage;
        RaycastHit hit;
        hit.point = {0, 0, 0};
        // The bullet component is disabled and the hit is delivered by hand. Fetching the zone as
        // AS_BulletHiter lets one line serve every zone type.
        t.get<AS_BulletHiter>("Stag/Zone").OnHit(hit, bullet);
        EXPECT_EQ(100 - t.get<DamageManager>("Stag").hp, c.dealt) << c.zone << " " << c.damage;
        // This holds for Hit_Normal too, although it deals no damage.
        EXPECT_TRUE(t.scene().findByName("SoundHit")) << "every zone plays its hit sound";
    }
}

}  // namespace ws::test
