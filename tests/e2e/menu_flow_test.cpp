// The whole way through the game as a player takes it, through the real executable and taps on the
// real widgets: the consent screen, the main menu, the forest card, level 0, the rifle shop, the
// loading bar, the level won by the bot, Home, and the menu showing the new progress; then rifle 1
// bought and carried into the next level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/json.h"
#include "platform/core/paths.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class MenuFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_e2e_menu_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        game_ = std::make_unique<ChildProcess>(std::vector<std::string>{WS_EXE, "--headless", "--mute",
                                                                        "--autoplay", "--drive", "--seed",
                                                                        "1", "--data-dir", dir_.string()});
    }
    void TearDown() override {
        game_.reset();
        fs::remove_all(dir_);
    }
    Json ask(const Json& request) {
        Json a = Json::parse(game_->ask(request.dump()));
        EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
        return a;
    }
    void tap(const std::string& path) {
        ask({{"cmd", "tap"}, {"path", path}});
        ask({{"cmd", "step"}, {"frames", 2}});
    }
    std::string scene() { return ask({{"cmd", "scene"}})["scene"]; }
    Json get(const std::string& path, const char* component, const char* field) {
        return ask({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    bool active(const std::string& path) {
        const Json found = ask({{"cmd", "find"}, {"path", path}})["objects"];
        return !found.empty() && found[0]["activeInHierarchy"].get<bool>();
    }
    int coins() { return ask({{"cmd", "prefs"}, {"key", "Coins"}})["int"]; }
    // Steps until the scene is `name`; the frames it took. The scene is prepared on a worker
    // thread in real time, so the wait is bounded by the clock on the wall.
    int stepUntilScene(const std::string& name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int frames = 0;
        while (scene() != name) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "still in " << scene() << " after " << frames << " frames";
                break;
            }
            ask({{"cmd", "step"}, {"frames", 2}});
            frames += 2;
        }
        return frames;
    }
    // A list panel opens with a full-screen advert when the service has one due: it closes after
    // its wait, as a player would close it.
    void closeAdvert() {
        if (!active("HouseInterstitial")) return;
        ask({{"cmd", "step"}, {"seconds", 5.1}});
        tap("HouseInterstitial/Card/Close");
        EXPECT_FALSE(active("HouseInterstitial"));
    }
    // Through the level list and the shop: the loading bar, then the level.
    void startFromShop() {
        tap("Canvas/LevelSelection/Shop/Play");
        EXPECT_TRUE(active("Canvas/Loading"));
        ask({{"cmd", "step"}, {"frames", 100}});
        const float fill = get("Canvas/Loading/Bar", "Image", "fillAmount");
        EXPECT_NEAR(fill, 0.2f, 0.01f);  // the bar's own pace: 0.002 a frame
        EXPECT_EQ(get("Canvas/Loading/Label", "Text", "text"), "<size=35>20%</size>");
        const int frames = 100 + stepUntilScene("Game_Play_B");
        EXPECT_GE(frames, 490);  // never before the bar is full
    }
    // The bot hunts until the win is written (the success event) and the success panel is up.
    void winWithTheBot() {
        auto won = [&] {
            const Json log = ask({{"cmd", "events"}});
            for (const Json& e : log["events"])
                if (e["name"].get<std::string>().starts_with("Forest_Levels_Success")) return true;
            return false;
        };
        for (int s = 0; s < 400 && !(won() && active("Canvas/SuccessPanel")); ++s)
            ask({{"cmd", "step"}, {"seconds", 1}});
        ASSERT_TRUE(active("Canvas/SuccessPanel"));
        ASSERT_TRUE(won()) << ask({{"cmd", "events"}}).dump();
    }
    // Consent, Play, the forest card, level 0 and its Start: the shop.
    void toTheShop() {
        tap("Canvas/Card/Accept");
        ASSERT_EQ(scene(), "MainMenu");
        tap("Canvas/MainMenuPanel/Play");
        tap("Canvas/LevelSelection/Modes/ForestCard");
        closeAdvert();
        tap(lists_ + "/Grid/Level0");
        tap(lists_ + "/Start");
    }
    const std::string lists_ = "Canvas/LevelSelection/ForestLevels";
    fs::path dir_;
    std::unique_ptr<ChildProcess> game_;
};

