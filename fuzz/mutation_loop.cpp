// The fuzzing loop for builds without libFuzzer: takes the same command line as a libFuzzer target
// (-max_total_time=S, -seed=N, -runs=N, corpus folders) and feeds LLVMFuzzerTestOneInput with
// inputs mutated from the corpus: bytes flipped, inserted, removed or repeated, pieces of two inputs
// spliced, and tokens that reach the edges of a JSON reader (brackets, huge and odd numbers, "..").
// Inputs that took longest are reported; a fault ends the process as it would under libFuzzer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using ws::Json;

const char* const kTokens[] = {
    "[",
    "]",
    "{",
    "}",
    "\"",
    ",",
    ":",
    "null",
    "true",
    "0",
    "-1",
    "1e308",
    "-1e308",
    "1e999",
    "2147483648",
    "-2147483649",
    "4294967296",
    "18446744073709551616",
    "0.5",
    "nan",
    "\"..\"",
    "\"../x\"",
    "\"/etc/passwd\"",
    "\"template:\"",
    "\"material:../x\"",
    "\"@\"",
    "\"objects\"",
    "\"children\"",
    "\"cmd\"",
    "\"step\"",
    "\"frames\"",
    "\"seconds\"",
    "\"timeScale\"",
    "\"prefs\"",
    "\"int\"",
    "\"load\"",
    "\"set\"",
    "\"call\"",
    "\"static\"",
    "\"count\"",
    "\"size\"",
    "\"\\u0000\"",
    "\n",
};

// Changes one value inside an input that parses (or inside one of its lines that does): a number,
// string or container put in place of it, a key or entry removed, an entry repeated. Such inputs
// get past the parser into the readers behind it.
bool structural(std::string& s, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
    std::vector<std::string> lines;
    Json j = Json::parse(s, nullptr, false, true);
    size_t line = std::string::npos;
    std::string head;  // a first line that is not JSON, such as a reader's name
    if (j.is_discarded() && s.find('\n') != std::string::npos) {
        j = Json::parse(s.substr(s.find('\n') + 1), nullptr, false, true);
        if (!j.is_discarded()) head = s.substr(0, s.find('\n') + 1);
    }
    if (j.is_discarded()) {
        std::stringstream in(s);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        if (lines.empty()) return false;
        line = pick(lines.size());
        j = Json::parse(lines[line], nullptr, false);
        if (j.is_discarded()) return false;
    }
    std::vector<Json*> nodes;
    auto walk = [&](auto& self, Json& n) -> void {
        nodes.push_back(&n);
        if (n.is_structured())
            for (Json& c : n) self(self, c);
    };
    walk(walk, j);
    Json& n = *nodes[pick(nodes.size())];
    static const Json values =
        Json::parse(R"([null, true, false, 0, -1, 1, 2147483647, 2147483648, -2147483649,
        4294967296, 18446744073709551615, 1e308, -1e308, 1e-320, 0.5, -0.0, 3.4e38, 3.5e38, "", "..", "../x",
        "/etc/passwd", "@", "@Nowhere", "material:../x", "template:../x", "texture:/x", [], {}, [0, 0, 0],
        [1e308, 1e308, 1e308], {"gen": "solid", "size": 4096}])");
    switch (rng() % 5) {
        case 0:
        case 1:
            n = values[pick(values.size())];
            break;
        case 2: {  // nest it
            const int depth = 1 + static_cast<int>(rng() % 80);
            for (int i = 0; i < depth; ++i) n = Json::array({n});
            break;
        }
        case 3:
            if (n.is_object() && !n.empty()) {
                auto it = n.begin();
                std::advance(it, static_cast<long>(pick(n.size())));
                n.erase(it);
            } else if (n.is_array() && !n.empty()) {
                n.erase(n.begin() + static_cast<long>(pick(n.size())));
            }
            break;
        default:
            if (n.is_array() && !n.empty()) {
                const Json copy = n[pick(n.size())];
                const int times = 1 + static_cast<int>(rng() % 100);
                for (int i = 0; i < times; ++i) n.push_back(copy);
            } else {
                n = *nodes[pick(nodes.size())];
            }
            break;
    }
    if (line == std::string::npos) {
        s = head + j.dump();
    } else {
        lines[line] = j.dump();
        s.clear();
        for (const std::string& l : lines) s += l + "\n";
    }
    return true;
}

