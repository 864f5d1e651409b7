/*
 * Holds the latest scoring shot in file-wide state until the struck animal's death turns it into
 * the last kill, which the cards read. For one shot, scored() has to run before killed(), which
 * ignores an animal other than the noted target. Activating a card fills it from lastKill, so
 * killed() stores the record before it switches a card on.
 */
#include "hud/ShotReport.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace ws {

ShotRecord ShotReport::lastKill;
bool ShotReport::hasKill = false;

namespace {

// The last scoring shot and the animal it struck, until the next one scores.
ShotRecord g_last;
// Cleared by killed(), so a repeated death report for the same animal adds no second reward or
// list entry.
Ref<SceneObject> g_target;
bool g_clean = false;

// The cast matters for bytes above 127: where char is signed, toupper would get a negative value,
// which is undefined.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string format(const char* f, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

}  // namespace

void ShotReport::reflect(TypeBuilder<ShotReport>& t) {
    t.field("PopUp", &ShotReport::PopUp).staticField("hasKill", &ShotReport::hasKill);
}

void ShotReport::onActivate() {
    fill();
    // The success panel's card takes over from the one that popped up at the kill.
    if (!PopUp) hidePopUp(scene());
}

// An unknown name gives an empty string.
std::string ShotReport::line(const std::string& name, const ShotRecord& s) {
    if (name == "Distance") return format("%.1f M", double(s.distance));
    if (name == "Zone") return upper(s.organ.empty() ? s.zone : s.zone + " - " + s.organ);
    if (name == "Rifle") return upper(s.rifle);
    if (name == "Zoom") return format("%.1fX", double(s.zoom));
    // Less than half a centimetre is none, and never "-0.00".
    if (name == "Drop") return format("%.2f M", std::fabs(s.drop) < 0.005f ? 0.0 : double(s.drop));
    if (name == "Flight") return format("%.2f S", double(s.flightTime));
    if (name == "Coins") return "$" + std::to_string(s.coins);
    if (name == "Animal") return upper(s.animal);
    return {};
}

void ShotReport::fill() {
    for (const char* name : {"Distance", "Zone", "Rifle", "Zoom", "Drop", "Flight", "Coins"})
        if (Transform* t = transform().find(name))
            if (Text* text = t->object().getComponent<Text>()) text->text = line(name, lastKill);
}

void ShotReport::hidePopUp(Scene& scene) {
    for (ShotReport* card : scene.findComponents<ShotReport>())
        if (card->PopUp) card->object().setActive(false);
}

void ShotReport::scored(const ShotRecord& shot, SceneObject* animal, bool clean) {
    g_last = shot;
    g_target = animal;
    g_clean = clean;
}

void ShotReport::killed(const SceneObject& animal, int killReward) {
    if (!g_target || g_target.get() != &animal) return;
    g_target = nullptr;
    // Added before the copy, so the card and the best-shots list both show the total: 50 for the
    // shot and 100 for the kill read "$150".
    g_last.coins += killReward;
    lastKill = g_last;
    hasKill = true;
    if (g_clean) BestShots::add(lastKill);
    for (ShotReport* card : animal.scene().findComponents<ShotReport>(true))
        if (card->PopUp) {
            card->object().setActive(false);  // shown afresh, its hide timer from the start
            card->object().setActive(true);
        }
}

}  // namespace ws
