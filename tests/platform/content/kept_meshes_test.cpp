// The animals' meshes kept on disk between runs: a later start reads the very meshes the first one
// made, a damaged file is ignored with a warning and made again, and other parameters make their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_library.h"
#include "platform/core/paths.h"
#include "support/log_capture.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty cache folder, named after the process id so that test processes
// running side by side do not share one. The folder and the in-memory cache are separate state:
// start() empties only the memory, which is how a test plays a second run.
class KeptMeshes : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_kept_meshes_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, before the cache is
        // pointed here; leftovers would upset the file counts.
        fs::remove_all(dir_);
        setContentCacheDir(dir_.string());
        clearContentCache();
    }
    void TearDown() override {
        setContentCacheDir("");
        clearContentCache();
        fs::remove_all(dir_);
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir_))
            for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }
    // A fresh process's view: nothing made yet in memory.
    std::shared_ptr<const AnimalModel> start(const std::string& species) {
        // The folder is left alone, so a repeated call has only the kept file to draw on. Models
        // returned earlier stay alive through their shared_ptr and can still be compared.
        clearContentCache();
        return cachedAnimal(species, 1);
    }

    fs::path dir_;
};

// Tells a file replaced by a new one from a file left alone, which its contents could not show,
// since both would hold the same bytes. A failed stat gives 0, as the struct starts zeroed.
ino_t inode(const fs::path& p) {
    struct stat s {};
    ::stat(p.c_str(), &s);
    return s.st_ino;
}

// Pairs the full mesh and each level of detail, then compares them exactly, with no tolerance. The
// size check must come first, because b.lods is indexed by a's count.
void expectSameMeshes(const AnimalModel& a, const AnimalModel& b) {
    ASSERT_EQ(a.lods.size(), b.lods.size());
    std::vector<std::pair<const Mesh*, const Mesh*>> levels = {{a.mesh.get(), b.mesh.get()}};
    for (size_t i = 0; i < a.lods.size(); ++i) levels.emplace_back(a.lods[i].get(), b.lods[i].get());
    for (const auto& [x, y] : levels) {
        // Two different objects are required: if the same mesh were handed out twice, every
        // comparison below would pass without anything having been read.
        EXPECT_NE(x, y);
        EXPECT_EQ(x->data.positions, y->data.positions);
        EXPECT_EQ(x->data.normals, y->data.normals);
        EXPECT_EQ(x->data.uvs, y->data.uvs);
        EXPECT_EQ(x->data.colours, y->data.colours);
        EXPECT_EQ(x->data.boneIndices, y->data.boneIndices);
        EXPECT_EQ(x->data.boneWeights, y->data.boneWeights);
        EXPECT_EQ(x->data.indices, y->data.indices);
        EXPECT_EQ(x->bounds.min, y->bounds.min);
        EXPECT_EQ(x->bounds.max, y->bounds.max);
    }
    EXPECT_EQ(a.length, b.length);
}

TEST_F(KeptMeshes, ALaterStartReadsTheMeshesTheFirstMade) {
    const auto made = start("fox");
    ASSERT_EQ(files().size(), 1u);
    const fs::path kept = files()[0];
    const ino_t written = inode(kept);
    // Opened after the first start, so that only the second one has to be silent.
    test::LogCapture log;
    const auto read = start("fox");
    expectSameMeshes(*made, *read);
    EXPECT_EQ(inode(kept), written) << "the meshes were made and written again instead of read";
    EXPECT_TRUE(log.entries.empty()) << log.text();
}

TEST_F(KeptMeshes, ADamagedFileIsIgnoredWithAWarningAndMadeAgain) {
    const auto made = start("fox");
    ASSERT_EQ(files().size(), 1u);
    const fs::path kept = files()[0];
    const auto size = fs::file_size(kept);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Damage> damages = {
        {"one byte changed",
         [&] {
             // Opening for both in and out keeps the old contents; out alone would empty the file,
             // and this case would no longer be a single changed byte.
             std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(size / 2));
             f.put('\x5a');
         }},
        {"cut short", [&] { fs::resize_file(kept, size - 100); }},
        {"empty", [&] { fs::resize_file(kept, 0); }},
        {"another file's bytes", [&] { std::ofstream(kept, std::ios::binary) << "not meshes at all"; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each damage lands on the file the previous round made again, so cutting 100 bytes off
        // relies on the size check that ends the loop.
        d.apply();
        test::LogCapture log;
        const auto again = start("fox");
        expectSameMeshes(*made, *again);
        EXPECT_TRUE(log.contains(kept.string())) << log.text();
        EXPECT_EQ(fs::file_size(kept), size) << "the file was not made good again";
    }
}

TEST_F(KeptMeshes, OtherParametersKeepTheirOwnMeshes) {
    start("fox");
    start("wolf");
    EXPECT_EQ(files().size(), 2u);
    // The fox's file no longer matches once its parameters change: another key, another file.
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "animals");
    fs::copy_file(contentPath("animals/fox.json"), content / "animals/fox.json");
    Json fox = readJsonFile((content / "animals/fox.json").string());
    fox["bodyLength"] = fox["bodyLength"].get<double>() * 1.1;
    // The temporary stream closes at the end of this statement, so the changed file is complete
    // before start() reads it.
    std::ofstream(content / "animals/fox.json") << fox.dump();
    const std::string saved = contentRoot();
    setContentRoot(content.string());
    const auto longer = start("fox");
    // The content root outlives the test, so it is put back before anything else reads content.
    setContentRoot(saved);
    size_t meshes = 0;
    // The content folder made above also lies in dir_, so entries are counted by extension: fox,
    // wolf and the longer fox make 3, while files() would return 4.
    for (const fs::path& p : files()) meshes += p.extension() == ".meshes";
    EXPECT_EQ(meshes, 3u);
}

}  // namespace
}  // namespace ws
