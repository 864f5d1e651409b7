/*
 * Copies animal, rifle and ground templates into a test scene and checks the objects that result:
 * their names, tags, components, materials and sounds. Most checks look at structure, but two go
 * further. One steps the scene and measures the skinned animals in their animated pose, and the
 * other casts rays through the ground's colliders to see which spawn points are visible from the
 * hides.
 */
#include <map>
#include <set>

#include "content_fixture.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"
#include "platform/content/environments.h"
#include "platform/core/paths.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace ws::test {
namespace {

// Goes depth first and puts each parent before its children, with the starting object itself at
// the front. The pointers are borrowed from the scene.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->object(), out);
}
std::vector<SceneObject*> tree(SceneObject& root) {
    std::vector<SceneObject*> all;
    collect(root, all);
    return all;
}

bool dangerous(const std::string& species) {
    return cachedAnimal(species, 1)->dangerous;
}

using AnimalTemplates = ContentScene;

TEST_F(AnimalTemplates, EveryTemplateHasItsModelZonesMarkersAndClips) {
    // Maps each zone's tag to its object's name. The names are compared letter for letter, so a
    // spelling such as "Brain Prefeb" has to match the template exactly.
    const std::map<std::string, std::string> names = {{"Body", "BodyZone"},
                                                      {"Head", "HeadZone"},
                                                      {"Brain", "Brain Prefeb"},
                                                      {"Heart", "Heart"},
                                                      {"Lungs", "LungAnim"}};
    for (const std::string& s : speciesNames()) {
        SCOPED_TRACE(s);
        SceneObject& animal = copy("animals/" + s);
        // The model has to be the first child, as the size test below reaches the skin through
        // child(0) without looking at the name.
        SceneObject& model = animal.transform().child(0)->object();
        ASSERT_EQ(model.name, "Model");
        auto* skin = model.getComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(skin && skin->mesh);
        // The mesh's bone indices point into this list, so its length must match the skeleton's.
        EXPECT_EQ(skin->bones.size(), cachedAnimal(s, 1)->skeleton.bones.size());
        for (const auto& b : skin->bones) EXPECT_TRUE(b);
        auto* anim = model.getComponent<Animation>();
        ASSERT_TRUE(anim);
        for (const char* clip : {"idle", "walk", "run", "graze", "attack", "death"})
            EXPECT_TRUE(anim->state(clip)) << clip;

        std::map<std::string, SceneObject*> zones;
        for (SceneObject* o : tree(animal))
            if (!o->tag.empty() && o->tag != "Untagged") zones[o->tag] = o;
        // Counting the tags rules out an extra one, and the look-ups that follow rule out a
        // missing one.
        ASSERT_EQ(zones.size(), names.size());
        for (const auto& [tag, name] : names) {
            // Indexing the map with an absent tag inserts a null pointer, which the next line
            // turns into a failure naming the tag.
            SceneObject* z = zones[tag];
            ASSERT_TRUE(z) << tag;
            EXPECT_EQ(z->name, name);
            auto* c = z->getComponent<Collider>();
            ASSERT_TRUE(c) << tag;
            EXPECT_TRUE(c->isTrigger) << tag;
            // It rides on a bone of the skeleton, so it follows the animation.
            bool onBone = false;
            // The bone must be the zone's direct parent; a zone hung from the model itself would
            // stay put while the skeleton moved.
            for (const auto& b : skin->bones) onBone = onBone || &b->transform() == z->transform().parent();
            EXPECT_TRUE(onBone) << tag;
            // These three zones carry a marker as their first child. It starts switched off, and
            // its unlit, red-emitting material shows the same whatever the scene's light.
            if (tag == "Brain" || tag == "Heart" || tag == "Lungs") {
                Transform* marker = z->transform().child(0);
                ASSERT_TRUE(marker) << tag;
                EXPECT_FALSE(marker->object().activeSelf()) << tag;
                auto* r = marker->object().getComponent<MeshRenderer>();
                ASSERT_TRUE(r && r->material()) << tag;
                EXPECT_EQ(r->material()->shader, ShaderKind::Unlit);
                EXPECT_GT(r->material()->emission.r, 0.5f);
            }
        }
        // The plain template must have no Attack object; the aggressive one below must have it,
        // with a trigger collider.
        EXPECT_EQ(animal.transform().find("Attack") != nullptr, false);

        SceneObject& dead = copy("animals/" + s + "_dead");
        // A carcass keeps no zone tags, so code that looks for a tagged zone finds none on it.
        for (SceneObject* o : tree(dead)) EXPECT_TRUE(o->tag.empty() || o->tag == "Untagged") << o->name;
        // The path names each bone from the root down to the head, so a renamed or missing link in
        // that chain fails here.
        EXPECT_TRUE(dead.transform().find("Model/Root/Hips/Spine/Chest/Neck/Head"));
        EXPECT_TRUE(dead.transform().child(0)->object().getComponent<Animation>()->state("dead"));
        // The aggressive template is asked for just where the model is marked dangerous.
        if (dangerous(s)) {
            SceneObject& angry = copy("animals/" + s + "_aggressive");
            Transform* attack = angry.transform().find("Attack");
            ASSERT_TRUE(attack);
            EXPECT_TRUE(attack->object().getComponent<Collider>()->isTrigger);
        }
    }
}

