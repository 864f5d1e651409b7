// What end-to-end tests of the game share: a fresh data folder per test and a driver request that
// must succeed. Nothing here looks at pixels, so the game runs without a GL window.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace ws::test
