// Generated content kept on disk between runs: a later start reads the very animal meshes, sites,
// grounds, textures and sounds the first one made, a damaged file is ignored with a warning and made again,
// and other parameters keep their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"
#include "platform/core/paths.h"
#include "platform/render/texture.h"
#include "support/log_capture.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Appends the element count and then the raw bytes. The count keeps neighbouring lists apart:
// without it, moving an element from the end of one to the start of the next could give the same
// text. T must hold plain values only, as a pointer inside it would differ between two loads of
// equal content.
template <class T>
void add(std::string& out, const std::vector<T>& v) {
    out += std::to_string(v.size()) + ":";
    out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

void add(std::string& out, const MeshData& d) {
    add(out, d.positions);
    add(out, d.normals);
    add(out, d.uvs);
    add(out, d.colours);
    add(out, d.boneIndices);
    add(out, d.boneWeights);
    add(out, d.indices);
}

// Everything a start made of one thing, as bytes to compare.
std::string fingerprint(const AnimalModel& a) {
    std::string out;
    // The full mesh and then each coarser level, so a level that is lost or reordered on disk
    // changes the result.
    std::vector<const Mesh*> levels = {a.mesh.get()};
    for (const auto& l : a.lods) levels.push_back(l.get());
    for (const Mesh* m : levels) add(out, m->data);
    return out + std::to_string(a.length);
}

void addPieces(std::string& out, const std::vector<GroundMesh>& meshes) {
    for (const GroundMesh& m : meshes) {
        // Group and name go in with the geometry, because two pieces that swapped names would
        // otherwise look equal.
        out += std::to_string(int(m.group)) + m.name;
        add(out, m.mesh->data);
    }
}

std::string fingerprint(const Ground& g) {
    std::string out = std::to_string(g.size) + std::to_string(g.samples) + std::to_string(g.walkRadius) +
                      std::to_string(g.waterLevel);
    add(out, g.heights);
    add(out, g.water);
    addPieces(out, g.meshes);
    add(out, g.colliders);
    // The five lists share one element type, which lets a single loop over their addresses add
    // them in a fixed order.
    for (const auto* list : {&g.trees, &g.brush, &g.grass, &g.stones, &g.buildings}) add(out, *list);
    add(out, g.hides);
    add(out, g.spawnPoints);
    return out;
}

std::string fingerprint(const Site& s) {
    std::string out;
    add(out, s.startPoints);
    add(out, s.spawnPoints);
    addPieces(out, s.meshes);
    add(out, s.colliders);
    return out;
}

// One kind of kept content: `make` is what a fresh process does to get it. A site is made on its
// ground, which a first start keeps too.
struct Kind {
    const char* name;
    const char* extension;
    std::function<std::string()> make;
    // How many files a first start leaves in an empty folder. It is 2 for a site, whose ground is
    // kept beside it.
    size_t files = 1;
};

std::string texture(const Json& desc) {
    // The context only gives a place for load errors; it is no part of the description.
    ReadContext ctx("test");
    const auto t = AssetLibrary::global().load<Texture>(desc, ctx);
    std::string out = std::to_string(int(t->kind)) + std::to_string(int(t->filter)) +
                      std::to_string(int(t->wrap)) + std::to_string(t->width) + "x" +
                      std::to_string(t->height);
    add(out, t->rgba);
    return out;
}

std::string sound(const Json& desc) {
    ReadContext ctx("test");
    const auto c = AssetLibrary::global().load<AudioClip>(desc, ctx);
    std::string out = c->name + std::to_string(c->sampleRate);
    add(out, c->samples);
    return out;
}

// Built on the first call and then shared, so each test walks the same list in the same order.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"an animal's meshes", ".meshes", [] { return fingerprint(*cachedAnimal("fox", 1)); }},
        {"a ground", ".ground", [] { return fingerprint(*cachedGround("ground/ground.json", 1)); }},
        {"a site", ".site", [] { return fingerprint(*cachedSite("camp")); }, 2},
        {"a texture", ".texture",
         [] {
             return texture({{"gen", "grass"}, {"size", 64}, {"seed", 3}});
         }},
        {"a sky", ".texture",
         [] {
             return texture({{"gen", "sky"}, {"size", 16}});
         }},
        {"a sound of the sounds file", ".sound",
         [] {
             return sound({{"gen", "sound"}, {"name", "bolt"}});
         }},
        {"a rifle's shot", ".sound",
         [] {
             return sound({{"gen", "gunshot"}, {"rifle", 2}});
         }},
    };
    return k;
}

