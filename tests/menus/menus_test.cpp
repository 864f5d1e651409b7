// The menu scene's rules, on the real menu scene (content/scenes/menu.json) with a real save file:
// the main panel, the cards and level lists, the rifle shop, its inspection camera and settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "level/Game_Controller_GZ1.h"
#include "menus/CameraLookSc.h"
#include "menus/Guns_Selection_GZ1.h"
#include "menus/LevelSelection1_B1.h"
#include "menus/LevelSelection2_B2.h"
#include "menus/LevelSelection_B1.h"
#include "menus/MainMenuScript_B.h"
#include "menus/SettingPanel.h"
#include "platform/anim/register_types.h"
#include "platform/audio/audio_source.h"
#include "platform/content/register_types.h"
#include "platform/input/input.h"
#include "platform/input/register_types.h"
#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/register_types.h"
#include "platform/store/pref_store.h"
#include "platform/store/register_types.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"
#include "platform/ui/slider.h"
#include "state/GlobalScripts.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// The index is the environment's number throughout the tests: 0 forest, 1 snow, 2 desert.
const char* const kLists[] = {"Canvas/LevelSelection/ForestLevels", "Canvas/LevelSelection/SnowLevels",
                              "Canvas/LevelSelection/DesertLevels"};
const char* const kKeys[] = {"Unlocked", "Unlocked1", "Unlocked2"};
const char* const kShop = "Canvas/LevelSelection/Shop";

// The menu scene as the game loads it, with a save file of the test's own and the services.
class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        registerAllTypes();
        resetGameState();
        // These statics outlive a scene, so values left by an earlier test in the same process are
        // cleared before the menu is loaded.
        Guns_Selection_GZ1::g_no = 0;
        SettingPanel::issound = SettingPanel::ismusic = false;
        AudioListener::setPaused(false);
        // The process id and the test's name keep runs at the same time, and tests within one run,
        // out of one another's save files; what an earlier run left under the name is removed
        // first.
        dir_ = fs::temp_directory_path() / ("ws_menus_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The scene goes first, since the store keeps its database in the folder deleted below.
        ts_.reset();
        resetGameState();
        AudioListener::setPaused(false);
        fs::remove_all(dir_);
    }
    // Loads the menu; `seed` writes saved values first, as an earlier run would have.
    void open(const std::function<void(PrefStore&)>& seed = {}) {
        // Begins with an empty scene so that the services are installed and the saved values
        // written before the menu loads; the menu then reads them as it starts. installStore has
        // to come before `seed`, which needs the PrefStore.
        ts_ = std::make_unique<TestScene>(R"({"objects": []})", [&](Engine& e) {
            installForGame(e);
            installContent(e);
            installInput(e);
            installUi(e);
            installAnim(e);
            // With the browser off, a store link is recorded instead of opened, and the tests read
            // it back from openedAddresses().
            installServices(e, dir_.string(), /*launchBrowser=*/false);
            installStore(e, dir_.string());
            if (seed) seed(*e.service<PrefStore>());
        });
        SceneLoader::get().loadNow("MainMenu");
        ts_->step();
    }
    // A new install for the next case of a table.
    void fresh() {
        // Call open() again before touching a scene object. Statics such as g_no are not reset
        // here, so a test that changes them does it itself.
        ts_.reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    SceneObject& at(const std::string& path) { return ts_->object(path); }
    // Asks whether the object is really shown: its own flag and those of its parents must be on.
    // Tests that need the object's own flag, under a hidden parent, call activeSelf().
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    void tap(const std::string& path) {
        // A failed ASSERT leaves tap() but not the calling test, which goes on with the screen
        // unchanged. The checks stand for a player's limits, as click() is called directly and no
        // pointer event passes through the input.
        Button* b = at(path).getComponent<Button>();
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(at(path).activeInHierarchy() && b->interactable) << path << " cannot be pressed";
        b->click();
        ts_->step();
    }
    bool clicked() { return at("ButtonClickSound").getComponent<AudioSource>()->isPlaying(); }
    // The sound of one tap can still be playing at the next, so a test stops it before it asks
    // clicked() about a later tap.
    void silenceClick() { at("ButtonClickSound").getComponent<AudioSource>()->stop(); }
    // Through Play and a card to an environment's list.
    void openList(const char* card) {
        tap("Canvas/MainMenuPanel/Play");
        tap(std::string("Canvas/LevelSelection/Modes/") + card + "Card");
    }
    std::string text(const std::string& path) { return at(path).getComponent<Text>()->text; }
    PrefStore& store() { return prefs(); }

    fs::path dir_;
    std::unique_ptr<TestScene> ts_;
};