// The skinned vertices where the renderer draws them, in world space.
Bounds posedBounds(const SkinnedMeshRenderer& skin) {
    // One matrix per bone, in the order the mesh's bone indices use. Each vertex is moved by its
    // four bones' matrices and the results are summed by weight, so a vertex weighted 0.75 and
    // 0.25 lands three quarters of the way towards the first bone's result.
    std::vector<mat4> m;
    skin.skinMatrices(m);
    const MeshData& d = skin.mesh->data;
    // The box starts inside out, so the first vertex sets both corners. A mesh without vertices
    // would return it that way.
    Bounds b{vec3(1e9f), vec3(-1e9f)};
    for (size_t i = 0; i < d.positions.size(); ++i) {
        vec3 p(0);
        for (int k = 0; k < 4; ++k)
            p += d.boneWeights[i][k] * vec3(m[d.boneIndices[i][k]] * vec4(d.positions[i], 1));
        b.grow(p);
    }
    return b;
}

// Measured on the copies as the renderer draws them, after the first animated frames.
TEST_F(AnimalTemplates, SizesOnTheCopiesArePlausibleAndTheDeadLieOnTheGround) {
    // All animals are copied before the scene is stepped, so one run of 180 steps poses the living
    // and the dead together. The pointers stay usable because the scene keeps the copies.
    std::map<std::string, SkinnedMeshRenderer*> live, dead;
    for (const std::string& s : speciesNames()) {
        live[s] = copy("animals/" + s).transform().child(0)->object().getComponent<SkinnedMeshRenderer>();
        dead[s] =
            copy("animals/" + s + "_dead").transform().child(0)->object().getComponent<SkinnedMeshRenderer>();
    }
    scene().step(60 * 3);  // long enough for a body that falls to lie down
    std::map<std::string, Bounds> standing;
    for (const std::string& s : speciesNames()) {
        SCOPED_TRACE(s);
        standing[s] = posedBounds(*live[s]);
        const Bounds lying = posedBounds(*dead[s]);
        EXPECT_NEAR(standing[s].min.y, 0.0f, 0.1f);
        // The limits scale with the animal: one standing 1 m high must lie lower than 0.85 m and
        // may reach no deeper than 0.25 m below the ground.
        EXPECT_LT(lying.size().y, standing[s].size().y * 0.85f);
        EXPECT_GT(lying.min.y, -0.25f * standing[s].size().y);  // on the ground, not sunk into it
        EXPECT_LT(lying.min.y, 0.15f);                          // nor floating over it
    }
    // std::pair deduces plain character pointers here, so names of different lengths still share
    // one type in the list.
    for (const auto& [bigger, smaller] : {std::pair{"elephant", "boar"}, std::pair{"wolf", "fox"},
                                          std::pair{"stag", "deer"}, std::pair{"bear", "fox"}}) {
        // The bigger animal must be over a fifth taller: against one of 1 m it needs more than 1.2
        // m.
        EXPECT_GT(standing[bigger].size().y, standing[smaller].size().y * 1.2f)
            << bigger << " vs " << smaller;
    }
    // Ratios alone would still pass if all the animals were scaled by the same factor, so two
    // absolute heights pin the scale down.
    EXPECT_GT(standing["elephant"].size().y, 2.5f);
    EXPECT_LT(standing["fox"].size().y, 0.8f);
}

