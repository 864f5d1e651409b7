// The advertising service: banners, full-screen adverts, the rate and more-apps links and the
// consent screen. This build serves house adverts only (the game's own environments and rifles,
// drawn by our widgets from content/ads.json): it needs no network and no account.
//
// Every operation may be called at any time. Whatever the callers ask, a full-screen advert is
// never shown while `setQuietWhen` says so (a hunt is running), never over another one, and never
// twice within `interstitialGapSeconds`; it can be closed `closeAfterSeconds` after it opened.
// Every request is recorded, with what came of it, for tests and the automation driver.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ws {

struct HouseAdvertContent {
    std::string title;  // "SNOW HUNTS"
    std::string line;   // one line under the title
    Colour colour = Colour(0.2f, 0.3f, 0.25f, 1.0f);
    static void reflect(TypeBuilder<HouseAdvertContent>& t);
};

struct AdConfig {
    std::string rateAddress;      // the game's page in the store
    std::string moreAppsAddress;  // the maker's page in the store
    std::string privacyAddress;   // the privacy policy, opened from the consent screen
    float interstitialGapSeconds = 180;
    float closeAfterSeconds = 5;
    std::vector<HouseAdvertContent> adverts;
    static void reflect(TypeBuilder<AdConfig>& t);
    // Reads content/ads.json; a bad file throws ContentError naming the file and the place.
    static AdConfig load(const std::string& file);
};

// A handle to one banner slot; each banner hook makes its own.
struct BannerView {
    int id = 0;
};

struct AdRequest {
    std::string op;       // ShowSmartBanner, HideBanner, ShowInterstitial, RateUs, MoreApps
    int placement = -1;   // -1 where the operation takes none
    int view = 0;         // the banner view; 0 where the operation takes none
    std::string outcome;  // "shown", "hidden", "opened", or "refused: <why>"
};

class AdService {
  public:
    explicit AdService(AdConfig config) : config_(std::move(config)) {}

    // The saved answer of the consent screen: in the store under kConsentKey, 1 accepted,
    // 2 declined, absent (0) not asked yet.
    static constexpr const char* kConsentKey = "AdService.Consent";
    static int consent();
    static void setConsent(bool accepted);

    // A new banner slot; safe on any thread (hooks make theirs while a scene is prepared).
    static BannerView createBannerView();
    void ShowSmartBanner(int placement, BannerView view);
    void HideBanner(BannerView view);
    void ShowInterstitial(int placement);
    void RateUs();
    void MoreApps();
    // The close button of the full-screen advert.
    void closeInterstitial();

    // While this answers true (the game installs "a hunt is running"), full-screen adverts are refused.
    void setQuietWhen(std::function<bool()> quiet) { quiet_ = std::move(quiet); }

    const AdConfig& config() const { return config_; }
    const std::vector<AdRequest>& requests() const { return requests_; }
    // The placement the view shows, or -1.
    int bannerPlacement(BannerView view) const;
    bool interstitialShowing() const { return static_cast<bool>(interstitial_); }

  private:
    struct Banner {
        int view;
        int placement;
        Ref<SceneObject> object;
    };
    void removeBanner(BannerView view);
    void record(std::string op, int placement, int view, std::string outcome);
    const HouseAdvertContent* advert(int placement);
    SceneObject* draw(const char* templateName, int placement);

    AdConfig config_;
    std::vector<AdRequest> requests_;
    std::vector<Banner> banners_;
    Ref<SceneObject> interstitial_;
    double lastInterstitial_ = -1e9;  // real time it opened
    int shown_ = 0;                   // adverts drawn so far: they take turns
    std::function<bool()> quiet_;
};

// The running engine's AdService; one from content/ads.json is installed on first use.
AdService& ads();

// The widget side of one house advert (the banner and full-screen templates): fills in its texts
// and, on a full-screen advert, shows the close button after the wait.
class HouseAdvert : public Component {
  public:
    static void reflect(TypeBuilder<HouseAdvert>& t);

    Ref<Text> title;
    Ref<Text> line;
    Ref<Image> panel;
    Ref<SceneObject> closeButton;  // full-screen adverts only
    Ref<Text> countdown;           // "Close in 4" until the button shows
    float closeAfter = 0;          // real seconds
    float shownFor = 0;

    void show(const HouseAdvertContent& c, float closeAfterSeconds);
    void onFrame() override;
    void Close();
};

// The consent screen: a privacy notice with accept and decline. The answer is kept under the
// service's own key; the screen then opens the menu scene (build position 1). Answered before,
// it opens the menu at once.
class AdConsentScreen : public Component {
  public:
    static void reflect(TypeBuilder<AdConsentScreen>& t);

    void onBegin() override;
    void Accept();
    void Decline();
    void OpenPolicy();

  private:
    void next();
};

}  // namespace ws
