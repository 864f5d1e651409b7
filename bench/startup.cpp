// Cold start of a level: from process start to the end of its first frame, the whole process
// timed, beside a bare SDL2 program that opens a GL context and draws a triangle
// (bare/bare_gl.cpp). Each iteration runs the bare program and then the game, one after the other,
// so both meet the same machine; the reported time is the game's, and `ratio` is the game's total
// over the bare program's.
//
//   StartUp/Headless  wildscope --level 12 --env forest --headless --frames 1 --mute
//   StartUp/Drawn     the same with --screenshot (the first frame drawn offscreen and written out)
//
// Every benchmark runs the game with a fresh data folder of its own. The first launch in it
// makes what the game keeps between launches there (the navmesh of the ground, the generated
// ground, animal meshes, textures and sounds); it is reported as `first_launch_ms` and not timed,
// so the timed launches are the ones a player sees every day.
//
//   bench_startup --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "fresh_dir.h"

extern char** environ;

namespace ws::bench {
namespace {

// Seconds from spawning `args` to its exit; throws when it fails.
double run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (err != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return seconds;
}

void startUp(benchmark::State& state, bool drawn) {
    const FreshDir data("startup");
    std::vector<std::string> game = {WS_EXE,     "--level", "12",     "--env",      "forest",  "--headless",
                                     "--frames", "1",       "--mute", "--data-dir", data.str()};
    if (drawn) game.insert(game.end(), {"--screenshot", (data.path() / "first.png").string()});
    try {
        state.counters["first_launch_ms"] = run(game) * 1000;
        double gameTotal = 0, bareTotal = 0;
        for (auto _ : state) {
            bareTotal += run({WS_BARE_GL_EXE});
            const double g = run(game);
            gameTotal += g;
            state.SetIterationTime(g);
        }
        state.counters["bare_ms"] = bareTotal * 1000 / static_cast<double>(state.iterations());
        state.counters["ratio"] = gameTotal / bareTotal;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void Headless(benchmark::State& state) {
    startUp(state, false);
}
void Drawn(benchmark::State& state) {
    startUp(state, true);
}
BENCHMARK(Headless)->Name("StartUp/Headless")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Drawn)->Name("StartUp/Drawn")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws::bench

BENCHMARK_MAIN();