TEST_F(Menu, PlayAndTheHunterConfirmWriteSelectionZero) {
    // A stored 7 tells a written zero from the 0 that a missing key would read as.
    open([](PrefStore& s) { s.setInt("Selection", 7); });
    tap("Canvas/MainMenuPanel/Play");
    EXPECT_EQ(store().getInt("Selection"), 0);
    EXPECT_FALSE(active("Canvas/MainMenuPanel"));
    EXPECT_TRUE(active("Canvas/LevelSelection/Modes"));

    // Set back to 7, so that the second way in has to write the zero itself.
    store().setInt("Selection", 7);
    tap("Canvas/LevelSelection/Modes/Back");
    tap("Canvas/MainMenuPanel/Hunter");
    EXPECT_TRUE(active("Canvas/PlayerSelect"));
    tap("Canvas/PlayerSelect/Select");
    EXPECT_EQ(store().getInt("Selection"), 0);
    EXPECT_TRUE(active("Canvas/LevelSelection"));
    EXPECT_FALSE(active("Canvas/PlayerSelect"));
}

TEST_F(Menu, ResetKeepsEveryKeyButCurrentMission) {
    // Apart from Selection the values are non-zero, so a key that was wiped would read 0 and show.
    const std::pair<const char*, int> kept[] = {{"Coins", 1234},  {"Gun2", 1},     {"Unlocked", 4},
                                                {"Unlocked1", 2}, {"Tutorial", 1}, {"Selection", 0},
                                                {"Reward", 1}};
    open([&](PrefStore& s) {
        for (auto [k, v] : kept) s.setInt(k, v);
        s.setInt("CurrentMission", 9);
    });
    at("Menu").getComponent<MainMenuScript_B>()->OnReset();
    EXPECT_EQ(store().getInt("CurrentMission"), 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    for (auto [k, v] : kept) EXPECT_EQ(store().getInt(k), v) << k;
    EXPECT_TRUE(clicked());
}

TEST_F(Menu, ContinueResumesTheCampaignAtTheSavedLevelKeptWithinItsLevels) {
    struct Case {
        int saved, level;
    };
    // A save from elsewhere may hold anything: the campaign has levels 0 to 14.
    for (const Case c : {Case{0, 0}, Case{6, 6}, Case{14, 14}, Case{15, 14}, Case{-3, 0}}) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        fresh();
        open([&](PrefStore& s) { s.setInt("CurrentMission", c.saved); });
        // 21 lies outside the campaign, so Continue has to overwrite the static to pass.
        GlobalScripts::CurrLevelIndex = 21;
        tap("Canvas/MainMenuPanel/Continue");
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
        EXPECT_EQ(store().getInt("CurrentMission"), c.saved) << "Continue only reads it";
    }
}