std::string mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
    // Half the inputs change one value of a well-formed input, the rest change bytes.
    if (rng() % 2 && structural(s, rng)) return s;
    const int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 7) {
            case 0:  // flip a bit
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // insert a random byte
                s.insert(s.begin() + static_cast<long>(pick(s.size() + 1)), static_cast<char>(rng()));
                break;
            case 2: {  // remove a range
                if (s.empty()) break;
                const size_t at = pick(s.size());
                s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
                break;
            }
            case 3: {  // repeat a range
                if (s.empty()) break;
                const size_t at = pick(s.size()), len = 1 + pick(std::min<size_t>(32, s.size() - at));
                const std::string piece = s.substr(at, len);
                const int times = 1 + static_cast<int>(rng() % 64);
                std::string rep;
                for (int i = 0; i < times; ++i) rep += piece;
                s.insert(at, rep);
                break;
            }
            case 4:
            case 5: {  // insert or substitute a token
                const std::string t = kTokens[pick(std::size(kTokens))];
                const size_t at = pick(s.size() + 1);
                if (rng() % 2 && at < s.size()) s.erase(at, 1 + pick(std::min<size_t>(8, s.size() - at)));
                s.insert(at, t);
                break;
            }
            default: {  // splice with another input
                const std::string& other = corpus[pick(corpus.size())];
                if (other.empty()) break;
                const size_t from = pick(other.size());
                s = s.substr(0, pick(s.size() + 1)) + other.substr(from, 1 + pick(other.size() - from));
                break;
            }
        }
    }
    if (s.size() > 1 << 20) s.resize(1 << 20);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60, timeout = 20;
    std::string artifactPrefix = "./";
    long runs = -1;
    unsigned long long seed = 1;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0) {
            seconds = std::stod(a.substr(16));
        } else if (a.rfind("-runs=", 0) == 0) {
            runs = std::stol(a.substr(6));
        } else if (a.rfind("-timeout=", 0) == 0) {
            timeout = std::stod(a.substr(9));
        } else if (a.rfind("-artifact_prefix=", 0) == 0) {
            artifactPrefix = a.substr(17);
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = std::stoull(a.substr(6));
        } else if (a[0] == '-') {
            // libFuzzer options this loop has no use for (-timeout, -rss_limit_mb...)
        } else if (std::filesystem::is_directory(a)) {
            for (const auto& e : std::filesystem::directory_iterator(a)) {
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                corpus.push_back(ss.str());
            }
        } else {  // a single input to run, as libFuzzer does with a file argument
            std::ifstream in(a, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string s = ss.str();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
            std::printf("ran %s\n", a.c_str());
            return 0;
        }
    }
    if (corpus.empty()) corpus.push_back("{}");
    std::mt19937_64 rng(seed);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double slowest = 0;
    long execs = 0;
    // A watchdog ends the run on an input that takes longer than `timeout`, and keeps that input.
    std::mutex mutex;
    std::string current;
    std::atomic<long long> startedNs{0};
    std::thread([&] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long t = startedNs.load();
            if (!t || std::chrono::steady_clock::now().time_since_epoch().count() - t < timeout * 1e9)
                continue;
            std::lock_guard lock(mutex);
            const std::string path = artifactPrefix + "timeout-input";
            std::ofstream(path, std::ios::binary) << current;
            std::fprintf(stderr, "mutation loop: an input ran over %.0f s; it is in %s\n", timeout,
                         path.c_str());
            std::_Exit(70);
        }
    }).detach();
    auto run = [&](const std::string& s) {
        {
            std::lock_guard lock(mutex);
            current = s;
        }
        const auto t0 = Clock::now();
        startedNs = t0.time_since_epoch().count();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        startedNs = 0;
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
        ++execs;
    };
    for (const std::string& s : corpus) run(s);
    while ((runs < 0 || execs < runs) &&
           std::chrono::duration<double>(Clock::now() - start).count() < seconds)
        run(mutate(corpus[static_cast<size_t>(rng() % corpus.size())], corpus, rng));
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "mutation loop: %ld inputs in %.0f s (%.0f/s) from %zu seeds, seed %llu, slowest input %.3f s\n",
        execs, total, static_cast<double>(execs) / std::max(total, 1e-9), corpus.size(), seed, slowest);
    return 0;
}
