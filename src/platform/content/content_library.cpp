#include "platform/content/content_library.h"

#include <map>
#include <mutex>

#include "platform/content/textures.h"

namespace ws {

namespace {

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}
struct Caches {
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const Ground>> grounds;
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const AnimalModel>> animals;
    std::map<int, std::shared_ptr<const RifleModel>> rifles;
    std::shared_ptr<const CartridgeModel> cartridge;
};
Caches& caches() {
    static Caches c;
    return c;
}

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
    return map.emplace(key, std::move(made)).first->second;
}

}  // namespace

std::shared_ptr<const Ground> cachedGround(const std::string& file, uint64_t seed) {
    return cached(caches().grounds, std::make_pair(file, seed), [&] {
        const ContentFile f(file);
        return std::make_shared<const Ground>(generateGround(readGroundParams(f.params()), seed));
    });
}

std::shared_ptr<const AnimalModel> cachedAnimal(const std::string& species, uint64_t seed) {
    return cached(caches().animals, std::make_pair(species, seed), [&] {
        const ContentFile f("animals/" + species + ".json");
        return std::make_shared<const AnimalModel>(generateQuadruped(f.params(), seed));
    });
}

std::shared_ptr<const RifleModel> cachedRifle(int index) {
    return cached(caches().rifles, index, [&] {
        const ContentFile f("rifles/rifle" + std::to_string(index) + ".json");
        return std::make_shared<const RifleModel>(generateRifle(f.params(), static_cast<uint64_t>(index)));
    });
}

std::shared_ptr<const CartridgeModel> cachedCartridge() {
    std::lock_guard lock(cacheMutex());
    if (!caches().cartridge) caches().cartridge = std::make_shared<const CartridgeModel>(generateCartridge());
    return caches().cartridge;
}

void clearContentCache() {
    std::lock_guard lock(cacheMutex());
    caches() = Caches{};
}

std::shared_ptr<Mesh> loadGeneratedMesh(const Json& desc, ReadContext& ctx) {
    const Params p(desc, ctx);
    const std::string gen = p.need<std::string>("gen");
    if (gen == "ground") {
        const auto g = cachedGround(p.get("file", std::string("ground/ground.json")),
                                    static_cast<uint64_t>(p.get("seed", 1)));
        const std::string name = p.need<std::string>("mesh");
        if (name == "water") return std::make_shared<Mesh>(g->water);
        for (const GroundMesh& m : g->meshes)
            if (m.name == name) return std::make_shared<Mesh>(m.mesh);
        p.fail("mesh", "the name of a ground mesh (\"terrain_0_0\", \"trees_1_2\", \"water\"...), got \"" +
                           name + "\"");
    }
    if (gen == "quadruped") {
        const std::string species = p.need<std::string>("species");
        return std::make_shared<Mesh>(cachedAnimal(species, static_cast<uint64_t>(p.get("seed", 1)))->mesh);
    }
    if (gen == "rifle") {
        const int index = p.need<int>("rifle");
        if (index < 0 || index >= kRifleCount)
            p.fail("rifle", "a rifle index from 0 to " + std::to_string(kRifleCount - 1));
        const std::string part = p.need<std::string>("part");
        for (const RiflePart& rp : cachedRifle(index)->parts)
            if (rp.name == part) return std::make_shared<Mesh>(rp.mesh);
        p.fail("part", "Body, Bolt, Scope or Magazine, got \"" + part + "\"");
    }
    if (gen == "cartridge") {
        const std::string part = p.need<std::string>("part");
        const auto c = cachedCartridge();
        if (part == "tip") return std::make_shared<Mesh>(c->tip);
        if (part == "casing") return std::make_shared<Mesh>(c->casing);
        if (part == "spentCase") return std::make_shared<Mesh>(c->spentCase);
        p.fail("part", "tip, casing or spentCase, got \"" + part + "\"");
    }
    p.fail("gen", "a mesh generator (ground, quadruped, rifle, cartridge), got \"" + gen + "\"");
}

std::shared_ptr<Texture> loadGeneratedTexture(const Json& desc, ReadContext& ctx) {
    return std::make_shared<Texture>(generateTexture(Params(desc, ctx)));
}

SoundData loadSound(const Json& desc, ReadContext& ctx) {
    if (desc.is_string()) {
        static const ContentFile sounds("sounds/sounds.json");
        const std::string name = desc.get<std::string>();
        if (!sounds.json.contains(name))
            ctx.fail("the name of a sound in sounds/sounds.json, got \"" + name + "\"");
        return generateSound(sounds.params().at(name.c_str()));
    }
    return generateSound(Params(desc, ctx));
}

}  // namespace ws