TEST_F(Menu, ExitPrivacyAndTheStoreLinks) {
    open();
    tap("Canvas/MainMenuPanel/Privacy");
    EXPECT_TRUE(active("Canvas/PrivacySubPanel"));
    for (const char* b : {"Play", "Rate", "More", "Privacy", "Exit"})
        EXPECT_FALSE(active(std::string("Canvas/MainMenuPanel/") + b)) << b;
    tap("Canvas/PrivacySubPanel/Card/Cross");
    for (const char* b : {"Play", "Rate", "More", "Privacy", "Exit"})
        EXPECT_TRUE(active(std::string("Canvas/MainMenuPanel/") + b)) << b;

    tap("Canvas/MainMenuPanel/Rate");
    tap("Canvas/MainMenuPanel/More");
    tap("Canvas/MainMenuPanel/Exit");
    tap("Canvas/ExitPanel/Card/Rate");  // the advertising service's link
    tap("Canvas/ExitPanel/Card/No");
    EXPECT_FALSE(active("Canvas/ExitPanel"));
    const auto& opened = app().openedAddresses();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://wildscope.example/store/rate");
    EXPECT_EQ(opened[1], "https://wildscope.example/store/more-games");
    EXPECT_EQ(opened[2], "https://wildscope.example/store/rate");
    // Answering No must not ask to quit; the request is a flag, so the test goes on after Yes.
    EXPECT_FALSE(app().quitRequested());
    tap("Canvas/MainMenuPanel/Exit");
    tap("Canvas/ExitPanel/Card/Yes");
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(Menu, FreshInstallOpensOnlyTheFirstEntryOfEachListAndClampsModeOpen) {
    open();
    EXPECT_EQ(store().getInt("ModeOpen"), 0);  // the card screen keeps it when it first opens
    tap("Canvas/MainMenuPanel/Play");
    // The stored 0 is below the range 1 to 3, so opening the card screen raises it to 1.
    EXPECT_EQ(store().getInt("ModeOpen"), 1);
    for (const char* card : {"SnowCard", "DesertCard"}) {
        SceneObject& c = at(std::string("Canvas/LevelSelection/Modes/") + card);
        EXPECT_FALSE(c.getComponent<Button>()->interactable) << card;
        // The card's marks are reached by child position, here 0 and 2, so reordering a card's
        // children in the scene changes what is checked.
        EXPECT_TRUE(c.transform().child(0)->object().activeSelf()) << card;
        EXPECT_TRUE(c.transform().child(2)->object().activeSelf()) << card;
    }
    for (int l = 0; l < 3; ++l) {
        SCOPED_TRACE(kLists[l]);
        // The list is switched on directly, since the snow and desert cards are locked and cannot
        // be tapped on a new install.
        at(kLists[l]).setActive(true);
        for (int i = 0; i < 30; ++i) {
            SceneObject& e = at(std::string(kLists[l]) + "/Grid/Level" + std::to_string(i));
            // Progress is 0, and entries are open up to the progress, so entry 0 is the one open.
            const bool open = i == 0;
            EXPECT_EQ(e.getComponent<Button>()->interactable, open) << i;
            EXPECT_EQ(e.transform().child(1)->object().activeSelf(), !open) << i;  // lock mark
            EXPECT_EQ(e.transform().child(2)->object().activeSelf(), open) << i;   // open mark
        }
        at(kLists[l]).setActive(false);
    }
}

TEST_F(Menu, ForestProgressOpensTheOtherCardsAndModeOpenIsKeptWithinOneToThree) {
    struct Case {
        int forest, modeOpen;
        bool snow, desert;
        int modeAfter;
    };
    const Case cases[] = {
        {5, -4, false, false, 1}, {6, 2, true, false, 2}, {9, 3, true, false, 3}, {10, 7, true, true, 3}};
    // The rows sit on both sides of the two limits: 5 opens neither card, 6 and 9 open snow, 10
    // opens desert too. ModeOpen -4 becomes 1 and 7 becomes 3, while 2 and 3 stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forest);
        open([&](PrefStore& s) {
            s.setInt("Unlocked", c.forest);
            s.setInt("Unlocked1", 20);  // snow and desert progress open no card
            s.setInt("Unlocked2", 20);
            s.setInt("ModeOpen", c.modeOpen);
        });
        tap("Canvas/MainMenuPanel/Play");
        EXPECT_EQ(at("Canvas/LevelSelection/Modes/SnowCard").getComponent<Button>()->interactable, c.snow);
        EXPECT_EQ(at("Canvas/LevelSelection/Modes/DesertCard/Locked").activeSelf(), !c.desert);
        EXPECT_EQ(store().getInt("ModeOpen"), c.modeAfter);
        // The card screen flushed the store: the database file alone, without its write-ahead
        // log, holds the clamped value.
        const fs::path copy = dir_ / "copy";
        // The copy is made while the store is still open, so whatever had not reached prefs.db
        // itself would be absent from it. The copy lies in dir_ and goes with it in fresh().
        fs::create_directories(copy);
        fs::copy_file(dir_ / "prefs.db", copy / "prefs.db");
        EXPECT_EQ(openPrefStore(copy.string())->getInt("ModeOpen"), c.modeAfter);
        fresh();
    }
}

