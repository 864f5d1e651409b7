// The advert hooks and the house-advert service behind them: what each hook asks for and when,
// and the service's own rules for full-screen adverts, whatever the hooks ask.
#include <gtest/gtest.h>

#include "ads/BannerSwitchHook.h"
#include "ads/GameId.h"
#include "ads/LoadingBannerHook.h"
#include "ads/PanelAdHook.h"
#include "ads/SelectionSceneAds.h"
#include "ads/ad_rules.h"
#include "platform/anim/register_types.h"
#include "platform/input/register_types.h"
#include "platform/services/ad_service.h"
#include "platform/services/app_services.h"
#include "platform/services/register_types.h"
#include "platform/store/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/register_types.h"
#include "state/GlobalScripts.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

// One line per request: "ShowInterstitial 2 shown", "ShowSmartBanner 2 v shown", "HideBanner v".
std::vector<std::string> log(size_t from = 0) {
    // A test notes the request count and passes it as the start, to see only what came after; a
    // start equal to the count gives an empty list.
    std::vector<std::string> out;
    const auto& r = ads().requests();
    for (size_t i = from; i < r.size(); ++i) {
        std::string line = r[i].op;
        // A negative placement marks a request that has none, such as HideBanner.
        if (r[i].placement >= 0) line += " " + std::to_string(r[i].placement);
        // Notes only that a view was involved, not which one, so the expected lines do not depend
        // on the ids handed out.
        if (r[i].view) line += " v";
        // The ordinary outcomes are dropped, so a line with a tail is a refusal or a special
        // result such as "opened".
        if (r[i].outcome != "shown" && r[i].outcome != "hidden") line += " " + r[i].outcome;
        out.push_back(line);
    }
    return out;
}

// Gives each test its own scene built from JSON. Game state is reset on both sides because flags
// such as GlobalScripts::GameStarted are static and would carry over into the next test.
class Ads : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before any open call, as the scene text names its components by registered name.
        registerAllTypes();
        resetGameState();
    }
    void TearDown() override { resetGameState(); }
    // Takes the inside of the objects array: one or more objects parted by commas, without the
    // brackets.
    void open(const std::string& objects) {
        ts_ = std::make_unique<TestScene>(R"({"objects": [)" + objects + "]}", [](Engine& e) {
            installForGame(e);
            installInput(e);
            installUi(e);
            installAnim(e);
            // With the browser off, a store link is only recorded, and the test reads it back from
            // openedAddresses.
            installServices(e, "", /*launchBrowser=*/false);
        });
        // After this step the hooks on active objects have made their requests, so a test can read
        // the log as soon as open returns.
        ts_->step();
    }
    SceneObject& at(const std::string& path) { return ts_->object(path); }
    bool onScreen(const char* name) { return ts_->scene().findByName(name) != nullptr; }
    std::unique_ptr<TestScene> ts_;
};

TEST_F(Ads, HooksAskInTheirOrderOnEveryOpeningAndClosing) {
    open(
        R"({"name": "Panel", "active": false, "components": [{"type": "PanelAdHook", "PanelAdsIndex": 2, "SmartBannerIndex": 0}]},
            {"name": "Loading", "active": false, "components": [{"type": "LoadingBannerHook", "sceneIndex": 3}]},
            {"name": "Cards", "active": false, "components": [{"type": "SelectionSceneAds", "sceneIndex": 1, "IsInterstitial": true}]})");
    // Opening asks for the full-screen advert and then the banner, both at PanelAdsIndex 2.
    // Closing asks for the banner at SmartBannerIndex 0 instead of hiding it.
    at("Panel").setActive(true);
    at("Panel").setActive(false);
    EXPECT_EQ(log(),
              (std::vector<std::string>{"ShowInterstitial 2", "ShowSmartBanner 2 v", "ShowSmartBanner 0 v"}));
    // Request 2 is the closing one, so its view must now hold placement 0.
    EXPECT_EQ(ads().bannerPlacement(BannerView{ads().requests()[2].view}), 0);  // the panel leaves a banner
    ts_->step(2);
    EXPECT_TRUE(onScreen("HouseBanner"));

    size_t from = ads().requests().size();
    at("Loading").setActive(true);
    at("Loading").setActive(false);
    // The panel's full-screen advert was not closed, so this one is refused, yet the hook still
    // goes on to ask for its banner.
    at("Cards").setActive(true);
    at("Cards").setActive(false);
    // A second full-screen advert so soon is refused by the service, not by the hook.
    EXPECT_EQ(log(from), (std::vector<std::string>{"ShowSmartBanner 3 v", "HideBanner v",
                                                   "ShowInterstitial 1 refused: one is on screen",
                                                   "ShowSmartBanner 1 v", "HideBanner v"}));
}

TEST_F(Ads, ARemovedLoadingScreenHidesItsBanner) {
    open(R"({"name": "Loading", "components": [{"type": "LoadingBannerHook", "sceneIndex": 3}],
             "children": [{"name": "Tip", "components": [{"type": "loadingcustom"}]}]})");
    // Copied before the removal, because the last request will then be the HideBanner.
    const BannerView view{ads().requests().back().view};
    EXPECT_EQ(ads().bannerPlacement(view), 3);
    // Destroys the object without deactivating it first, so the hook must hide its banner on this
    // path too.
    ts_->scene().destroy(at("Loading"));
    ts_->step();
    EXPECT_EQ(log().back(), "HideBanner v");
    // A view without a banner answers -1.
    EXPECT_EQ(ads().bannerPlacement(view), -1);
    // The service has already let go of the banner; its scene object is looked for one step later.
    ts_->step();
    EXPECT_FALSE(onScreen("HouseBanner"));
}

