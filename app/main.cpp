// wildscope: the game's executable. The host runs the engine; the game adds its types and the
// options that go straight into a level.
#include <CLI/CLI.hpp>

#include "ads/ad_rules.h"
#include "game_types.h"
#include "level/Game_Controller_GZ1.h"
#include "menus/Guns_Selection_GZ1.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"
#include "platform/services/ad_service.h"
#include "state/GlobalScripts.h"
#include "weapon/AutoplayBot.h"

namespace {

// `--level N --env forest --rifle N`: the choices the menus would have written, then the level.
struct LevelOptions {
    int level = -1;  // -1: no level asked for, start on the build list as usual
    std::string env = "forest";
    int rifle = 0;
    bool campaign = false;
};

}  // namespace

int main(int argc, char** argv) {
    LevelOptions lo;
    ws::GameHooks game;
    game.registerTypes = [] { ws::registerGameTypes(ws::Registry::global()); };
    game.addOptions = [&lo](CLI::App& app) {
        app.add_option("--level", lo.level, "play this level (0 to 29) straight away")
            ->check(CLI::Range(0, 29));
        app.add_option("--env", lo.env, "environment of --level: forest, snow or desert")
            ->check(CLI::IsMember({"forest", "snow", "desert"}));
        app.add_option("--rifle", lo.rifle, "rifle of --level (0 to 9)")->check(CLI::Range(0, 9));
        app.add_flag("--campaign", lo.campaign, "--level is a level of the campaign (0 to 14), not a hunt");
    };
    game.beforeFirstScene = [&lo](ws::Engine& engine, ws::HostOptions& o) {
        // The bot joins every gameplay scene, with or without the driver.
        // Played from the command line it ends with the level; the driver decides for itself.
        if (o.autoplay) ws::installAutoplay(engine, !o.drive);
        ws::keepAdvertsOutOfHunts(ws::ads());
        if (lo.level < 0) return true;
        if (!o.scene.empty()) {
            ws::logError("wildscope", "--level opens the gameplay scene; leave out --scene");
            return false;
        }
        ws::GlobalScripts::CurrLevelIndex = lo.level;
        ws::Game_Controller_GZ1::Forest = lo.env == "forest";
        ws::Game_Controller_GZ1::Snow = lo.env == "snow";
        ws::Game_Controller_GZ1::Desert = lo.env == "desert";
        ws::Guns_Selection_GZ1::g_no = lo.rifle;
        if (lo.campaign && lo.level > 14) {
            ws::logError("wildscope", "--campaign: the campaign has levels 0 to 14");
            return false;
        }
        o.scene = lo.campaign ? "Game_Play_GZ1" : "Game_Play_B";
        return true;
    };
    // Every autoplay run ends with one line on standard output saying how the hunt went (a
    // driven run keeps standard output for the driver's answers).
    game.afterRun = [&lo](ws::Engine&, const ws::HostOptions& o) {
        if (!o.autoplay || o.drive) return;
        ws::Json line = ws::autoplayReport();
        line["level"] = lo.level;
        line["env"] = lo.env;
        if (lo.campaign) line["campaign"] = true;
        if (o.seed >= 0) line["seed"] = o.seed;
        std::printf("%s\n", line.dump().c_str());
        std::fflush(stdout);
    };
    return ws::appMain(argc, argv, game);
}