TEST_F(Menu, ProgressBeyondTheListIsWrittenBackAsTheLastEntryAndOpensAll) {
    open([](PrefStore& s) { s.setInt("Unlocked", 40); });
    openList("Forest");
    auto* list = at(kLists[0]).getComponent<LevelSelection_B1>();
    // The list keeps the 40 it read; the stored key is what gets cut to 29, the index of the last
    // of thirty entries.
    EXPECT_EQ(list->UnlockedLevels, 40);
    EXPECT_EQ(store().getInt("Unlocked"), 29);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(at(std::string(kLists[0]) + "/Grid/Level" + std::to_string(i) + "/Open").activeSelf())
            << i;
}

TEST_F(Menu, CardsSetTheEnvironmentFlagsAndSendTheirEvents) {
    struct Case {
        const char* card;
        int list;
        bool forest, snow, desert;  // after the list has opened
        bool click;
        const char* event;
        const char* word;
    };
    // The snow list sets the forest flag on opening, so snow levels start with two flags set.
    const Case cases[] = {{"Forest", 0, true, false, false, true, "Environmen_Selforest", "forest"},
                          {"Snow", 1, true, true, false, true, "Environmen_Selsnow", "snow"},
                          {"Desert", 2, true, false, true, false, "Environmen_Seldesert", "desert"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Forest progress 12 opens the snow and desert cards, as desert needs 10.
        open([](PrefStore& s) { s.setInt("Unlocked", 12); });
        tap("Canvas/MainMenuPanel/Play");
        // Stops the sound made by Play, so that clicked() speaks for the card alone; the desert
        // card is expected to make none.
        silenceClick();
        // Earlier taps may have sent events too, so the count before the tap shows that the card
        // sent exactly one.
        const size_t before = analytics().events().size();
        tap(std::string("Canvas/LevelSelection/Modes/") + c.card + "Card");
        EXPECT_EQ(clicked(), c.click);
        EXPECT_TRUE(active(kLists[c.list]));
        for (int l = 0; l < 3; ++l) EXPECT_EQ(active(kLists[l]), l == c.list) << kLists[l];
        EXPECT_EQ(Game_Controller_GZ1::Forest, c.forest);
        EXPECT_EQ(Game_Controller_GZ1::Snow, c.snow);
        EXPECT_EQ(Game_Controller_GZ1::Desert, c.desert);
        ASSERT_EQ(analytics().events().size(), before + 1);
        EXPECT_EQ(analytics().events().back().name, c.event);
        EXPECT_EQ(analytics().events().back().params, (Json{{"Environmen_Sel", c.word}}));
        fresh();
    }
}

TEST_F(Menu, SelectingALevelSetsTheIndexObjectiveStartButtonAndEvent) {
    open([](PrefStore& s) {
        s.setInt("Unlocked", 6);  // opens the snow card
        // Snow progress 3 leaves entries 0 to 3 open, so 12 and 20 in the table are locked.
        s.setInt("Unlocked1", 3);
    });
    openList("Snow");
    const std::string list = kLists[1];
    struct Case {
        int index;
        const char* line;  // nullptr: the line before stays
        bool start;
    };
    const Case cases[] = {{2, "Hunt The Deer With LUNGS Shot", true},
                          {3, "Hunt With a BRAIN SHOT", true},
                          {12, "", false},
                          {1, "Kill With Head Shot ", true},
                          {20, nullptr, false}};
    auto* l = at(list).getComponent<LevelSelection1_B1>();
    std::string previous;
    // 12 clears the line, while 20 leaves the one of the row before it, "Kill With Head Shot ", in
    // place. The order of the rows therefore matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const size_t before = analytics().events().size();
        l->SelectLevel(c.index);  // entries above the progress are locked and cannot be tapped
        // The index and the event follow a locked entry as well; what tells it apart is the Start
        // button, which stays hidden.
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.index);
        EXPECT_EQ(text(list + "/Objective/Line"), c.line ? c.line : previous);
        previous = text(list + "/Objective/Line");
        EXPECT_EQ(active(list + "/Start"), c.start);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(at(list + "/Grid/Level" + std::to_string(i) + "/Selected").activeSelf(), i == c.index);
        ASSERT_EQ(analytics().events().size(), before + 1);
        EXPECT_EQ(analytics().events().back().name, "Level_Selected" + std::to_string(c.index));
        EXPECT_EQ(analytics().events().back().params, (Json{{"Level_Selected", c.index}}));
    }
    // Start opens the shop over the list; the shop's Back returns to the list, whose start button
    // waits for a level again; the list's Back returns to the cards.
    l->SelectLevel(0);
    tap(list + "/Start");
    EXPECT_TRUE(active(kShop));
    EXPECT_FALSE(active(list));
    tap(std::string(kShop) + "/Back");
    EXPECT_TRUE(active(list));
    EXPECT_FALSE(active(kShop));
    tap(list + "/Back");
    // activeSelf(), because the list is hidden by now and active() would be false whatever the
    // button's own flag.
    EXPECT_FALSE(at(list + "/Start").activeSelf());
    EXPECT_TRUE(active("Canvas/LevelSelection/Modes"));
}

