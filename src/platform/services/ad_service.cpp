/*
 * Shows house adverts as template copies in the running scene and logs what came of each request.
 * The show calls go through draw, which takes the next advert, copies a template and fills in its
 * HouseAdvert; the service keeps a Ref to the object so it can remove it later. The widgets reach
 * the service through ads(): Close on a full-screen advert ends in closeInterstitial. The consent
 * screen stores its answer in the preferences and moves on to the next scene.
 */
#include "platform/services/ad_service.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "platform/services/app_services.h"
#include "platform/store/pref_store.h"

namespace ws {

void HouseAdvertContent::reflect(TypeBuilder<HouseAdvertContent>& t) {
    t.field("title", &HouseAdvertContent::title)
        .field("line", &HouseAdvertContent::line)
        .field("colour", &HouseAdvertContent::colour);
}

// These strings are the keys read from the advert file, so renaming one means changing the content
// as well.
void AdConfig::reflect(TypeBuilder<AdConfig>& t) {
    t.field("rateAddress", &AdConfig::rateAddress)
        .field("moreAppsAddress", &AdConfig::moreAppsAddress)
        .field("privacyAddress", &AdConfig::privacyAddress)
        .field("interstitialGapSeconds", &AdConfig::interstitialGapSeconds)
        .field("closeAfterSeconds", &AdConfig::closeAfterSeconds)
        .field("adverts", &AdConfig::adverts);
}

AdConfig AdConfig::load(const std::string& file) {
    const Json j = readJsonFile(file);
    ReadContext ctx(file);
    AdConfig c;
    Codec<AdConfig>::read(j, c, ctx);
    // Without an advert draw could show nothing, so an empty list is refused at load.
    if (c.adverts.empty()) {
        ReadContext::Scope s(ctx, "adverts");
        ctx.fail("at least one house advert");
    }
    return c;
}

// The counter is shared by all services and starts at 1, leaving 0 to mean "no view" in the
// request log. It is atomic because scenes may be prepared on a worker thread.
BannerView AdService::createBannerView() {
    static std::atomic<int> last{0};
    return BannerView{++last};
}

int AdService::consent() {
    return prefs().getInt(kConsentKey);
}

// Declining is stored as 2, since 0 reads as not asked yet and would bring the screen back.
void AdService::setConsent(bool accepted) {
    prefs().setInt(kConsentKey, accepted ? 1 : 2);
}

void AdService::record(std::string op, int placement, int view, std::string outcome) {
    requests_.push_back({std::move(op), placement, view, std::move(outcome)});
}

// Banners and full-screen adverts share one turn counter: with three adverts the picks run 0, 1,
// 2, 0.
const HouseAdvertContent* AdService::advert(int /*placement*/) {
    if (config_.adverts.empty()) return nullptr;
    return &config_.adverts[static_cast<size_t>(shown_++) % config_.adverts.size()];
}

// The scene is checked before an advert is picked, so a call without a scene does not use up a
// turn. Null means nothing was drawn.
SceneObject* AdService::draw(const char* templateName, int placement) {
    Engine& e = Engine::current();
    if (!e.hasScene()) return nullptr;
    const HouseAdvertContent* content = advert(placement);
    if (!content) return nullptr;
    SceneObject& o = instantiate(*loadTemplate(templateName));
    // The std::string makes this compare text; two const char pointers would compare addresses.
    // Other templates get a wait of 0.
    if (auto* h = o.getComponentInChildren<HouseAdvert>(true))
        h->show(*content, templateName == std::string("ads/interstitial") ? config_.closeAfterSeconds : 0);
    return &o;
}

// An entry whose object is gone counts as not showing and also gives -1.
int AdService::bannerPlacement(BannerView view) const {
    for (const Banner& b : banners_)
        if (b.view == view.id && b.object) return b.placement;
    return -1;
}

void AdService::removeBanner(BannerView view) {
    for (auto it = banners_.begin(); it != banners_.end();) {
        if (it->view == view.id) {
            // The Ref may already be empty, in which case only the entry is dropped.
            if (it->object) it->object->scene().destroy(*it->object);
            it = banners_.erase(it);
        } else {
            ++it;
        }
    }
}

// The old banner goes first, so a view has at most one. A refusal therefore leaves the view with
// none.
void AdService::ShowSmartBanner(int placement, BannerView view) {
    removeBanner(view);
    SceneObject* o = draw("ads/banner", placement);
    if (!o) {
        record("ShowSmartBanner", placement, view.id, "refused: no scene to show it in");
        return;
    }
    banners_.push_back({view.id, placement, Ref<SceneObject>(o)});
    record("ShowSmartBanner", placement, view.id, "shown");
}

void AdService::HideBanner(BannerView view) {
    removeBanner(view);
    record("HideBanner", -1, view.id, "hidden");
}

// The order of the tests decides which reason is recorded. With a gap of 180, an advert opened at
// 100 s blocks others until 280 s. Refusals leave lastInterstitial_ alone, so repeated requests do
// not extend the wait.
void AdService::ShowInterstitial(int placement) {
    const double now = gameClock().realtimeSinceStartup;
    if (quiet_ && quiet_()) return record("ShowInterstitial", placement, 0, "refused: a hunt is running");
    if (interstitial_) return record("ShowInterstitial", placement, 0, "refused: one is on screen");
    if (now - lastInterstitial_ < config_.interstitialGapSeconds)
        return record("ShowInterstitial", placement, 0, "refused: too soon after the last one");
    SceneObject* o = draw("ads/interstitial", placement);
    if (!o) return record("ShowInterstitial", placement, 0, "refused: no scene to show it in");
    interstitial_ = o;
    lastInterstitial_ = now;
    record("ShowInterstitial", placement, 0, "shown");
}

// Does nothing when no advert is showing. The gap keeps counting from the opening, not from here.
void AdService::closeInterstitial() {
    if (interstitial_) interstitial_->scene().destroy(*interstitial_);
    interstitial_ = {};
}

void AdService::RateUs() {
    record("RateUs", -1, 0, app().openAddress(config_.rateAddress) ? "opened" : "refused: not a web address");
}

void AdService::MoreApps() {
    record("MoreApps", -1, 0,
           app().openAddress(config_.moreAppsAddress) ? "opened" : "refused: not a web address");
}

// The first call on an engine reads the file and may throw ContentError; later calls return the
// service it installed.
AdService& ads() {
    Engine& e = Engine::current();
    if (AdService* a = e.service<AdService>()) return *a;
    e.setService(std::make_shared<AdService>(AdConfig::load(contentPath("ads.json"))));
    return *e.service<AdService>();
}

// [SECTION] widgets

void HouseAdvert::reflect(TypeBuilder<HouseAdvert>& t) {
    t.field("title", &HouseAdvert::title)
        .field("line", &HouseAdvert::line)
        .field("panel", &HouseAdvert::panel)
        .field("closeButton", &HouseAdvert::closeButton)
        .field("countdown", &HouseAdvert::countdown)
        .field("closeAfter", &HouseAdvert::closeAfter)
        .field("shownFor", &HouseAdvert::shownFor)
        .op("Close", &HouseAdvert::Close);
}

// Each Ref is optional, so a template may leave parts out. With a wait of 0 the close button is
// active from the start and onFrame has nothing to do.
void HouseAdvert::show(const HouseAdvertContent& c, float closeAfterSeconds) {
    if (title) title->text = c.title;
    if (line) line->text = c.line;
    if (panel) panel->colour = c.colour;
    closeAfter = closeAfterSeconds;
    shownFor = 0;
    if (closeButton) closeButton->setActive(closeAfter <= 0);
}

// The button's own active state marks the end of the wait. Unscaled time keeps the countdown going
// when game time is slowed or stopped.
void HouseAdvert::onFrame() {
    if (!closeButton || closeButton->activeSelf()) return;
    shownFor += gameClock().unscaledDeltaTime;
    // With closeAfter 5 and shownFor 1.2, 3.8 seconds remain and round up to "Close in 4".
    // Rounding up keeps the text from reaching 0 before the button shows.
    const bool open = shownFor >= closeAfter;
    if (countdown)
        countdown->text =
            open ? "" : "Close in " + std::to_string(static_cast<int>(std::ceil(closeAfter - shownFor)));
    if (open) closeButton->setActive(true);
}

// Close is also a named operation, so a call during the wait is ignored here. Without a close
// button it takes effect at once.
void HouseAdvert::Close() {
    if (closeButton && !closeButton->activeSelf()) return;
    ads().closeInterstitial();
}

void AdConsentScreen::reflect(TypeBuilder<AdConsentScreen>& t) {
    t.op("Accept", &AdConsentScreen::Accept)
        .op("Decline", &AdConsentScreen::Decline)
        .op("OpenPolicy", &AdConsentScreen::OpenPolicy);
}

// A stored refusal skips the screen just as an acceptance does.
void AdConsentScreen::onBegin() {
    if (AdService::consent() != 0) next();
}

void AdConsentScreen::Accept() {
    AdService::setConsent(true);
    next();
}

void AdConsentScreen::Decline() {
    AdService::setConsent(false);
    next();
}

// Saves no answer and stays on the screen, so the player still has to choose.
void AdConsentScreen::OpenPolicy() {
    app().openAddress(ads().config().privacyAddress);
}

// The position is an index from 0, so this is the second entry of build.json and reordering that
// list changes the target. If the load fails, the loader logs it and this screen stays.
void AdConsentScreen::next() {
    SceneLoader::get().load(1);
}

}  // namespace ws
