/*
 * Turns JSON descriptions into textures, meshes and materials, and builds simple shapes and
 * patterns by code. A loader takes a description inline or from a named content file; for textures
 * and meshes it then looks up the generator that "gen" names in a table guarded by a mutex, runs
 * it and checks what came back. The shapes share one grid builder, and their triangles are turned
 * by their normals at the end. Generators have to be registered before a description that names
 * them is loaded.
 */
#include "platform/render/render_assets.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/core/codec.h"
#include "platform/core/paths.h"
#include "platform/render/material.h"

namespace ws {

// `count` is written by hand and has to follow the length of `list`; the same holds for the wrap
// names below.
template <>
struct EnumNames<Texture::Filter> {
    static constexpr const char* list[] = {"nearest", "linear", "mipmapped"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};
template <>
struct EnumNames<Texture::Wrap> {
    static constexpr const char* list[] = {"repeat", "clamp"};
    static constexpr const char* const* names = list;
    static constexpr int count = 2;
};

namespace {

// Generators by name, for textures and for meshes. Adding a name that is already there replaces
// its generator.
template <class Fn>
struct GeneratorTable {
    std::mutex mutex;
    std::unordered_map<std::string, Fn> fns;
    void add(const std::string& name, Fn fn) {
        std::lock_guard lock(mutex);
        fns[name] = std::move(fn);
    }
    // Returns a copy, so the generator runs after the lock is released and may itself use the
    // table; an unknown name gives an empty function.
    Fn find(const std::string& name) {
        std::lock_guard lock(mutex);
        auto it = fns.find(name);
        return it == fns.end() ? Fn() : it->second;
    }
    std::string names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> n;
        for (auto& [k, v] : fns) n.push_back(k);
        // The map's order is unspecified; sorting gives the error message a steady list, such as
        // "checker, solid".
        std::sort(n.begin(), n.end());
        std::string out;
        for (auto& s : n) out += (out.empty() ? "" : ", ") + s;
        return out;
    }
};

// Made on the first call, so generators can be registered before main without depending on the
// order in which files are initialized.
GeneratorTable<TextureGenerator>& textureGenerators() {
    static GeneratorTable<TextureGenerator> t;
    return t;
}
GeneratorTable<SharedMeshGenerator>& meshGenerators() {
    static GeneratorTable<SharedMeshGenerator> t;
    return t;
}

// A plain name stands for the description in content/<folder>/<name>.json; `make` reads it with
// errors naming that file.
template <class Make>
std::shared_ptr<void> loadNamedOrInline(const Json& spec, ReadContext& ctx, const char* folder, Make make) {
    if (spec.is_string()) {
        const std::string name = spec.get<std::string>();
        if (!isContentName(name))
            ctx.fail(std::string("a name inside content/") + folder + " (no \"..\", not absolute); \"" +
                     name + "\" is not one");
        const std::string path = contentPath(std::string(folder) + "/" + name + ".json");
        // What the file holds goes straight to `make`, so for textures and meshes a file that is
        // just another name is refused, not followed.
        Json file = readJsonFile(path);
        ReadContext fileCtx(path);
        // Object lookups have to work the same inside the file as in the description that named
        // it.
        fileCtx.findObject = ctx.findObject;
        return make(file, fileCtx);
    }
    return make(spec, ctx);
}

// Accepts only an object with a text "gen", and lists the known names when that one is missing
// from the table.
template <class Table>
auto findGenerator(Table& table, const Json& spec, ReadContext& ctx, const char* what) {
    if (!spec.is_object() || !spec.contains("gen") || !spec["gen"].is_string())
        ctx.fail(std::string("a ") + what + " description {\"gen\": name, ...}");
    const std::string name = spec["gen"].get<std::string>();
    auto fn = table.find(name);
    if (!fn) {
        ReadContext::Scope s(ctx, "gen");
        ctx.fail(std::string("a ") + what + " generator (" + table.names() + "); \"" + name +
                 "\" is not one");
    }
    return fn;
}

std::shared_ptr<void> loadTexture(const Json& spec, ReadContext& ctx) {
    auto fn = findGenerator(textureGenerators(), spec, ctx, "texture");
    auto t = std::make_shared<Texture>(fn(spec, ctx));
    // Sampling options apply to whatever a generator made.
    if (spec.contains("filter")) {
        ReadContext::Scope s(ctx, "filter");
        Codec<Texture::Filter>::read(spec["filter"], t->filter, ctx);
    }
    if (spec.contains("wrap")) {
        ReadContext::Scope s(ctx, "wrap");
        Codec<Texture::Wrap>::read(spec["wrap"], t->wrap, ctx);
    }
    // A flat 64 x 64 texture needs 16384 bytes and a cube with 4 x 4 faces 384. The device reads
    // that many bytes on upload, so a shorter array must not get past here.
    const size_t faces = t->kind == Texture::Kind::Cube ? 6 : 1;
    if (t->width <= 0 || t->height <= 0 || t->rgba.size() != size_t(t->width) * t->height * 4 * faces)
        ctx.fail("a generator that fills width x height RGBA pixels; \"" + spec["gen"].get<std::string>() +
                 "\" did not");
    t->drawOnly = true;
    return t;
}

// The mesh pointer is passed on as the generator gave it, so a shared generator can hand out the
// same mesh again and again.
std::shared_ptr<void> loadMesh(const Json& spec, ReadContext& ctx) {
    return findGenerator(meshGenerators(), spec, ctx, "mesh")(spec, ctx);
}

void put(std::vector<uint8_t>& px, size_t i, const Colour& c) {
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The
    // clamp keeps colours above 1 from wrapping round.
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    px[i * 4 + 0] = b(c.r);
    px[i * 4 + 1] = b(c.g);
    px[i * 4 + 2] = b(c.b);
    px[i * 4 + 3] = b(c.a);
}

Texture solidTexture(const Json& spec, ReadContext& ctx) {
    const Params p(spec, ctx);
    Texture t;
    const Colour c = p.get<Colour>("colour", colours::white);
    t.width = t.height = p.get<int>("size", 4, 1, 4096);
    const bool cube = p.get<bool>("cube", false);
    t.kind = cube ? Texture::Kind::Cube : Texture::Kind::Flat;
    const size_t n = size_t(t.width) * t.height * (cube ? 6 : 1);
    t.rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) put(t.rgba, i, c);
    return t;
}

Texture checkerTexture(const Json& spec, ReadContext& ctx) {
    const Params p(spec, ctx);
    Texture t;
    t.width = t.height = p.get<int>("size", 64, 2, 4096);
    const int cells = p.get<int>("cells", 8, 1, 4096);
    const Colour a = p.get<Colour>("a", colours::white);
    const Colour b = p.get<Colour>("b", Colour(0.5f, 0.5f, 0.5f));
    t.rgba.resize(size_t(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // Integer division gives the cell: with 64 pixels and 8 cells, x = 7 is in cell 0 and
            // x = 8 in cell 1. Pixel (8, 0) has the sum 1 and takes `b`, (8, 8) has the sum 2 and
            // takes `a`.
            const bool odd = ((x * cells / t.width) + (y * cells / t.height)) & 1;
            put(t.rgba, size_t(y) * t.width + x, odd ? b : a);
        }
    return t;
}

// Generators write normals; each triangle is turned to face along them, so shapes need not get
// their index order right by hand.
void faceOutward(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const vec3& a = m.positions[m.indices[t]];
        const vec3 f = glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
        const vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        // Swapping two corners reverses the triangle. With normals up, (0,0,0), (1,0,0), (0,0,1)
        // has the cross product (0,-1,0), so its last two are swapped. A triangle without area
        // gives 0 and stays as it is.
        if (glm::dot(f, n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

void colourMesh(MeshData& m, const Json& spec, ReadContext& ctx) {
    // Without a colour the mesh keeps no colour stream, and the GL device then reads white for
    // each vertex.
    if (!spec.contains("colour")) return;
    const vec4 c = Params(spec, ctx).get<Colour>("colour", colours::white).rgba();
    m.colours.assign(m.positions.size(), packColour(c));
}

// A grid of (cols + 1) x (rows + 1) vertices from pos(u, v) with u, v in 0..1.
template <class Pos, class Normal>
void addGrid(MeshData& m, int cols, int rows, Pos pos, Normal normal) {
    // Indices count from the vertices already there, so several grids can go into one mesh, as the
    // box's six faces do.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = float(c) / cols, v = float(r) / rows;
            m.positions.push_back(pos(u, v));
            m.normals.push_back(normal(u, v));
            m.uvs.push_back({u, v});
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // i and i + 1 are neighbours in a row, j and j + 1 those in the next. A 1 x 1 grid has
            // vertices 0 to 3 and gives the triangles 0, 2, 3 and 0, 3, 1.
            const uint32_t i = base + r * (cols + 1) + c, j = i + cols + 1;
            m.indices.insert(m.indices.end(), {i, j, j + 1, i, j + 1, i + 1});
        }
}

}  // namespace

void registerTextureGenerator(const std::string& name, TextureGenerator fn) {
    textureGenerators().add(name, std::move(fn));
}
void registerMeshGenerator(const std::string& name, MeshGenerator fn) {
    // Wraps the generator so that the table holds one kind of function; each load gets a new Mesh
    // of its own.
    meshGenerators().add(name, [fn = std::move(fn)](const Json& spec, ReadContext& ctx) {
        MeshData d = fn(spec, ctx);
        if (d.normals.size() != d.positions.size()) d.computeNormals();
        // An index past the last vertex fails the load here instead of reaching the GPU.
        for (uint32_t i : d.indices)
            if (i >= d.positions.size()) ctx.fail("a generator whose triangles use existing vertices");
        return std::make_shared<Mesh>(std::move(d));
    });
}
void registerMeshGenerator(const std::string& name, SharedMeshGenerator fn) {
    meshGenerators().add(name, std::move(fn));
}

// Each face is a grid of its own, 24 vertices in all, so that corners keep a flat normal per face.
// The corner is built in -1..1 and multiplied by half the size: a size of (2, 4, 6) puts one at
// (1, 2, 3).
MeshData makeBox(vec3 size) {
    MeshData m;
    const vec3 h = size * 0.5f;
    const vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            const vec3 n = axes[a] * sign;
            const vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            addGrid(
                m, 1, 1, [&](float s, float t) { return (n + u * (s * 2 - 1) + v * (t * 2 - 1)) * h; },
                [&](float, float) { return n; });
        }
    faceOutward(m);
    return m;
}

// 16 segments give 8 rings, so 17 x 9 = 153 vertices. The first and last column lie on the same
// line but differ in u, which lets a texture close round the sphere.
MeshData makeSphere(float radius, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    const int rings = std::max(segments / 2, 2);
    auto dir = [](float u, float v) {
        const float phi = u * 6.2831853f, theta = v * 3.1415927f;
        return vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    addGrid(
        m, segments, rings, [&](float u, float v) { return dir(u, v) * radius; }, dir);
    faceOutward(m);
    // The poles collapse into zero-area triangles; harmless for drawing and physics alike.
    return m;
}

MeshData makePlane(vec2 size, int cells) {
    MeshData m;
    cells = std::max(cells, 1);
    addGrid(
        m, cells, cells, [&](float u, float v) { return vec3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y); },
        [](float, float) { return kUp; });
    faceOutward(m);
    return m;
}

// The side is a grid with normals pointing outwards; each cap has vertices of its own with normals
// along the axis, so the rim stays a hard edge.
MeshData makeCylinder(float radius, float height, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    auto ring = [](float u) { return vec3(std::cos(u * 6.2831853f), 0, std::sin(u * 6.2831853f)); };
    addGrid(
        m, segments, 1, [&](float u, float v) { return ring(u) * radius + kUp * ((v - 0.5f) * height); },
        [&](float u, float) { return ring(u); });
    for (float sign : {-1.0f, 1.0f}) {
        const uint32_t centre = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back(kUp * (sign * height * 0.5f));
        m.normals.push_back(kUp * sign);
        m.uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const vec3 r = ring(float(i) / segments);
            m.positions.push_back(r * radius + kUp * (sign * height * 0.5f));
            m.normals.push_back(kUp * sign);
            m.uvs.push_back({r.x * 0.5f + 0.5f, r.z * 0.5f + 0.5f});
            // Ring vertex i sits at centre + 1 + i, so this joins the centre to the previous and
            // the present one. Both caps use the same order, which faceOutward then puts right.
            if (i > 0) m.indices.insert(m.indices.end(), {centre, centre + i, centre + i + 1});
        }
    }
    faceOutward(m);
    return m;
}

void installRenderAssetLoaders() {
    registerTextureGenerator("solid", solidTexture);
    registerTextureGenerator("checker", checkerTexture);
    registerMeshGenerator("box", [](const Json& s, ReadContext& c) {
        const Params p(s, c);
        MeshData m = makeBox(p.get<vec3>("size", vec3(1)));
        colourMesh(m, s, c);
        return m;
    });
    registerMeshGenerator("sphere", [](const Json& s, ReadContext& c) {
        const Params p(s, c);
        MeshData m = makeSphere(p.get<float>("radius", 0.5f), p.get<int>("segments", 16, 3, 256));
        colourMesh(m, s, c);
        return m;
    });
    registerMeshGenerator("plane", [](const Json& s, ReadContext& c) {
        const Params p(s, c);
        // Only x and z of the size are used.
        const vec3 size = p.get<vec3>("size", vec3(10, 0, 10));
        MeshData m = makePlane({size.x, size.z}, p.get<int>("cells", 1, 1, 1024));
        colourMesh(m, s, c);
        return m;
    });
    registerMeshGenerator("cylinder", [](const Json& s, ReadContext& c) {
        const Params p(s, c);
        MeshData m = makeCylinder(p.get<float>("radius", 0.5f), p.get<float>("height", 2),
                                  p.get<int>("segments", 16, 3, 256));
        colourMesh(m, s, c);
        return m;
    });
    AssetLibrary& lib = AssetLibrary::global();
    lib.addLoader("texture", [](const Json& spec, ReadContext& ctx) {
        return loadNamedOrInline(spec, ctx, "textures", loadTexture);
    });
    lib.addLoader("mesh", [](const Json& spec, ReadContext& ctx) {
        return loadNamedOrInline(spec, ctx, "meshes", loadMesh);
    });
    lib.addLoader("material", [](const Json& spec, ReadContext& ctx) {
        return loadNamedOrInline(spec, ctx, "materials", [](const Json& j, ReadContext& c) {
            return std::static_pointer_cast<void>(Material::fromJson(j, c));
        });
    });
}

}  // namespace ws