// [SECTION] the shop

class Shop : public Menu {
  protected:
    // Takes a player's way in: forest, level 0, Start. Coins are seeded first, so the balance is
    // in the store before the menu loads.
    void openShop(int coins) {
        open([&](PrefStore& s) { s.setInt("Coins", coins); });
        openList("Forest");
        tap(std::string(kLists[0]) + "/Grid/Level0");
        tap(std::string(kLists[0]) + "/Start");
        ts_->step();
    }
    Guns_Selection_GZ1& shop() { return *at(kShop).getComponent<Guns_Selection_GZ1>(); }
    std::string path(const char* child) { return std::string(kShop) + "/" + child; }
    // The shown model: the one active rifle of the turntable.
    int shownModel() {
        // -1 if no rifle is active; a second active one fails the check and the higher number is
        // returned.
        int shown = -1;
        for (int n = 0; n < 10; ++n)
            if (at("Turntable/Rifle" + std::to_string(n)).activeSelf()) {
                EXPECT_EQ(shown, -1) << "two rifles shown";
                shown = n;
            }
        return shown;
    }
};

TEST_F(Shop, OpensWithTheBalanceAndRifleZeroAndTheRewardFlag) {
    openShop(4321);
    // The balance is written with a space and no thousands comma, unlike a price such as
    // "$15,000".
    EXPECT_EQ(text(path("Coins/Amount")), "$ 4321");
    EXPECT_EQ(store().getInt("Reward"), 1);
    EXPECT_EQ(shownModel(), 0);
    EXPECT_TRUE(active(path("Left/Spec0")));
    // Rifle 0 can be selected although nothing was bought or seeded as owned.
    EXPECT_TRUE(active(path("Select")));
    EXPECT_FALSE(active(path("Buy")));
}

TEST_F(Shop, BuyingRifleOneNeedsFifteenThousandCoins) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // One coin short, the exact price, and more than enough: 40000 - 15000 leaves 25000. Having
    // exactly the price is sufficient.
    for (const Case& c : {Case{14999, false, 14999}, Case{15000, true, 0}, Case{40000, true, 25000}}) {
        SCOPED_TRACE(c.coins);
        openShop(c.coins);
        tap(path("Next"));
        ts_->step(2);
        EXPECT_EQ(Guns_Selection_GZ1::g_no, 1);
        EXPECT_EQ(text(path("Price")), "$15,000");
        EXPECT_TRUE(active(path("Lock")));
        tap(path("Buy"));
        EXPECT_EQ(store().getInt("Coins"), c.left);
        EXPECT_EQ(store().getInt("Gun1"), c.bought ? 1 : 0);
        EXPECT_EQ(active(path("Purchased")), c.bought);
        EXPECT_EQ(active(path("LowCash")), !c.bought);
        EXPECT_EQ(active(path("Select")), c.bought);
        EXPECT_EQ(active(path("Lock")), !c.bought);
        EXPECT_EQ(text(path("Coins/Amount")), "$ " + std::to_string(c.left));
        EXPECT_EQ(Guns_Selection_GZ1::g_no, 1);
        // Either message stays for about three seconds: still there at 2.9 and gone at 3.1.
        ts_->run(2.9);
        EXPECT_TRUE(active(path(c.bought ? "Purchased" : "LowCash")));
        ts_->run(0.2);
        EXPECT_FALSE(active(path("Purchased")));
        EXPECT_FALSE(active(path("LowCash")));
        fresh();
        // fresh() does not touch this static, and the next case counts on starting from rifle 0 so
        // that one Next leads to rifle 1.
        Guns_Selection_GZ1::g_no = 0;
    }
}