class KeptContent : public test::ContentScene {
  protected:
    // The base class goes first, since the loaders that make the content are installed there. The
    // folder name carries the process id, so test processes running side by side do not delete
    // each other's files. What earlier tests left in memory is dropped last, or the first start
    // would make nothing and keep nothing.
    void SetUp() override {
        ContentScene::SetUp();
        dir_ = fs::temp_directory_path() / ("ws_kept_content_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        setContentCacheDir(dir_.string());
        forget();
    }
    void TearDown() override {
        // The cache setting outlives the test, so it is changed before the folder is removed and
        // the base class takes the scene down.
        setContentCacheDir("");
        forget();
        fs::remove_all(dir_);
        ContentScene::TearDown();
    }
    // A fresh process's view: nothing made yet in memory.
    static void forget() {
        // Generated models and loaded assets sit in two separate caches. If either were left
        // filled, a second start could be answered from memory and the file on disk would go
        // untested.
        clearContentCache();
        AssetLibrary::global().clearCache();
    }
    std::string start(const Kind& k) {
        forget();
        return k.make();
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        // The folder is missing after a test removes it and until something is kept, and iterating
        // a missing folder would throw.
        if (fs::exists(dir_))
            for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }
    // The file a first start of `k` kept for it.
    fs::path keptFor(const Kind& k) const {
        const std::vector<fs::path> all = files();
        // Checked against the kind's own count, so a stray file is noticed even when the wanted
        // one is there.
        EXPECT_EQ(all.size(), k.files);
        for (const fs::path& f : all)
            if (f.extension() == k.extension) return f;
        ADD_FAILURE() << "no " << k.extension << " file";
        return {};
    }

    fs::path dir_;
};

// Tells whether the same file still stands at a path. A file that was replaced by an equal one has
// the same bytes and size but normally another inode number.
ino_t inode(const fs::path& p) {
    struct stat s {};
    ::stat(p.c_str(), &s);
    return s.st_ino;
}

TEST_F(KeptContent, ALaterStartReadsWhatTheFirstMade) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // Each kind begins with an empty folder, otherwise the count in keptFor would include the
        // files of the kinds before it.
        fs::remove_all(dir_);
        const std::string made = start(k);
        const fs::path kept = keptFor(k);
        const ino_t written = inode(kept);
        // Capturing starts after the first start, so only messages from the reading start count,
        // and there must be none.
        test::LogCapture log;
        EXPECT_EQ(start(k), made);
        EXPECT_EQ(inode(kept), written) << "it was made and written again instead of read";
        EXPECT_TRUE(log.entries.empty()) << log.text();
    }
}

TEST_F(KeptContent, ADamagedFileIsIgnoredWithAWarningAndMadeAgain) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        fs::remove_all(dir_);
        const std::string made = start(k);
        const fs::path kept = keptFor(k);
        // Taken while the file is whole; the damages work out their offsets from it and the
        // repaired file must match it again.
        const auto size = fs::file_size(kept);
        struct Damage {
            const char* what;
            std::function<void()> apply;
        };
        const std::vector<Damage> damages = {
            {"one byte changed",
             [&] {
                 std::fstream f(kept, std::ios::in | std::ios::out | std::ios::binary);
                 // Reads the fifth byte from the end and writes a changed one in its place. The
                 // second seek is needed because reading moved the position on, and a stream must
                 // be repositioned between a read and a write. XOR with a non-zero value is sure
                 // to change the byte.
                 f.seekg(std::streamoff(size - 5));
                 const char c = char(f.get());
                 f.seekp(std::streamoff(size - 5));
                 f.put(char(c ^ 0x5a));
             }},
            {"cut short", [&] { fs::resize_file(kept, size - 3); }},
            {"empty", [&] { fs::resize_file(kept, 0); }},
            {"another file's bytes", [&] { std::ofstream(kept, std::ios::binary) << "not what was kept"; }},
        };
        // The damages hit the same path one after another, so each relies on the start before it
        // having written a whole file again.
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.what);
            d.apply();
            test::LogCapture log;
            EXPECT_EQ(start(k), made);
            // The warning has to name the damaged file, so that someone reading the log can find
            // it.
            EXPECT_TRUE(log.contains(kept.string())) << log.text();
            EXPECT_EQ(fs::file_size(kept), size) << "the file was not made good again";
        }
    }
}

TEST_F(KeptContent, OtherParametersKeepTheirOwn) {
    // All kinds share one folder here. The site alone would leave two files, but its ground is the
    // one the ground kind keeps, so the total is still one file for each kind.
    for (const Kind& k : kinds()) start(k);
    EXPECT_EQ(files().size(), kinds().size());
    // Differs from the grass in the list by its seed alone, which must be enough for a file of its
    // own.
    texture({{"gen", "grass"}, {"size", 64}, {"seed", 4}});
    EXPECT_EQ(files().size(), kinds().size() + 1);
    // The fox's file no longer matches once its parameters change: another key, another file.
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "animals");
    // Read before the content root is switched, so this is the real fox and not the copy about to
    // be written.
    Json fox = readJsonFile(contentPath("animals/fox.json"));
    fox["bodyLength"] = fox["bodyLength"].get<double>() * 1.1;
    std::ofstream(content / "animals/fox.json") << fox.dump();
    // The content root is shared by the whole process, so it is saved here and put back once the
    // fox is made.
    const std::string saved = contentRoot();
    setContentRoot(content.string());
    // Without this the fox made earlier could come from memory, and the changed parameters would
    // never be read.
    forget();
    cachedAnimal("fox", 1);
    setContentRoot(saved);
    // Listing the folder does not go into subfolders, so "content" counts as one entry. The third
    // addition is the grass with seed 4 from above.
    EXPECT_EQ(files().size(), kinds().size() + 3);  // the folder "content" and the longer fox
}

}  // namespace
}  // namespace ws