using RifleTemplates = ContentScene;

// Loads each rifle in four forms: the plain one with its parts and animation states, "_b" with a
// cover on the scope, "_shop" without an Animation, and "_firing" with the Shoot state and a
// muzzle glow.
TEST_F(RifleTemplates, EveryRifleHasItsFourModels) {
    for (int i = 0; i < kRifleCount; ++i) {
        const std::string base = "rifles/rifle" + std::to_string(i);
        SCOPED_TRACE(base);
        SceneObject& fp = copy(base);
        for (const char* part : {"Body", "Bolt", "Scope", "Magazine", "Muzzle", "EyePoint"})
            EXPECT_TRUE(fp.transform().find(part)) << part;
        auto* anim = fp.getComponent<Animation>();
        ASSERT_TRUE(anim);
        for (const char* st : {"Idle", "Shoot", "Reload", "Bolt"}) EXPECT_TRUE(anim->state(st)) << st;
        EXPECT_TRUE(copy(base + "_b").transform().find("Scope/ScopeCover"));
        EXPECT_FALSE(copy(base + "_shop").getComponent<Animation>());
        SceneObject& firing = copy(base + "_firing");
        EXPECT_TRUE(firing.getComponent<Animation>()->state("Shoot"));
        EXPECT_TRUE(firing.transform().find("MuzzleGlow"));
    }
    // For these templates, loading and copying without an exception is the whole check.
    for (const char* t :
         {"bullet", "case", "effects/muzzle_glow", "effects/dust_strike", "effects/blood_strike",
          "effects/impact_mark", "effects/rain", "effects/sand_storm", "effects/snowfall"})
        EXPECT_NO_THROW(copy(t)) << t;
}

// A sound can be asked for by a description instead of a file name. The gunshot names only a
// rifle, and its length has to agree with that rifle's own file to within 0.01 s.
TEST_F(RifleTemplates, GunshotsAndNamedSoundsLoadAsClips) {
    ReadContext ctx("scene.json");
    const Json rifle3 = readJsonFile(contentPath("rifles/rifle3.json"));
    auto shot =
        AssetLibrary::global().load<AudioClip>(parseJson(R"({"gen": "gunshot", "rifle": 3})", "s"), ctx);
    EXPECT_NEAR(shot->length(), rifle3["sound"]["length"].get<float>(), 0.01f);
    auto wind = AssetLibrary::global().load<AudioClip>(
        parseJson(R"({"gen": "sound", "name": "snowAmbience"})", "s"), ctx);
    EXPECT_GT(wind->length(), 1.0f);
    // An unusable rifle number must raise an error that names the file from the context and the
    // field at fault. FAIL() returns from the test and throws nothing, so the catch below cannot
    // swallow it.
    try {
        AssetLibrary::global().load<AudioClip>(parseJson(R"({"gen": "gunshot", "rifle": 12})", "s"), ctx);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "scene.json");
        EXPECT_NE(e.expected().find("/rifle"), std::string::npos) << e.expected();
    }
}

using GroundTemplate = ContentScene;

