/*
 * Fills a fixed set of row children from the loaded list, switching off the rows beyond the list's
 * end.
 */
#include "menus/BestShotsPanel.h"

#include "hud/ShotReport.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "state/BestShots.h"

namespace ws {

void BestShotsPanel::reflect(TypeBuilder<BestShotsPanel>& t) {
    (void)t;
}

void BestShotsPanel::onActivate() {
    const auto list = BestShots::load();
    for (size_t i = 0; i < BestShots::kKept; ++i) {
        Transform* row = transform().find("Row" + std::to_string(i));
        Text* text = row ? row->object().getComponent<Text>() : nullptr;
        // A row that is absent or has no Text is skipped, so a layout with fewer rows still works.
        if (!text) continue;
        // With three records Row0 to Row2 are on and later rows off; the test below then keeps
        // list[i] within range.
        row->object().setActive(i < list.size());
        if (i >= list.size()) continue;
        const ShotRecord& s = list[i];
        text->text = std::to_string(i + 1) + ".  " + ShotReport::line("Distance", s) + "   " +
                     ShotReport::line("Animal", s) + "   " + ShotReport::line("Zone", s) + "   " +
                     ShotReport::line("Rifle", s) + "   " + ShotReport::line("Coins", s);
    }
    if (Transform* empty = transform().find("Empty")) empty->object().setActive(list.empty());
}

}  // namespace ws
