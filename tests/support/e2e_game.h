// What end-to-end tests of the game share: a fresh data folder per test and a driver request that
// must succeed. Nothing here looks at pixels, so the game runs without a GL window.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {

class E2eGame : public ::testing::Test {
  protected:
    explicit E2eGame(const std::string& name) : name_(name) {}
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("ws_e2e_" + name_ + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Sends one request and expects an "ok" answer.
    Json ask(ChildProcess& p, const Json& request) {
        Json a = Json::parse(p.ask(request.dump()));
        EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
        return a;
    }
    std::filesystem::path dir_;

  private:
    std::string name_;
};

// A game under the driver for the whole test: started headless and muted with seed 3 (and any
// `extra` options) in SetUp, quit in TearDown, where it must exit cleanly.
class DrivenGame : public E2eGame {
  protected:
    explicit DrivenGame(const std::string& name, std::vector<std::string> extra = {})
        : E2eGame(name), extra_(std::move(extra)) {}
    void SetUp() override {
        E2eGame::SetUp();
        std::vector<std::string> args{WS_EXE,   "--headless", "--mute",     "--drive",
                                      "--seed", "3",          "--data-dir", dir_.string()};
        args.insert(args.end(), extra_.begin(), extra_.end());
        game_ = std::make_unique<ChildProcess>(args);
    }
    void TearDown() override {
        ask({{"cmd", "quit"}});
        EXPECT_EQ(game_->finish(), 0);
        game_.reset();
        E2eGame::TearDown();
    }
    using E2eGame::ask;
    Json ask(const Json& request) { return E2eGame::ask(*game_, request); }
    Json get(const std::string& path, const char* component, const char* field) {
        return ask({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    void set(const std::string& path, const char* component, const char* field, const Json& value) {
        ask({{"cmd", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", value}});
    }
    void frames(int n) { ask({{"cmd", "step"}, {"frames", n}}); }
    std::unique_ptr<ChildProcess> game_;

  private:
    std::vector<std::string> extra_;
};

}  // namespace ws::test
