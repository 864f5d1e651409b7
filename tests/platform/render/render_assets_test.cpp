/*
 * Checks how material descriptions turn into Material objects, which file and JSON pointer a bad
 * description is blamed on, and which way generated meshes face. The fixture sets up a content
 * folder for each test; a test writes JSON under its materials folder and then calls load, which
 * reads the spec as if it stood inside a scene. The mesh test works on generated data alone and
 * needs no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/codec.h"
#include "platform/core/paths.h"
#include "platform/render/material.h"
#include "platform/render/render_assets.h"
#include "platform/render/texture.h"
#include "support/content_folder.h"

namespace ws::test {
namespace {

class RenderAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        installRenderAssetLoaders();
        content_ = std::make_unique<ContentFolder>();
        root_ = content_->root();
        // An ofstream does not create missing folders, so without this the tests' writes would
        // fail silently.
        std::filesystem::create_directories(root_ / "materials");
    }
    void TearDown() override { content_.reset(); }
    std::shared_ptr<Material> load(const Json& spec) {
        ReadContext ctx("scene.json", "/objects/0/components/0/materials/0");
        return AssetLibrary::global().load<Material>(spec, ctx);
    }
    std::unique_ptr<ContentFolder> content_;
    std::filesystem::path root_;
};

TEST_F(RenderAssets, NamedMaterialReadsItsFileWithGeneratedTextures) {
    // The temporary stream closes at the end of the statement, so the file is complete before load
    // reads it.
    std::ofstream(root_ / "materials/lens.json") << R"({"shader": "lens", "colour": "#88aa55",
        "textures": {"_Cube": {"gen": "solid", "cube": true, "colour": "#ff0000", "size": 2}}})";
    auto m = load("material:lens");
    EXPECT_EQ(m->shader, ShaderKind::Lens);
    EXPECT_NEAR(m->colour.g, 170 / 255.0f, 1e-3f);
    const Texture* cube = m->texture("_Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->kind, Texture::Kind::Cube);
    // 2 x 2 texels of 4 bytes on 6 faces make 96 bytes.
    EXPECT_EQ(cube->rgba.size(), 2u * 2 * 4 * 6);
    EXPECT_EQ(load("lens"), m);  // cached, shared
}

TEST_F(RenderAssets, BadDescriptionsNameTheFileAndPlace) {
    std::ofstream(root_ / "materials/odd.json") << R"({"shader": "lit", "texture": {"gen": "marble"}})";
    struct Case {
        Json spec;
        std::string file, pointer, mentions;
    };
    // These must match the strings load passes to ReadContext: errors in an inline spec extend
    // that pointer, while errors inside a named material start afresh from its own file.
    const std::string inlineFile = "scene.json", at = "/objects/0/components/0/materials/0";
    const Case cases[] = {
        {"odd", (root_ / "materials/odd.json").string(), "/texture/gen", "checker"},
        {Json::parse(R"({"shader": "glass"})"), inlineFile, at + "/shader", "glass"},
        {Json::parse(R"({"colour": "#88aa55", "shine": 1})"), inlineFile, at + "/shine", "shine"},
        {"missing", (root_ / "materials/missing.json").string(), "", "missing"},
        // Names stay inside their folder, as template names do.
        {"material:../scenes/x", inlineFile, at, "inside content/materials"},
        {"/etc/passwd", inlineFile, at, "inside content/materials"},
        {Json::parse(R"({"texture": "../../x"})"), inlineFile, at + "/texture", "inside content/textures"},
        {Json::parse(R"({"texture": {"gen": "solid", "size": 100000}})"), inlineFile, at + "/texture/size",
         "from 1 to 4096"},
        {Json::parse(R"({"texture": {"gen": "checker", "cells": -1}})"), inlineFile, at + "/texture/cells",
         "from 1 to 4096"},
    };
    for (const Case& c : cases) {
        try {
            load(c.spec);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.spec.dump();
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file) << c.spec.dump();
            EXPECT_EQ(e.pointer(), c.pointer) << c.spec.dump();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(MeshGenerators, ShapesFaceOutward) {
    for (const MeshData& m :
         {makeBox(vec3(1, 2, 3)), makeSphere(1, 12), makeCylinder(0.5f, 2, 10), makePlane({4, 4}, 2)}) {
        ASSERT_FALSE(m.indices.empty());
        // A flat plane's centre lies in the plane itself, which would make the dot product below 0
        // even for a correct triangle.
        const vec3 centre = m.bounds().centre() - vec3(0, 1e-3f, 0);  // below the plane, for the plane
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c = m.positions[m.indices[t + 2]];
            // The cross product's direction follows the winding order, so a triangle wound the
            // wrong way gives a negative dot product.
            const vec3 f = glm::cross(b - a, c - a);
            if (glm::length(f) < 1e-6f) continue;  // collapsed at a pole
            EXPECT_GT(glm::dot(f, (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
        }
    }
}

}  // namespace
}  // namespace ws::test
