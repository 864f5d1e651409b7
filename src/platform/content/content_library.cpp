/*
 * Turns content files and inline descriptions into grounds, animals, rifles, sites, textures and
 * sounds, and makes as few of them as it can. A cachedX call looks in a map in memory first; on a
 * miss it reads the content file, and grounds, sites and animal meshes are then looked for on disk
 * through Kept before a generator runs and its result is written back. Textures and sounds use the
 * disk alone. The maps and the folder name are shared between threads under one mutex. The folder
 * must be set before the first request that should use it, because each Kept reads it when built.
 * registerContentGenerators connects all this to the asset loaders.
 */
#include "platform/content/content_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>

#include "generator_hash.h"
#include "platform/content/textures.h"
#include "platform/core/file_cache.h"
#include "platform/core/log.h"
#include "platform/render/render_assets.h"

namespace ws {

namespace {

// Guards the maps and the cache folder's name. The mutex is not recursive, so nothing that calls a
// cached function or builds a Kept may run while it is held.
std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
// Models are keyed by file or species together with the seed, so one file with two seeds makes two
// entries. The pointers are to const because all callers share the same object.
struct Caches {
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const Ground>> grounds;
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const AnimalModel>> animals;
    std::map<int, std::shared_ptr<const RifleModel>> rifles;
    std::shared_ptr<const CartridgeModel> cartridge;
    std::map<std::string, std::shared_ptr<const Site>> sites;
};
// Callers may take a reference to one of the maps without the lock, since the maps themselves stay
// put for the whole run; looking into them or changing them needs cacheMutex.
Caches& caches() {
    static Caches c;
    return c;
}

// Looks `key` up, and on a miss runs `make` and stores what it returns. If `make` throws, nothing
// is stored and the next call tries again. Because the lock is not held during `make`, one cached
// thing may ask for another, as a site does for its ground.
template <class Map, class Key, class Make>
auto cached(Map& map, const Key& key, Make make) {
    {
        std::lock_guard lock(cacheMutex());
        if (auto it = map.find(key); it != map.end()) return it->second;
    }
    // Generate outside the lock: two threads may race to make the same model, and the first one
    // stored wins; generation is pure, so both are the same.
    auto made = make();
    std::lock_guard lock(cacheMutex());
    // emplace leaves an entry that is already there alone, so the thread that comes second drops
    // its own copy and returns the first one's.
    return map.emplace(key, std::move(made)).first->second;
}

// Runs `make` on the content file `file`. A generator that cannot meet its parameters (too many
// spawn points for the room, say) is a fault of that file, reported as one.
template <class Make>
auto guarded(const std::string& file, Make make) {
    try {
        return make(ContentFile(file));
    } catch (const ContentError&) {
        // Already names its file and place, which may be another file than this one, such as the
        // ground a site stands on; wrapping it would lose that.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(file, "", std::string("parameters the generator can meet (") + e.what() + ")");
    }
}

// Runs a generator on the parameters in `file`, refusing any key it did not read.
template <class Make>
auto fromFile(const std::string& file, Make make) {
    return guarded(file, [&](const ContentFile& f) { return f.read(make); });
}

// [SECTION] generated content kept between runs

std::string& contentCacheDir() {
    // Does no locking of its own: callers hold cacheMutex while they read or change it.
    static std::string dir;
    return dir;
}

// Raised whenever what is kept changes form; the generators' own code is in WS_GENERATOR_HASH
// (a hash of their sources, made by the build).
constexpr uint32_t kKeptFormat = 2;

// Where one generated thing is kept: a file of `kind` under a hash of everything it is made from
// (`inputs`: its parameters and whatever files they draw on) and of the code that makes it.
class Kept {
  public:
    // The key covers every input, so a changed parameter, seed or generator leads to another file
    // and an old one is simply not found. Whatever a generator draws on must therefore be in
    // `inputs`, or a stale result would be read back. When the cache is off, the hashing is
    // skipped.
    Kept(const char* kind, const Json& inputs) : disk_(folder(), kind) {
        if (!disk_.enabled()) return;
        Hash64 h;
        h.value(kKeptFormat);
        h.value(uint64_t(WS_GENERATOR_HASH));
        h.text(__VERSION__);  // another compiler may round the generators' arithmetic otherwise
        h.text(kind);
        h.text(inputs.dump());
        key_ = h.h;
    }
    std::optional<KeptBytes> read() const { return disk_.read(key_); }
    void write(const std::vector<char>& bytes) const { disk_.write(key_, bytes); }
    // For a file whose bytes passed their check but do not make what they should.
    void refuse(const char* what) const {
        logWarning("content", "%s does not hold %s; making it again", disk_.path(key_).c_str(), what);
    }