TEST_F(Shop, NextWrapsToRifleZeroAndPreviousFromZeroJumpsToFour) {
    openShop(0);
    for (int n = 1; n <= 9; ++n) {
        tap(path("Next"));
        ts_->step();
        EXPECT_EQ(Guns_Selection_GZ1::g_no, n);
        EXPECT_EQ(shownModel(), n);
        EXPECT_TRUE(active(path("Buy"))) << n;  // nothing owned: every other rifle is locked
    }
    EXPECT_EQ(text(path("Price")), "$6000");
    tap(path("Next"));
    EXPECT_EQ(Guns_Selection_GZ1::g_no, 0);
    EXPECT_EQ(shownModel(), 0);
    EXPECT_EQ(text(path("Price")), "");
    // Going back from 0 leads to 4, not to the last rifle, 9; from 4 it then steps down to 3 as
    // usual.
    tap(path("Previous"));
    EXPECT_EQ(Guns_Selection_GZ1::g_no, 4);
    EXPECT_EQ(shownModel(), 4);
    EXPECT_TRUE(active(path("Left/Spec4")));
    EXPECT_EQ(text(path("Price")), "$30,000");
    tap(path("Previous"));
    ts_->step();
    EXPECT_EQ(Guns_Selection_GZ1::g_no, 3);
}

TEST_F(Shop, ThePurchasedMessageHidesOnNextButTheLowCoinsMessageWaits) {
    // Exactly the price of rifle 1, so the purchase succeeds and the next one must fail for want
    // of coins.
    openShop(15000);
    tap(path("Next"));
    ts_->step();
    tap(path("Buy"));
    EXPECT_TRUE(active(path("Purchased")));
    tap(path("Next"));
    EXPECT_FALSE(active(path("Purchased")));
    ts_->step();
    tap(path("Buy"));  // rifle 2 with no coins left
    EXPECT_TRUE(active(path("LowCash")));
    // Changing rifle leaves this message up; it goes by its own time and is gone 3.1 s later.
    tap(path("Previous"));
    EXPECT_TRUE(active(path("LowCash")));
    ts_->run(3.1);
    EXPECT_FALSE(active(path("LowCash")));
}