TEST_F(Ads, LoadItRemovesTheLoadingObjectWithItsChildren) {
    open(R"({"name": "Tip", "components": [{"type": "loadingcustom"}], "children": [{"name": "Text"}]})");
    // Tip has a single component in the JSON, so asking for the base type finds it, and the op is
    // called by its registered name.
    at("Tip").getComponent<Component>()->call("LoadIT");
    ts_->step();
    EXPECT_EQ(ts_->scene().find("Tip"), nullptr);
    // The search takes in inactive objects, so a child that was merely hidden would fail here.
    EXPECT_EQ(ts_->scene().findByName("Text", true), nullptr);
}

TEST_F(Ads, BannerSwitchHookTurnsTheOtherScreensAdvertsOffAndOnAgain) {
    open(
        R"({"name": "Cards", "components": [{"type": "SelectionSceneAds", "sceneIndex": 1, "IsInterstitial": true}]},
            {"name": "Shop", "active": false, "components": [{"type": "BannerSwitchHook", "OtherPanelBanner": "@Cards:SelectionSceneAds"}]})");
    EXPECT_EQ(log(), (std::vector<std::string>{"ShowInterstitial 1", "ShowSmartBanner 1 v"}));
    // Closed first, so that the refusal below comes from the gap between adverts and not from one
    // still on screen.
    ads().closeInterstitial();
    const size_t from = ads().requests().size();
    // Opening the shop switches the other hook off, which hides its banner; closing it switches
    // the hook on again, and both its requests are repeated.
    at("Shop").setActive(true);
    at("Shop").setActive(false);
    EXPECT_EQ(log(from), (std::vector<std::string>{"HideBanner v",
                                                   "ShowInterstitial 1 refused: too soon after the last one",
                                                   "ShowSmartBanner 1 v"}));
}

TEST_F(Ads, FullScreenAdvertsWaitTheirGapStayOutOfHuntsAndCloseAfterTheirWait) {
    open(R"({"name": "Empty"})");
    AdService& s = ads();
    // Installs the rule that makes the service refuse while GameStarted is true.
    keepAdvertsOutOfHunts(s);
    GlobalScripts::GameStarted = true;
    s.ShowInterstitial(4);
    GlobalScripts::GameStarted = false;
    // Granted straight after the refusal, so a refused request does not start the gap.
    s.ShowInterstitial(4);
    EXPECT_EQ(log(), (std::vector<std::string>{"ShowInterstitial 4 refused: a hunt is running",
                                               "ShowInterstitial 4"}));
    ts_->step();
    SceneObject* advert = ts_->scene().findByName("HouseInterstitial");
    ASSERT_TRUE(advert);
    // The second argument brings in inactive objects; the button exists from the start but is
    // hidden until the wait is over.
    SceneObject* close = ts_->scene().findByName("Close", true);
    EXPECT_FALSE(close->activeSelf());
    // The checks fall on both sides of the wait: if it were 5 s, the button would be looked at
    // after about 4.5 s and again after about 5.1 s.
    ts_->run(s.config().closeAfterSeconds - 0.5);
    EXPECT_FALSE(close->activeSelf());
    ts_->run(0.6);
    // Stops the test here on failure, since clicking a hidden button would prove nothing about
    // closing.
    ASSERT_TRUE(close->activeSelf());
    close->getComponent<Button>()->click();
    ts_->step();
    EXPECT_FALSE(s.interstitialShowing());
    EXPECT_EQ(ts_->scene().findByName("HouseInterstitial"), nullptr);

    s.ShowInterstitial(4);
    EXPECT_EQ(log().back(), "ShowInterstitial 4 refused: too soon after the last one");
    // Runs the full gap after the closing, which is enough whether the service counts from the
    // showing or from the closing.
    ts_->run(s.config().interstitialGapSeconds);
    s.ShowInterstitial(4);
    EXPECT_EQ(log().back(), "ShowInterstitial 4");
}

TEST_F(Ads, StoreLinksOpenOnlyWebAddressesAndRateUsJoinsTheButtonsOwnHandler) {
    open(
        R"({"name": "Menu", "components": [{"type": "MainMenuScript_B", "rateAddress": "https://example.com/own"}]},
            {"name": "Rate", "components": [{"type": "Button", "onClick": [{"target": "@Menu:MainMenuScript_B", "op": "OnRateButtonClicked"}]},
                                            {"type": "RateUS"}]},
            {"name": "More", "components": [{"type": "Button"}, {"type": "MoreGames"}]},
            {"name": "Id", "components": [{"type": "GameId", "gameid": "wildscope-test"}]})");
    // One click runs two handlers: the scene binding opens the menu's own address, then RateUS
    // opens the configured one. The order of the expected addresses depends on this.
    at("Rate").getComponent<Button>()->click();
    at("More").getComponent<Button>()->click();
    EXPECT_EQ(app().openedAddresses(),
              (std::vector<std::string>{"https://example.com/own", ads().config().rateAddress,
                                        ads().config().moreAppsAddress}));
    // Three addresses but two requests: the menu's handler opens its address without going through
    // the advert service.
    EXPECT_EQ(log(), (std::vector<std::string>{"RateUs opened", "MoreApps opened"}));
    // Nothing calls GameId here; it stores its id by itself once the scene runs.
    EXPECT_EQ(prefs().getString("GameId"), "wildscope-test");
}

}  // namespace
}  // namespace ws::test