TEST_F(GroundTemplate, EveryGroupHasItsThreeMaterialsAndTheTemplateIsDressedAsForest) {
    ReadContext ctx("test");
    SceneObject& g = copy("ground");
    // Indexed by the value of GroundGroup, so the order must follow the enum. A group added there
    // without a name here would leave a null pointer at the end.
    const char* objects[kGroundGroupCount] = {"CliffMesh",   "DirtEdgeMesh", "GroundBrushMesh",
                                              "TreeMesh",    "WallMesh",     "PipeMesh",
                                              "TerrainMesh", "TexFasedMesh", "stonemesh"};
    for (int i = 0; i < kGroundGroupCount; ++i) {
        const auto group = static_cast<GroundGroup>(i);
        SCOPED_TRACE(groundGroupName(group));
        // Holds addresses, so three entries mean three separate material objects, with none shared
        // between environments.
        std::set<const Material*> looks;
        for (int e = 0; e < kEnvironmentCount; ++e) {
            auto m = AssetLibrary::global().load<Material>(
                Json(groundMaterialName(group, static_cast<Environment>(e))), ctx);
            ASSERT_TRUE(m->mainTexture);
            EXPECT_GT(m->mainTexture->width, 0);
            looks.insert(m.get());
        }
        EXPECT_EQ(looks.size(), 3u);
        Transform* holder = g.transform().find(objects[i]);
        ASSERT_TRUE(holder);
        // An empty holder would let the loop over its pieces pass without checking anything.
        ASSERT_FALSE(holder->children().empty());
        const auto forest =
            AssetLibrary::global().load<Material>(Json(groundMaterialName(group, Environment::Forest)), ctx);
        for (Transform* c : holder->children()) {
            auto* r = c->object().getComponent<MeshRenderer>();
            ASSERT_TRUE(r);
            // Each piece is already one cell's merged mesh: batching it again would only copy it.
            EXPECT_FALSE(r->batchStatic);
            // Compares addresses: the piece must draw with the very object the library returns for
            // the forest material, not with an equal copy.
            EXPECT_EQ(r->material(), forest.get());
        }
    }
    for (int e = 0; e < kEnvironmentCount; ++e) {
        const auto env = static_cast<Environment>(e);
        // The sky material must carry its cube texture under the name "_Cube"; the lens texture is
        // loaded directly and must be a cube too.
        EXPECT_EQ(
            AssetLibrary::global().load<Material>(Json(skyMaterialName(env)), ctx)->texture("_Cube")->kind,
            Texture::Kind::Cube);
        EXPECT_EQ(AssetLibrary::global().load<Texture>(Json(lensTextureName(env)), ctx)->kind,
                  Texture::Kind::Cube);
        EXPECT_TRUE(AssetLibrary::global().load<Material>(Json(waterMaterialName(env)), ctx));
    }
    // Asserted, because the next loop uses the result of find() without testing it.
    for (const char* o :
         {"Water", "ForestSound", "DesertSound", "SnowSound", "Raining", "Storm", "Snowfalling"})
        ASSERT_TRUE(g.transform().find(o)) << o;
    // The sounds and weather start switched off, ForestSound too, although the pieces already wear
    // the forest materials.
    for (const char* o : {"ForestSound", "DesertSound", "SnowSound", "Raining", "Storm", "Snowfalling"})
        EXPECT_FALSE(g.transform().find(o)->object().activeSelf()) << o;
}

// Real ray casts through the loaded ground: from the hunter's eye on each hide to the chest of
// an animal standing on each spawn point.
TEST_F(GroundTemplate, EveryStartPointSeesAtLeastThreeSpawnPoints) {
    SceneObject& g = copy("ground");
    scene().step(1);
    Transform* starts = g.transform().find("PlayerPoints");
    Transform* spawns = g.transform().find("SpawnPoints");
    // The lower limits also keep the loops below from passing on empty lists.
    ASSERT_GE(spawns->children().size(), 16u);
    ASSERT_GE(starts->children().size(), 2u);
    for (Transform* start : starts->children()) {
        const vec3 eye = start->position() + vec3(0, 1.6f, 0);
        // The hide's floor is solid under the hunter's feet: the world really holds the ground.
        const auto floor = Physics::raycast(eye, -kUp, 10);
        // Asserted before the hit is read. The eye was placed 1.6 m above the start point, so a
        // hit at 1.6 m means the floor lies at the point itself.
        ASSERT_TRUE(floor);
        EXPECT_NEAR(floor->distance, 1.6f, 0.05f);
        int seen = 0;
        for (Transform* spawn : spawns->children()) {
            const vec3 target = spawn->position() + vec3(0, 0.8f, 0);
            const float d = glm::length(target - eye);
            // Dividing by d gives a unit direction, so hit distances are in the same units as d.
            // The ray also ends at the target, which keeps things behind the animal from counting
            // as obstacles.
            const auto hit = Physics::raycast(eye, (target - eye) / d, d);
            // A hit within the last 0.3 m still counts as clear. With the target 100 m away, a hit
            // at 99.8 m passes and one at 99.5 m blocks the view.
            const bool clear = !hit || hit->distance > d - 0.3f;
            seen += clear;
        }
        // The minimum holds for each start point on its own, so a hide with a good view cannot
        // make up for a poor one.
        EXPECT_GE(seen, 3) << start->object().name;
    }
}

}  // namespace
}  // namespace ws::test