TEST_F(Shop, TheTurntableTurnsAndBackReturnsTheCameraFromAPartView) {
    openShop(0);
    auto& look = *at("ShopCamera").getComponent<CameraLookSc>();
    Transform& gun = at("Turntable").transform();
    // Heading about the vertical axis in degrees, from the forward vector: 0 along +z and 90 along
    // +x.
    auto yaw = [&] {
        const vec3 f = gun.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    // No drag: 10 degrees a second in the negative direction about the vertical axis.
    float a = yaw();
    ts_->run(1.0);
    // remainder() brings the difference into -180 to 180, so a turn past the wrap-around counts
    // right: from -175 to 175 is 350, plus 10 is 360, which becomes 0.
    EXPECT_NEAR(std::remainder(yaw() - a + 10.0f, 360.0f), 0.0f, 0.3f);
    // A part view flies the camera to its stand-point; Back returns to (0, 0, -2), unrotated.
    tap(path("Right/Scope"));
    EXPECT_FALSE(look.rotate);
    ts_->run(3.0);
    // Read after the flight, as the stand-point is a child of the turntable and moves when that
    // turns.
    const vec3 stand = at("Turntable/Views/Scope").transform().position();
    EXPECT_LT(glm::distance(at("ShopCamera").transform().position(), stand), 0.02f);
    tap(path("Right/Turntable"));
    ts_->run(2.1);
    EXPECT_LT(glm::distance(at("ShopCamera").transform().position(), vec3(0, 0, -2)), 1e-3f);
    EXPECT_LT(glm::length(at("ShopCamera").transform().eulerAngles()), 1e-2f);
    EXPECT_TRUE(look.rotate);
}

// The turntable turns the rifle all the time; a part view chosen at any moment frames the same part
// of it, from the same place beside the rifle, looking at it.
TEST_F(Shop, APartViewFramesItsPartWhicheverWayTheRifleFaces) {
    std::vector<vec3> seen;
    // At 10 degrees a second the two moments leave the rifle facing about 60 degrees apart.
    for (double turning : {1.0, 7.0}) {
        openShop(0);
        ts_->run(turning);
        tap(path("Right/Scope"));
        ts_->run(3.0);
        Transform& cam = at("ShopCamera").transform();
        // The camera's place as seen from the turntable, which is what must agree between the two
        // runs; world positions would differ with the turn.
        seen.push_back(at("Turntable").transform().inverseTransformPoint(cam.position()));
        // Unit vectors, so their dot product is the cosine of the angle between them; above cos(12
        // degrees) means the camera looks within 12 degrees of the part.
        const vec3 toPart =
            glm::normalize(at("Turntable/Views/ScopeLook").transform().position() - cam.position());
        EXPECT_GT(glm::dot(cam.forward(), toPart), std::cos(glm::radians(12.0f)))
            << "looks away from the scope";
        fresh();
    }
    EXPECT_LT(glm::distance(seen[0], seen[1]), 0.02f);
}

// A finger dragged across the rifle turns it with the drag, and the turntable keeps the direction
// of the last drag once the finger lifts.
TEST_F(Shop, ADragAcrossTheRifleSetsTheTurntablesDirection) {
    openShop(0);
    ts_->run(5.1);  // the list's full-screen advert, closed as a player closes it
    tap("HouseInterstitial/Card/Close");
    Transform& gun = at("Turntable").transform();
    auto yaw = [&] {
        const vec3 f = gun.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    Input& in = gameInput();
    const vec2 middle(in.screenWidth() * 0.5f, in.screenHeight() * 0.5f);
    // Press, ten moves and release, with a frame after each, starting in mid-screen: 40 pixels a
    // frame make a drag of 400.
    auto drag = [&](float pixelsPerFrame) {
        vec2 p = middle;
        in.pointer({0, PointerPhase::Down, p});
        ts_->step();
        for (int f = 0; f < 10; ++f) {
            p.x += pixelsPerFrame;
            in.pointer({0, PointerPhase::Move, p});
            ts_->step();
        }
        in.pointer({0, PointerPhase::Up, p});
        ts_->step();
    };
    // The signs are opposite: a drag to the left turns the rifle at +10 degrees a second. With
    // that row first, both rows have to reverse the pace before them, the turntable's own being
    // -10.
    for (auto [pixels, degreesASecond] : {std::pair{-40.0f, 10.0f}, {40.0f, -10.0f}}) {
        SCOPED_TRACE(pixels);
        const float before = yaw();
        drag(pixels);
        // The drag itself turned the rifle the same way, well past the idle pace.
        EXPECT_GT(std::remainder(yaw() - before, 360.0f) * degreesASecond, 0.0f);
        // Measured once the finger is up, so this second shows the idle pace without the drag's
        // own turn.
        const float a = yaw();
        ts_->run(1.0);
        EXPECT_NEAR(std::remainder(yaw() - a - degreesASecond, 360.0f), 0.0f, 0.3f);
    }
}

// [SECTION] settings

TEST_F(Menu, TheQualitySliderSelectsTheLevelAndTellsTheRenderer) {
    open();
    std::vector<std::string> told;
    // Registering must tell nothing by itself: the final list holds the four changes and no entry
    // before them.
    app().observeQuality([&](const QualityLevel& l) { told.push_back(l.name); });
    tap("Canvas/MainMenuPanel/Settings");
    Slider& s = *at("Canvas/SettingsPanel/Card/Quality").getComponent<Slider>();
    // The value is cut down to a whole level, not rounded: 2.9 gives 2 and 4.99 gives 4, while 5.0
    // reaches 5.
    for (auto [value, level] : {std::pair{2.9f, 2}, {0.0f, 0}, {4.99f, 4}, {5.0f, 5}}) {
        s.setValue(value);
        EXPECT_EQ(app().quality.level(), level) << value;
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Medium", "Very Low", "Very High", "Ultra"}));
}

TEST_F(Menu, SoundButtonPausesAndResumesAndMusicButtonSilencesTheMenuLoop) {
    open();
    AudioSource& music = *at("MenuMusic").getComponent<AudioSource>();
    EXPECT_TRUE(music.isPlaying());
    tap("Canvas/MainMenuPanel/Settings");
    tap("Canvas/SettingsPanel/Card/Music");
    // The flag reads the other way round from its name: true means the music is off. issound below
    // works alike, true meaning paused.
    EXPECT_TRUE(SettingPanel::ismusic);
    EXPECT_FALSE(music.isPlaying());
    tap("Canvas/SettingsPanel/Card/Music");
    EXPECT_FALSE(SettingPanel::ismusic);
    EXPECT_TRUE(music.isPlaying());

    tap("Canvas/SettingsPanel/Card/Sound");
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(AudioListener::paused());
    tap("Canvas/SettingsPanel/Card/Sound");
    EXPECT_FALSE(SettingPanel::issound);
    EXPECT_FALSE(AudioListener::paused());
}

// [SECTION] layout

// Every widget drawn on each menu screen lies inside the window on a 16:9 phone, a 19.5:9 phone and
// a 4:3 tablet.
TEST_F(Menu, EveryScreenFitsOnPhonesAndTablets) {
    // Progress 12 opens the desert card tapped below, and a six-digit balance gives the shop's
    // amount a long text to fit.
    open([](PrefStore& s) {
        s.setInt("Unlocked", 12);
        s.setInt("Coins", 123456);
    });
    auto check = [&](const std::string& screen) {
        for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1024, 768}}) {
            // No frame runs between the new size and the reading of pixelRect(), so the layout has
            // to follow the size at once.
            gameInput().setScreenSize(w, h);
            for (Graphic* g : ts_->scene().findComponents<Graphic>()) {
                auto* r = g->object().getComponent<RectTransform>();
                // Graphics without a rectangle, switched off or fully transparent are passed over,
                // as they have no visible extent to check.
                if (!r || !g->enabled() || g->colour.a == 0) continue;
                const UiRect px = r->pixelRect();
                const std::string where = screen + " at " + std::to_string(w) + "x" + std::to_string(h) +
                                          ": " + objectPath(&g->object());
                EXPECT_GE(px.min.x, -0.5f) << where;
                EXPECT_GE(px.min.y, -0.5f) << where;
                EXPECT_LE(px.max().x, w + 0.5f) << where;
                EXPECT_LE(px.max().y, h + 0.5f) << where;
            }
        }
        // One size between checks, so the steps on the way to the next screen do not depend on the
        // last size tried.
        gameInput().setScreenSize(1280, 720);
    };
    check("main menu");
    tap("Canvas/MainMenuPanel/Exit");
    check("exit dialog");
    tap("Canvas/ExitPanel/Card/No");
    tap("Canvas/MainMenuPanel/Privacy");
    check("privacy");
    tap("Canvas/PrivacySubPanel/Card/Cross");
    tap("Canvas/MainMenuPanel/Settings");
    check("settings");
    tap("Canvas/SettingsPanel/Card/Close");
    tap("Canvas/MainMenuPanel/Hunter");
    check("hunter");
    tap("Canvas/PlayerSelect/Back");
    tap("Canvas/MainMenuPanel/Play");
    check("cards");
    tap("Canvas/LevelSelection/Modes/DesertCard");
    check("a level list and an advert");
    ads().closeInterstitial();
    ts_->step();
    tap(std::string(kLists[2]) + "/Grid/Level0");
    tap(std::string(kLists[2]) + "/Start");
    check("shop");
    tap(std::string(kShop) + "/Play");
    check("loading");
}

}  // namespace
}  // namespace ws::test
