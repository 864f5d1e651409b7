#include "platform/scene/asset_prefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/codec.h"

namespace ws::test {
namespace {

// An asset kind whose loader takes a while and counts how often it runs; "broken" fails.
std::atomic<int> made{0};
void registerSlowKind() {
    static const bool done = [] {
        AssetLibrary::global().addLoader("slowprefetch", [](const Json& spec, ReadContext& ctx) {
            if (spec == "broken") ctx.fail("an asset that can be made");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++made;
            return std::make_shared<std::string>(spec.get<std::string>());
        });
        return true;
    }();
    (void)done;
}

TEST(AssetPrefetch, MakesEveryNamedAssetOnceAndLeavesErrorsToTheBuild) {
    registerSlowKind();
    const Json file = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "X", "clip": "slowprefetch:a", "list": ["slowprefetch:b", "slowprefetch:a"]}]},
        {"name": "B", "components": [{"type": "Y", "ref": "@A", "other": "slowprefetch:c", "bad": "slowprefetch:broken"}]},
        {"name": "C", "children": [{"name": "D", "components": [{"type": "Z", "it": "slowprefetch:d", "time": "12:30"}]}]}]})");
    std::vector<float> progress;
    prefetchAssets(file, "scene.json", 4, [&](float f) { progress.push_back(f); });
    EXPECT_EQ(made.load(), 4) << "a, b, c and d, each once";
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);

    // The build finds them made, and hears of the broken one where its own file names it.
    ReadContext ctx("scene.json", "/objects/1/components/0/bad");
    auto a = AssetLibrary::global().load("slowprefetch", Json("slowprefetch:a"), ctx);
    EXPECT_EQ(*static_cast<std::string*>(a.get()), "a");
    EXPECT_EQ(made.load(), 4);
    try {
        AssetLibrary::global().load("slowprefetch", Json("slowprefetch:broken"), ctx);
        ADD_FAILURE() << "a broken asset loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), "/objects/1/components/0/bad");
    }

    // Several threads asking for one asset at once share one making of it.
    std::vector<std::thread> askers;
    std::vector<std::shared_ptr<void>> got(6);
    for (size_t i = 0; i < got.size(); ++i)
        askers.emplace_back([&, i] {
            ReadContext c("scene.json", "");
            got[i] = AssetLibrary::global().load("slowprefetch", Json("shared"), c);
        });
    for (auto& t : askers) t.join();
    EXPECT_EQ(made.load(), 5);
    for (auto& g : got) EXPECT_EQ(g, got[0]);
}

}  // namespace
}  // namespace ws::test
