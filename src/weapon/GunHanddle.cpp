/*
 * Fits out the rifles once at begin, then keeps one of them active as the current rifle and passes
 * control calls on to it. The begin step fills in the shared parts first and ends by selecting the
 * first rifle. SwitchGun moves CurrentGun and GunIndex together, and the forwarding methods depend
 * on CurrentGun alone, doing nothing while it is null.
 */
#include "weapon/GunHanddle.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/kit/fps_controller.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "weapon/Gun.h"
#include "weapon/TimeManagerB.h"

namespace ws {

namespace {
// A rifle's own part wins over the scene's.
template <class T>
void handOver(Ref<T>& own, const Ref<T>& shared) {
    if (!own) own = shared;
}
}  // namespace

void GunHanddle::reflect(TypeBuilder<GunHanddle>& t) {
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("mainSlider", &GunHanddle::mainSlider)
        .field("simpleAim", &GunHanddle::simpleAim)
        .field("crossHairOwnUse", &GunHanddle::crossHairOwnUse)
        .field("followCam", &GunHanddle::followCam)
        .field("gunCam", &GunHanddle::gunCam)
        .field("followInitialPosition", &GunHanddle::followInitialPosition)
        .field("followCamEndPosition", &GunHanddle::followCamEndPosition)
        .field("time", &GunHanddle::time)
        .op("Shoot", &GunHanddle::Shoot)
        .op("Zoom", &GunHanddle::Zoom)
        .op("ZoomToggle", &GunHanddle::ZoomToggle)
        .op("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .op("Reload", &GunHanddle::Reload)
        .op("HoldBreath", &GunHanddle::HoldBreath)
        .op("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun))
        .op("NextGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun))
        .op("Hide", &GunHanddle::Hide);
}

void GunHanddle::onBegin() {
    // A list set in the scene is kept as it stands; the search through the children only fills an
    // empty one.
    if (Guns.empty())
        for (Gun* g : object().getComponentsInChildren<Gun>()) Guns.push_back(g);
    for (auto& g : Guns) {
        if (!g) continue;
        // Unlike the parts below, the view camera replaces whatever the rifle had, and fovTemp
        // takes the field of view that camera has at begin.
        g->NormalCamera = FPScamera;
        if (FPScamera) g->fovTemp = FPScamera->fieldOfView;
        handOver(g->mainSlider, mainSlider);
        handOver(g->simpleAim, simpleAim);
        // The crosshairs are a list, not a single Ref, so an empty list counts as the rifle having
        // none.
        if (g->crossHairOwnUse.empty()) g->crossHairOwnUse = crossHairOwnUse;
        handOver(g->followCam, followCam);
        handOver(g->gunCam, gunCam);
        handOver(g->followInitialPosition, followInitialPosition);
        handOver(g->followCamEndPosition, followCamEndPosition);
        handOver(g->time, time);
    }
    // Comes last so that the rifle it activates already holds its shared parts.
    SwitchGun(0);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(float x, float y) {
    if (CurrentGun) CurrentGun->OffsetAdjust(x, y);
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

void GunHanddle::HoldBreath(int value) {
    if (!CurrentGun) return;
    FPSController* view = CurrentGun->FPSmotor.get();
    // A rifle without its own controller falls back to a search of the scene, made anew on each
    // such call.
    if (!view) view = scene().findComponent<FPSController>();
    if (view) view->breathHolderValtarget = float(value);
}

void GunHanddle::SwitchGun(int index) {
    // No switch happens while the view camera is missing or disabled; the current rifle stays as
    // it is.
    if (!FPScamera || !FPScamera->enabled()) return;
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    if (!Guns.empty() && index >= 0 && index < int(Guns.size()) && Guns[size_t(index)]) {
        GunIndex = index;
        CurrentGun = Guns[size_t(index)];
        CurrentGun->SetActive(true);
    }
    // The slider's value is a zoom step counted from zero, so four fields of view give a maximum
    // of 3.
    if (mainSlider && CurrentGun) mainSlider->setMaxValue(float(CurrentGun->ZoomFOVLists.size()) - 1.0f);
}

void GunHanddle::SwitchGun() {
    // With three rifles, index 2 leads to (2 + 1) % 3 = 0. The empty check avoids a remainder by
    // zero.
    SwitchGun(Guns.empty() ? 0 : (GunIndex + 1) % int(Guns.size()));
}

}  // namespace ws