TEST_F(MenuFlow, FromConsentThroughAWonLevelBackToTheMenuAndABoughtRifle) {
    EXPECT_EQ(scene(), "Start");
    tap("Canvas/Card/Accept");
    ASSERT_EQ(scene(), "MainMenu");
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "AdService.Consent"}})["int"], 1);
    EXPECT_EQ(get("Canvas/MainMenuPanel/Coins/Amount", "Text", "text"), "$ 0");

    tap("Canvas/MainMenuPanel/Settings");
    tap("Canvas/SettingsPanel/Card/Sound");  // mutes
    tap("Canvas/SettingsPanel/Card/Close");
    tap("Canvas/MainMenuPanel/Play");
    tap("Canvas/LevelSelection/Modes/ForestCard");
    ASSERT_TRUE(active("HouseInterstitial"));
    closeAdvert();
    EXPECT_FALSE(get(lists_ + "/Grid/Level1", "Button", "interactable").get<bool>());
    tap(lists_ + "/Grid/Level0");
    EXPECT_EQ(get(lists_ + "/Objective/Line", "Text", "text"), "Aim for the Body");
    tap(lists_ + "/Start");
    EXPECT_EQ(get("Canvas/LevelSelection/Shop/Coins/Amount", "Text", "text"), "$ 0");
    startFromShop();
    EXPECT_EQ(ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}})["value"], 0);
    winWithTheBot();
    const int earned = coins();
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Unlocked"}})["int"], 1);
    EXPECT_GT(earned, 0);
    tap("Canvas/SuccessPanel/Card/Home");
    stepUntilScene("MainMenu_B");
    // The sound button's flag outlives the level, which turned the sound back on: the next press
    // only clears it.
    EXPECT_EQ(ask({{"cmd", "static"}, {"class", "SettingPanel"}, {"field", "issound"}})["value"], true);

    // The menu shows the progress and the coins; level 1 of the forest is open now.
    EXPECT_EQ(get("Canvas/MainMenuPanel/Coins/Amount", "Text", "text"), "$ " + std::to_string(earned));
    tap("Canvas/MainMenuPanel/Settings");
    tap("Canvas/SettingsPanel/Card/Sound");
    EXPECT_EQ(ask({{"cmd", "static"}, {"class", "SettingPanel"}, {"field", "issound"}})["value"], false);
    tap("Canvas/SettingsPanel/Card/Close");
    tap("Canvas/MainMenuPanel/Play");
    tap("Canvas/LevelSelection/Modes/ForestCard");
    closeAdvert();
    EXPECT_TRUE(get(lists_ + "/Grid/Level1", "Button", "interactable").get<bool>());
    EXPECT_TRUE(active(lists_ + "/Grid/Level1/Open"));
    EXPECT_FALSE(active(lists_ + "/Grid/Level2/Open"));
    tap(lists_ + "/Grid/Level1");
    tap(lists_ + "/Start");

    // Rifle 1 with enough coins: bought, then carried into the level.
    ask({{"cmd", "prefs"}, {"key", "Coins"}, {"int", earned + 15000}});
    tap("Canvas/LevelSelection/Shop/Next");
    tap("Canvas/LevelSelection/Shop/Buy");
    EXPECT_EQ(coins(), earned);
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Gun1"}})["int"], 1);
    EXPECT_EQ(get("Canvas/LevelSelection/Shop/Coins/Amount", "Text", "text"), "$ " + std::to_string(earned));
    EXPECT_TRUE(active("Canvas/LevelSelection/Shop/Select"));
    startFromShop();
    EXPECT_EQ(ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}})["value"], 1);
    EXPECT_TRUE(active("Player/FPSCamera/Holder/Rifle1"));
    EXPECT_FALSE(active("Player/FPSCamera/Holder/Rifle0"));
}

// The game's content, but the level's scene file is a pipe: the loader waits on it until the test
// writes the file's text, which makes the slowest loader there can be.
class SlowLoader : public MenuFlow {
  protected:
    void SetUp() override {
        content_ = fs::temp_directory_path() / ("ws_e2e_slow_content_" + std::to_string(::getpid()));
        fs::remove_all(content_);
        fs::create_directories(content_ / "scenes");
        const fs::path real = contentRoot();
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "scenes") fs::create_symlink(e.path(), content_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "scenes"))
            if (e.path().filename() != "gameplay.json")
                fs::create_symlink(e.path(), content_ / "scenes" / e.path().filename());
        ASSERT_EQ(::mkfifo((content_ / "scenes/gameplay.json").c_str(), 0600), 0);
        ::setenv("WILDSCOPE_CONTENT", content_.c_str(), 1);
        MenuFlow::SetUp();
        ::unsetenv("WILDSCOPE_CONTENT");
    }
    void TearDown() override {
        MenuFlow::TearDown();
        fs::remove_all(content_);
    }
    // Hands the loader the scene file; false when nothing came to read it. The loader's worker
    // thread opens the file in its own time, which on a busy machine can come after the frames the
    // test stepped, so its arrival is waited for (a few seconds at most).
    bool releaseTheLoader() {
        int fd = -1;
        for (int tries = 0; tries < 500 && fd < 0; ++tries) {
            fd = ::open((content_ / "scenes/gameplay.json").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd < 0) return false;
        ::fcntl(fd, F_SETFL, 0);
        std::ifstream in(contentRoot() + "/scenes/gameplay.json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        ::close(fd);
        return true;
    }
    fs::path content_;
};

TEST_F(SlowLoader, TheBarWaitsFullAtOneHundredPercentUntilTheLevelIsReady) {
    toTheShop();
    tap("Canvas/LevelSelection/Shop/Play");
    ask({{"cmd", "step"}, {"frames", 600}});  // 100 frames past the bar's own 500
    EXPECT_EQ(get("Canvas/Loading/Bar", "Image", "fillAmount"), 1.0f);
    EXPECT_EQ(get("Canvas/Loading/Label", "Text", "text"), "<size=35>100%</size>");
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_TRUE(active("Canvas/Loading"));
    ASSERT_TRUE(releaseTheLoader()) << "the loader was not reading the level's scene file";
    stepUntilScene("Game_Play_B");
}

}  // namespace
}  // namespace ws::test
