/*
 * Sets up a hunt level and runs its infrared view. onCreate takes the animal count and time limit
 * from the per-level lists; onBegin, which needs that count, gathers the spawn points and calls
 * EnemyGenerator once per animal. Infra_Active starts an infrared period, onFrame counts it down,
 * and both call Infrared to apply the look that the isInfrared flag asks for. The flag must
 * therefore be changed before Infrared is called.
 */
#include "level/LevelsContoller_B.h"

#include <algorithm>

#include "level/TimerF.h"
#include "level/level_table.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/pref_store.h"
#include "state/GlobalScripts.h"
#include "state/SavedKeys.h"

namespace ws {

Ref<LevelsContoller_B> LevelsContoller_B::instance;

void LevelsContoller_B::reflect(TypeBuilder<LevelsContoller_B>& t) {
    using L = LevelsContoller_B;
    t.staticField("instance", &L::instance)
        .field("TargetCount", &L::TargetCount)
        .field("TimeCount", &L::TimeCount)
        .field("Targets_Root", &L::Targets_Root)
        .field("Player_Root", &L::Player_Root)
        .field("TargetsObject", &L::TargetsObject)
        .field("PlayerPosNo", &L::PlayerPosNo)
        .field("DummyMaterials", &L::DummyMaterials)
        .field("StandredMaterial", &L::StandredMaterial)
        .field("infraimg", &L::infraimg)
        .field("Total_TargetCount", &L::Total_TargetCount)
        .field("RandomPostions", &L::RandomPostions)
        .field("isallocated", &L::isallocated)
        .field("PlayerPostions", &L::PlayerPostions)
        .field("Animals", &L::Animals)
        .field("AnimalBrain", &L::AnimalBrain)
        .field("AnimalHeart", &L::AnimalHeart)
        .field("AnimalLungs", &L::AnimalLungs)
        .field("MainPlayer", &L::MainPlayer)
        .field("isInfrared", &L::isInfrared)
        .field("infraTime", &L::infraTime)
        .field("infra_btn", &L::infra_btn)
        .op("EnemyGenerator", &L::EnemyGenerator)
        .op("ActiveMainPlayer", &L::ActiveMainPlayer)
        .op("Infra_Active", &L::Infra_Active)
        .op("Infrared", &L::Infrared);
}

namespace {
// Checked lookup: null for an index outside the list, negative ones included. The pointer refers
// into the vector and is valid only until that vector changes.
template <class T>
const T* entry(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
std::vector<Ref<SceneObject>> childrenOf(const Ref<SceneObject>& root) {
    std::vector<Ref<SceneObject>> out;
    if (root)
        for (Transform* c : root->transform().children()) out.emplace_back(&c->object());
    return out;
}
std::vector<Ref<SceneObject>> tagged(Scene& s, const char* tag) {
    std::vector<Ref<SceneObject>> out;
    for (SceneObject* o : s.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}
// Does nothing when the named object or the component on it is missing.
template <class C>
void enableOn(Scene& s, const char* objectName, bool on) {
    if (SceneObject* o = s.findByName(objectName, true))
        if (auto* c = o->getComponent<C>()) c->setEnabled(on);
}
}  // namespace

void LevelsContoller_B::onCreate() {
    instance = this;
    const int level = GlobalScripts::CurrLevelIndex;
    // On a mission Total_TargetCount keeps its stored value. A short list does the same on a hunt
    // level.
    if (!levels::isMission(level))
        if (const int* n = entry(TargetCount, level)) Total_TargetCount = *n;
    // Runs after the clock's own creation, so the level's limit replaces its 300 s default.
    if (const float* limit = entry(TimeCount, level))
        if (TimerF::timemanager) TimerF::timemanager->time = *limit;
}

void LevelsContoller_B::onBegin() {
    RandomPostions = childrenOf(Targets_Root);
    // Runs parallel to RandomPostions: the same index means the same point, so the two must keep
    // equal lengths.
    isallocated.assign(RandomPostions.size(), 0);
    PlayerPostions = childrenOf(Player_Root);
    if (Total_TargetCount > 0) {
        // One slot per intended animal, null at first. An animal that cannot be placed leaves its
        // slot null, so users of the list must test each entry.
        Animals.assign(Total_TargetCount, nullptr);
        for (int n = 0; n < Total_TargetCount; ++n) EnemyGenerator(n);
    }
}

// A random free spawn point, or -1 when every point is taken. Levels 0 to 4 draw among the first
// four points; the scan that follows covers the whole list, so they may still end further on.
int LevelsContoller_B::drawSpawnPoint() {
    const int count = static_cast<int>(RandomPostions.size());
    // Also covers an empty list, so the draw below has at least one point to choose from.
    if (std::find(isallocated.begin(), isallocated.end(), 0) == isallocated.end()) return -1;
    const int level = GlobalScripts::CurrLevelIndex;
    // The minimum keeps the draw inside a list of fewer than four points.
    const int range = level <= 4 ? std::min(4, count) : count;
    const int i = gameRandom().range(0, range);
    // Searches upward from the drawn point, then downward from just below it. With ten points, a
    // draw of 3 tries 3 to 9 and then 2, 1, 0.
    for (int k = i; k < count; ++k)
        if (isallocated[k] == 0) return k;
    for (int k = i - 1; k >= 0; --k)
        if (isallocated[k] == 0) return k;
    return -1;
}

void LevelsContoller_B::EnemyGenerator(int n) {
    const int level = GlobalScripts::CurrLevelIndex;
    if (levels::isMission(level)) return;
    // More animals than spawn points: the ones that find no free point are left out.
    const int point = drawSpawnPoint();
    if (point < 0 || !RandomPostions[point]) return;
    // Marked before the template is looked up, so a level without a template still uses up the
    // point.
    isallocated[point] = 1;
    // The brain and heart levels have no template entry of their own: they use entries 0 and 1,
    // and other levels use their own number.
    const int kind = level == levels::kBrainPosition ? 0 : level == levels::kHeartPosition ? 1 : level;
    const std::shared_ptr<Template>* t = entry(TargetsObject, kind);
    if (!t || !*t) return;
    Transform& at = RandomPostions[point]->transform();
    SceneObject& animal = instantiate(**t, at.position(), at.rotation());
    // EnemyGenerator is also registered as an operation, so n need not come from the loop in
    // onBegin; an n outside the list places the animal without recording it.
    if (n >= 0 && n < static_cast<int>(Animals.size())) Animals[n] = &animal;
    // The lists are replaced, not extended, after each placement, so that they take in the newest
    // animal's parts without repeating earlier ones.
    AnimalLungs = tagged(scene(), "Lungs");
    AnimalBrain = tagged(scene(), "Brain");
    AnimalHeart = tagged(scene(), "Heart");
}

// Moves the player to the start point before activating it, so it is not active at its old place.
// With PlayerPosNo out of range the player is neither moved nor activated.
void LevelsContoller_B::ActiveMainPlayer(const Ref<SceneObject>& player) {
    const Ref<SceneObject>* start = entry(PlayerPostions, PlayerPosNo);
    if (!player || !start || !*start) return;
    Transform& at = (*start)->transform();
    player->transform().setPositionAndRotation(at.position(), at.rotation());
    MainPlayer = player;
    player->setActive(true);
}

void LevelsContoller_B::Infra_Active(const Ref<Button>& button) {
    infra_btn = button;
    if (button) {
        // Read before the flag is set below: when no period is running this disables the button,
        // and onFrame enables it again at the end.
        button->interactable = isInfrared;
        if (auto* a = button->object().getComponent<Animation>()) a->setEnabled(false);
        if (auto* a = button->object().getComponent<Animator>()) a->setEnabled(false);
    }
    prefs().setInt(SavedKeys::Pressed, 1);
    // Has to precede the call, since Infrared chooses its branch by this flag.
    isInfrared = true;
    Infrared();
    if (infraimg) infraimg->fillAmount = 1;
}

void LevelsContoller_B::setLook(const std::vector<std::shared_ptr<Material>>& materials) {
    const int level = GlobalScripts::CurrLevelIndex;
    // Levels other than these two get -1, for which entry returns null, so their materials stay
    // unchanged.
    const std::shared_ptr<Material>* m = entry(materials, level == levels::kHeartPosition   ? 1
                                                          : level == levels::kBrainPosition ? 0
                                                                                            : -1);
    if (!m) return;
    for (const Ref<SceneObject>& a : Animals) {
        if (!a || a->transform().childCount() == 0) continue;
        // The renderer is looked for on the animal's first child, not on the animal itself.
        if (auto* r = a->transform().child(0)->object().getComponent<RenderComponent>()) r->setMaterial(*m);
    }
}

void LevelsContoller_B::Infrared() {
    Scene& s = scene();
    if (isInfrared) {
        // Without animal slots the view stays normal, although onFrame still counts the period
        // down.
        if (Animals.empty()) return;
        enableOn<ColourTintEffect>(s, "FPSCamera", true);
        enableOn<Camera>(s, "AnimalCamera", true);
        RenderSettings::current().fog = false;
        setLook(DummyMaterials);
        // The zone markers show where the organs are; they stay on after the period ends.
        for (size_t i = 0; i < Animals.size(); ++i)
            for (auto* zones : {&AnimalBrain, &AnimalHeart, &AnimalLungs})
                if (i < zones->size() && (*zones)[i] && (*zones)[i]->transform().childCount() > 0)
                    (*zones)[i]->transform().child(0)->object().setActive(true);
    } else {
        enableOn<ColourTintEffect>(s, "FPSCamera", false);
        enableOn<Camera>(s, "AnimalCamera", false);
        RenderSettings::current().fog = true;
        setLook(StandredMaterial);
    }
}

void LevelsContoller_B::onFrame() {
    if (!isInfrared) return;
    // Scaled time: the pause freezes the period.
    const float dt = gameClock().deltaTime;
    infraTime -= dt;
    // Dividing by the 15 s period keeps gauge and timer in step: after 3 s, infraTime is 12 and a
    // gauge that began at 1 shows 0.8.
    if (infraimg) infraimg->fillAmount -= dt / 15;
    if (infraTime <= 0) {
        // Prepares the next period here, because Infra_Active does not set the time.
        infraTime = 15;
        // Cleared first so that Infrared takes its restoring branch; the other order would apply
        // the infrared look again.
        isInfrared = false;
        Infrared();
        if (infra_btn) infra_btn->interactable = true;
    }
}

}  // namespace ws