  private:
    // Returns a copy made under the lock, so setContentCacheDir may change the name while a Kept
    // is being built.
    static std::string folder() {
        std::lock_guard lock(cacheMutex());
        return contentCacheDir();
    }
    FileCache disk_;
    uint64_t key_ = 0;
};

// Appends the bytes as they lie in memory, in the machine's own byte order. The reader must take
// the same type at the same place, which is why callers cast to types of fixed size such as
// int32_t.
template <class T>
void putValue(std::vector<char>& out, const T& v) {
    const auto* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads one value and moves `at` past it, or returns false and leaves `at` alone. `at` never
// exceeds in.size(), so the subtraction cannot wrap. memcpy is needed because a value may start at
// any offset, for instance after a name of five characters.
template <class T>
bool takeValue(std::span<const char> in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// Writes a 64-bit count and then the elements: three uint32_t take 8 + 12 = 20 bytes, and an empty
// vector just the 8 of its count.
template <class T>
void put(std::vector<char>& out, const std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>, "kept as its bytes");
    const uint64_t n = v.size();
    const auto* p = reinterpret_cast<const char*>(&n);
    out.insert(out.end(), p, p + sizeof n);
    p = reinterpret_cast<const char*>(v.data());
    out.insert(out.end(), p, p + n * sizeof(T));
}

// Reads what put() wrote. After a failure `at` may already be past the count, so the caller must
// give up the whole read and not try something else from there.
template <class T>
bool take(std::span<const char> in, size_t& at, std::vector<T>& v) {
    uint64_t n = 0;
    if (in.size() - at < sizeof n) return false;
    std::memcpy(&n, in.data() + at, sizeof n);
    at += sizeof n;
    // Dividing what is left avoids the overflow that n * sizeof(T) could have with a damaged
    // count. With 20 bytes left and 4-byte elements, n may be at most 5. It also comes before
    // resize, so a false count cannot ask for a huge allocation.
    if (n > (in.size() - at) / sizeof(T)) return false;
    v.resize(n);
    std::memcpy(v.data(), in.data() + at, n * sizeof(T));
    at += n * sizeof(T);
    return true;
}

// What is kept of a mesh, a texture and a ground is every field of theirs, named one by one: a
// field added to one of them stops the build here until its bytes are kept too.
void putMesh(std::vector<char>& out, const MeshData& d) {
    // The streams are bound by position, so the names here must follow the order of MeshData's
    // fields. The order of the put calls is the kept form, which takeMesh reads back in the same
    // order.
    const auto& [positions, normals, uvs, colours, boneIndices, boneWeights, indices] = d;
    put(out, positions);
    put(out, normals);
    put(out, uvs);
    put(out, colours);
    put(out, boneIndices);
    put(out, boneWeights);
    put(out, indices);
}

// One mesh from `in`; false unless its streams are whole and its triangles index its vertices.
bool takeMesh(std::span<const char> in, size_t& at, MeshData& d) {
    const bool read = take(in, at, d.positions) && take(in, at, d.normals) && take(in, at, d.uvs) &&
                      take(in, at, d.colours) && take(in, at, d.boneIndices) && take(in, at, d.boneWeights) &&
                      take(in, at, d.indices);
    const size_t n = d.positions.size();
    // A stream other than the positions is either left out or has one entry per vertex; a length
    // in between would pair entries with the wrong vertices.
    auto fits = [n](size_t size) { return size == 0 || size == n; };
    return read && fits(d.normals.size()) && fits(d.uvs.size()) && fits(d.colours.size()) &&
           fits(d.boneIndices.size()) && d.boneWeights.size() == d.boneIndices.size() &&
           d.indices.size() % 3 == 0 &&
           std::all_of(d.indices.begin(), d.indices.end(), [n](uint32_t i) { return i < n; });
}

// Writes the full mesh first and then the coarser ones, without a count, since meshesFrom expects
// exactly kAnimalLevels of them.
std::vector<char> meshesBytes(const AnimalModel& a) {
    std::vector<char> out;
    std::vector<const Mesh*> levels = {a.mesh.get()};
    for (const auto& l : a.lods) levels.push_back(l.get());
    for (const Mesh* m : levels) putMesh(out, m->data);
    return out;
}

// The meshes in `in`, or none when they do not make kAnimalLevels whole meshes.
std::vector<MeshData> meshesFrom(std::span<const char> in) {
    std::vector<MeshData> levels(kAnimalLevels);
    size_t at = 0;
    for (MeshData& d : levels)
        if (!takeMesh(in, at, d) || d.normals.size() != d.positions.size()) return {};
    // Bytes left over mean the file was not written in this form, even though every mesh read
    // well.
    if (at != in.size()) return {};
    return levels;
}

// A ground's or a site's pieces, each with its coarser levels.
void putPieces(std::vector<char>& out, const std::vector<GroundMesh>& pieces) {
    putValue(out, uint64_t(pieces.size()));
    for (const GroundMesh& m : pieces) {
        const auto& [group, name, mesh, lods, lodDistances] = m;
        putValue(out, int32_t(group));
        // Goes through a vector of char so that the name gets a count in front, like any other
        // list.
        put(out, std::vector<char>(name.begin(), name.end()));
        putMesh(out, mesh->data);
        putValue(out, uint64_t(lods.size()));
        for (const auto& l : lods) putMesh(out, l->data);
        put(out, lodDistances);
    }
}

// Reads the pieces one after another and stops at the first that fails. `pieces` may then hold
// some already read, so the caller must discard it when this returns false.
bool takePieces(std::span<const char> in, size_t& at, std::vector<GroundMesh>& pieces) {
    uint64_t count = 0;
    // A piece takes far more than one byte, so a count above the number of bytes is surely wrong.
    bool ok = takeValue(in, at, count) && count <= in.size();
    for (uint64_t i = 0; ok && i < count; ++i) {
        int32_t group = 0;
        std::vector<char> name;
        MeshData d;
        uint64_t levels = 0;
        // The group is checked before it is cast to GroundGroup below, and a level count above 8
        // is refused before any level is read.
        ok = takeValue(in, at, group) && group >= 0 && group < kGroundGroupCount && take(in, at, name) &&
             takeMesh(in, at, d) && takeValue(in, at, levels) && levels <= 8;
        if (!ok) break;
        GroundMesh& piece =
            pieces.emplace_back(GroundGroup(group), std::string(name.begin(), name.end()), std::move(d));
        for (uint64_t l = 0; ok && l < levels; ++l) {
            MeshData coarse;
            // Unlike the piece's own mesh, a coarser level without a normal for each vertex is
            // refused.
            ok = takeMesh(in, at, coarse) && coarse.normals.size() == coarse.positions.size();
            if (ok) piece.lods.push_back(std::make_shared<Mesh>(std::move(coarse), true));
        }
        // Each coarser level has one distance, so lists of unequal length are refused.
        ok = ok && take(in, at, piece.lodDistances) && piece.lodDistances.size() == piece.lods.size();
    }
    return ok;
}

std::vector<char> groundBytes(const Ground& g) {
    // Binds each field in the order Ground declares it. The kept order is that of the put calls
    // below, where the heights come after the water level, and groundFrom must match those.
    const auto& [size, samples, heights, walkRadius, waterLevel, water, meshes, colliders, trees, brush,
                 grass, stones, buildings, hides, spawnPoints] = g;
    std::vector<char> out;
    putValue(out, size);
    putValue(out, int32_t(samples));
    putValue(out, walkRadius);
    putValue(out, waterLevel);
    put(out, heights);
    putMesh(out, water);
    putPieces(out, meshes);
    put(out, colliders);
    // The five lists go through the same put call, so a different order in groundFrom would not be
    // noticed there: trees would come back as brush.
    for (const auto* list : {&trees, &brush, &grass, &stones, &buildings}) put(out, *list);
    put(out, hides);
    put(out, spawnPoints);
    return out;
}

// Rebuilds a ground, or gives nothing when a part is short, inconsistent or followed by extra
// bytes. Once `ok` is false the later reads are skipped, so nothing is read from a wrong offset.
std::optional<Ground> groundFrom(std::span<const char> in) {
    Ground g;
    size_t at = 0;
    int32_t samples = 0;
    // The heights form a square grid: 3 samples a side need 9 heights. The product is taken in
    // size_t, because a large damaged count would overflow an int.
    bool ok = takeValue(in, at, g.size) && takeValue(in, at, samples) && takeValue(in, at, g.walkRadius) &&
              takeValue(in, at, g.waterLevel) && take(in, at, g.heights) && takeMesh(in, at, g.water) &&
              samples > 1 && g.heights.size() == size_t(samples) * size_t(samples) &&
              takePieces(in, at, g.meshes);
    g.samples = samples;
    ok = ok && take(in, at, g.colliders);
    for (auto* list : {&g.trees, &g.brush, &g.grass, &g.stones, &g.buildings}) ok = ok && take(in, at, *list);
    ok = ok && take(in, at, g.hides) && take(in, at, g.spawnPoints) && at == in.size();
    if (!ok) return std::nullopt;
    return g;
}

std::vector<char> siteBytes(const Site& s) {
    const auto& [startPoints, spawnPoints, meshes, colliders] = s;
    std::vector<char> out;
    put(out, startPoints);
    put(out, spawnPoints);
    putPieces(out, meshes);
    put(out, colliders);
    return out;
}

std::optional<Site> siteFrom(std::span<const char> in) {
    Site s;
    size_t at = 0;
    // A site without a start point is refused, though its spawn points may be empty.
    const bool ok = take(in, at, s.startPoints) && !s.startPoints.empty() && take(in, at, s.spawnPoints) &&
                    takePieces(in, at, s.meshes) && take(in, at, s.colliders) && at == in.size();
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace

std::shared_ptr<const Ground> cachedGround(const std::string& file, uint64_t seed) {
    return cached(caches().grounds, std::make_pair(file, seed), [&] {
        return guarded(file, [&](const ContentFile& f) {
            // The key holds the file's parsed content, not its name, so an edited ground file is
            // generated anew.
            const Kept disk("ground", {{"ground", f.json}, {"seed", seed}});
            std::optional<Ground> kept;
            if (const auto bytes = disk.read()) {
                kept = groundFrom(*bytes);
                if (!kept) disk.refuse("a ground");
            }
            const bool made = !kept;
            // The parameters are read even when a kept ground is used, because f.read refuses keys
            // that nothing has read and would otherwise reject a good file.
            auto g = f.read([&](const Params& p) {
                const GroundParams params = readGroundParams(p);
                return std::make_shared<const Ground>(made ? generateGround(params, seed) : std::move(*kept));
            });
            if (made) disk.write(groundBytes(*g));
            return g;
        });
    });
}

std::shared_ptr<const AnimalModel> cachedAnimal(const std::string& species, uint64_t seed) {
    return cached(caches().animals, std::make_pair(species, seed), [&] {
        const std::string file = "animals/" + species + ".json";
        return guarded(file, [&](const ContentFile& f) {
            // Only the meshes are kept on disk; the rest of the model is made by generateQuadruped
            // on each run, from the parameters and, if there are any, the kept meshes.
            const Kept disk("meshes", {{"species", f.json}, {"seed", seed}});
            std::vector<MeshData> kept;
            if (const auto bytes = disk.read()) {
                kept = meshesFrom(*bytes);
                if (kept.empty()) disk.refuse("an animal's meshes");
            }
            // Must be settled before `kept` is moved into the generator; asked afterwards, a
            // moved-from vector would look like a miss and the file would be written again.
            const bool made = kept.empty();
            auto a = f.read([&](const Params& p) {
                return std::make_shared<const AnimalModel>(generateQuadruped(p, seed, std::move(kept)));
            });
            if (made) disk.write(meshesBytes(*a));
            return a;
        });
    });
}

std::shared_ptr<const RifleModel> cachedRifle(int index) {
    return cached(caches().rifles, index, [&] {
        return fromFile("rifles/rifle" + std::to_string(index) + ".json", [&](const Params& p) {
            // The index picks the file and is also the seed, so two rifles with equal files can
            // still differ. Rifles are cached in memory only.
            return std::make_shared<const RifleModel>(generateRifle(p, static_cast<uint64_t>(index)));
        });
    });
}

std::shared_ptr<const CartridgeModel> cachedCartridge() {
    // Held while the cartridge is generated, unlike in cached(), so it is made once;
    // generateCartridge must not call back into these caches, or it would wait for itself.
    std::lock_guard lock(cacheMutex());
    if (!caches().cartridge) caches().cartridge = std::make_shared<const CartridgeModel>(generateCartridge());
    return caches().cartridge;
}

std::shared_ptr<const Site> cachedSite(const std::string& name) {
    return cached(caches().sites, name, [&] {
        return fromFile("sites/" + name + ".json", [&](const Params& p) {
            const SiteParams params = readSiteParams(p);
            // Made on the ground's file with seed 1: both files are its inputs.
            const Kept disk("site", {{"site", p.json()}, {"ground", ContentFile(params.ground).json}});
            // The parameters have been read by now, so a kept site can be returned at once and the
            // ground need not be generated at all.
            if (const auto bytes = disk.read()) {
                if (auto kept = siteFrom(*bytes)) return std::make_shared<const Site>(std::move(*kept));
                disk.refuse("a site");
            }
            auto site =
                std::make_shared<const Site>(generateSite(params, *cachedGround(params.ground, 1), 1));
            disk.write(siteBytes(*site));
            return site;
        });
    });
}

// The name becomes part of a path, so dots and slashes are refused: \"village_2\" passes,
// \"../village\" does not.
std::string siteName(const Params& p) {
    const std::string name = p.need<std::string>("site");
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast matters because isalnum is undefined for a negative char, which bytes outside
        // ASCII can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain)
        p.fail("site", "the name of a file in content/sites, letters, digits, - and _; got \"" + name + "\"");
    return name;
}

// Models that are still held elsewhere live on; later requests get new objects. The files on disk
// and the sounds file read by soundsFile() are not touched.
void clearContentCache() {
    std::lock_guard lock(cacheMutex());
    caches() = Caches{};
}

void setContentCacheDir(const std::string& dir) {
    std::lock_guard lock(cacheMutex());
    contentCacheDir() = dir;
}

namespace {

std::vector<char> textureBytes(const Texture& t) {
    // A fresh texture's revision is 0 and it has no GPU copy: neither is kept; its loader marks it
    // draw-only, and generators make RGBA at once.
    [[maybe_unused]] const auto& [kind, filter, wrap, format, width, height, rgba, fill, drawOnly, revision,
                                  gpu] = t;
    WS_ASSERT(!fill, "generators make their pixels at once; only drawn-only sprites wait");
    std::vector<char> out;
    // Must be in the order textureFrom takes them: all five have the same type, so a swap would
    // pass as long as the values were in range.
    for (const int32_t v : {int32_t(kind), int32_t(filter), int32_t(wrap), int32_t(width), int32_t(height)})
        putValue(out, v);
    put(out, rgba);
    return out;
}

std::optional<Texture> textureFrom(std::span<const char> in) {
    int32_t kind = 0, filter = 0, wrap = 0, w = 0, h = 0;
    Texture t;
    size_t at = 0;
    const bool read = takeValue(in, at, kind) && takeValue(in, at, filter) && takeValue(in, at, wrap) &&
                      takeValue(in, at, w) && takeValue(in, at, h) && take(in, at, t.rgba) && at == in.size();
    // A cube holds six faces: at 4 by 4 with 4 channels, rgba must have 4 × 4 × 4 × 6 = 384
    // entries, where a texture of another kind has 64.
    const size_t faces = kind == int32_t(Texture::Kind::Cube) ? 6 : 1;
    if (!read || kind < 0 || kind > int32_t(Texture::Kind::Cube) || filter < 0 ||
        filter > int32_t(Texture::Filter::Mipmapped) || wrap < 0 || wrap > int32_t(Texture::Wrap::Clamp) ||
        w <= 0 || h <= 0 || t.rgba.size() != size_t(w) * size_t(h) * 4 * faces)
        return std::nullopt;
    // The casts come only after the range checks, so no enum gets a value outside its list.
    t.kind = Texture::Kind(kind);
    t.filter = Texture::Filter(filter);
    t.wrap = Texture::Wrap(wrap);
    t.width = w;
    t.height = h;
    return t;
}

const ContentFile& soundsFile() {
    // Read on first use and kept for the whole run, so later edits to the file are not seen. If
    // reading throws, the next call tries again.
    static const ContentFile sounds("sounds/sounds.json");
    return sounds;
}

// What a sound description's samples follow from: the description and the file entries it draws on.
Json soundInputs(const Json& desc) {
    Json in = {{"desc", desc}};
    const std::string gen = desc.value("gen", std::string());
    if (gen == "sound" && desc.contains("name") && desc["name"].is_string())
        in["entry"] = soundsFile().json.value(desc["name"].get<std::string>(), Json());
    if (gen == "gunshot" && desc.contains("rifle") && desc["rifle"].is_number_integer()) {
        const int index = desc["rifle"].get<int>();
        if (index >= 0 && index < kRifleCount)
            in["rifle"] =
                ContentFile("rifles/rifle" + std::to_string(index) + ".json").json.value("sound", Json());
    }
    return in;
}

std::shared_ptr<Mesh> groundMesh(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const auto g = cachedGround(p.get("file", std::string("ground/ground.json")),
                                static_cast<uint64_t>(p.get("seed", 1)));
    const std::string name = p.need<std::string>("mesh");
    // Water is kept apart from the pieces and has no Mesh of its own. The cached ground is const
    // and shared, so the data is copied before normals are added, and each call makes a new Mesh.
    if (name == "water") {
        MeshData water = g->water;
        if (water.normals.size() != water.positions.size()) water.computeNormals();
        return std::make_shared<Mesh>(std::move(water), true);
    }
    const int lod = p.get("lod", 0);
    for (const GroundMesh& m : g->meshes) {
        if (m.name != name) continue;
        if (lod == 0) return m.mesh;
        if (lod < 0 || lod > static_cast<int>(m.lods.size()))
            p.fail("lod", "a level of detail the piece has (0 to " + std::to_string(m.lods.size()) + ")");
        // Level 0 is the piece's own mesh and is not in lods, hence the shift: with two coarser
        // levels, lod 2 is lods[1] and lod 3 is refused.
        return m.lods[static_cast<size_t>(lod - 1)];
    }
    p.fail("mesh",
           "the name of a ground mesh (\"terrain_0_0\", \"trees_1_2\", \"water\"...), got \"" + name + "\"");
}

std::shared_ptr<Mesh> siteMesh(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const auto site = cachedSite(siteName(p));
    const std::string group = p.need<std::string>("group");
    for (const GroundMesh& m : site->meshes)
        if (m.name == group) return m.mesh;
    p.fail("group",
           "a material group the site has props of (\"trees\", \"wallsRoofs\"...), got \"" + group + "\"");
}

// Checks the range before the index is used to name a rifle file, so a bad one is reported at
// \"rifle\" in the description and not as a missing file.
int rifleIndex(const Params& p) {
    const int index = p.need<int>("rifle");
    if (index < 0 || index >= kRifleCount)
        p.fail("rifle", "a rifle index from 0 to " + std::to_string(kRifleCount - 1));
    return index;
}

// Returns a copy of the part's mesh, as the cached rifle is shared and must stay as it is.
MeshData rifleMesh(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const auto rifle = cachedRifle(rifleIndex(p));
    const std::string part = p.need<std::string>("part");
    for (const RiflePart& rp : rifle->parts)
        if (rp.name == part) return rp.mesh;
    p.fail("part", "Body, Bolt, Scope or Magazine, got \"" + part + "\"");
}

MeshData cartridgeMesh(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const std::string part = p.need<std::string>("part");
    const auto c = cachedCartridge();
    if (part == "tip") return c->tip;
    if (part == "casing") return c->casing;
    if (part == "spentCase") return c->spentCase;
    p.fail("part", "tip, casing or spentCase, got \"" + part + "\"");
}

}  // namespace

// Makes a sound in one of three ways: from a named entry of sounds.json, from a rifle's own values
// with changes on top, or straight from the description. soundInputs must cover each file used
// here, or a kept sound would outlive an edit.
SoundData describedSound(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const std::string gen = p.need<std::string>("gen");
    if (gen == "sound") {
        const ContentFile& sounds = soundsFile();
        const std::string name = p.need<std::string>("name");
        if (!sounds.json.contains(name))
            p.fail("name", "the name of a sound in sounds/sounds.json, got \"" + name + "\"");
        const Params entry = sounds.params().at(name.c_str());
        SoundData made = generateSound(entry);
        // Has to follow generateSound, since a key counts as read only once the generator has
        // asked for it.
        entry.refuseUnread();
        return made;
    }
    if (gen == "gunshot" && p.has("rifle")) {
        // The rifle's own shot: its file's sound values, with what the description adds on top.
        const ContentFile f("rifles/rifle" + std::to_string(rifleIndex(p)) + ".json");
        Json merged = f.json.value("sound", Json::object());
        // The description wins: if the rifle's file has volume 0.5 and the description 0.8, the
        // shot is made with 0.8. \"rifle\" itself only chose the file and is left out.
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (it.key() != "rifle") merged[it.key()] = it.value();
        return generateSound(Params(merged, ctx));
    }
    return generateSound(p);
}

AudioClip toAudioClip(const SoundData& s, std::string name) {
    AudioClip c;
    c.name = std::move(name);
    c.sampleRate = SoundData::kRate;
    c.samples.reserve(s.samples.size());
    // sample() clamps and rounds: 1.5 becomes 32767 and 0.5 becomes 16384.
    for (const float v : s.samples) c.samples.push_back(AudioClip::sample(v));
    return c;
}

void registerContentGenerators() {
    registerMeshGenerator("ground", SharedMeshGenerator(groundMesh));
    registerMeshGenerator("quadruped", SharedMeshGenerator([](const Json& desc, ReadContext& ctx) {
                              const Params p(desc, ctx);
                              const std::string species = p.need<std::string>("species");
                              const auto a = cachedAnimal(species, static_cast<uint64_t>(p.get("seed", 1)));
                              const int lod = p.get("lod", 0);
                              if (lod < 0 || lod > int(a->lods.size()))
                                  p.fail("lod",
                                         "a level of detail from 0 to " + std::to_string(a->lods.size()));
                              return lod == 0 ? a->mesh : a->lods[size_t(lod - 1)];
                          }));
    registerMeshGenerator("site", SharedMeshGenerator(siteMesh));
    registerMeshGenerator("rifle", rifleMesh);
    registerMeshGenerator("cartridge", cartridgeMesh);
    for (const std::string& name : textureGeneratorNames())
        registerTextureGenerator(name, [](const Json& desc, ReadContext& ctx) {
            // The whole description is the key. One with an unknown key is refused below before
            // anything is written, so a kept texture always comes from a description that passed.
            const Kept disk("texture", desc);
            if (const auto bytes = disk.read()) {
                if (auto kept = textureFrom(*bytes)) return std::move(*kept);
                disk.refuse("a texture");
            }
            const Params p(desc, ctx);
            Texture made = generateTexture(p);
            p.refuseUnread();
            disk.write(textureBytes(made));
            return made;
        });
    std::vector<std::string> sounds = soundGeneratorNames();
    // Not a generator of its own but the way to name an entry of sounds.json, which describedSound
    // resolves.
    sounds.push_back("sound");
    for (const std::string& name : sounds)
        registerClipGenerator(name, [](const Json& desc) {
            // The clip loader knows the file and place; a parameter error comes back as its pointer.
            ReadContext ctx("");
            try {
                // The clip is called after the description's \"name\", or after its generator when
                // it has none.
                const std::string name = desc.contains("name") && desc["name"].is_string()
                                             ? desc["name"].get<std::string>()
                                             : desc["gen"].get<std::string>();
                const Kept disk("sound", soundInputs(desc));
                if (const auto bytes = disk.read()) {
                    AudioClip kept;
                    size_t at = 0;
                    // Only the samples are kept; name and rate are set again here. An empty list
                    // counts as unusable and the sound is made again.
                    if (take(*bytes, at, kept.samples) && at == bytes->size() && !kept.samples.empty()) {
                        kept.name = name;
                        kept.sampleRate = SoundData::kRate;
                        return kept;
                    }
                    disk.refuse("a sound");
                }
                // Samples are kept after their conversion to 16 bits, so a clip read back equals
                // the one first made.
                AudioClip made = toAudioClip(describedSound(desc, ctx), name);
                std::vector<char> bytes;
                put(bytes, made.samples);
                disk.write(bytes);
                return made;
            } catch (const ContentError& e) {
                // The context here has no file name, so the error is passed on as the place within
                // the description and what was expected there.
                throw std::invalid_argument(e.pointer() + ": " + e.expected());
            }
        });
}

}  // namespace ws
