/*
 * Exercises scene and template loading from JSON files, from the parse of a file to the objects
 * that run in the engine. The fixture gives each test its own content folder holding a build list
 * and two small scenes, and a test overwrites or adds files before it loads them. In the tests
 * that load a scene, an Engine is made and passed to installScene first, then SceneLoader::get()
 * loads by name or position and the result is read from engine.scene(). Probe components serve as
 * the payload: their fields show which values and references arrived, and the shared hook log
 * shows the order in which they came to life.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/probe.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "support/content_folder.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// A content folder of its own for each test, with a build list and the files a test writes.
class SceneFiles : public ::testing::Test {
  protected:
    // The hook log is shared by all tests, so it is emptied here to keep one test's entries out of
    // the next. The folder object must exist before the first write, which goes through content_.
    void SetUp() override {
        registerProbe();
        hookLog().clear();
        content_ = std::make_unique<ContentFolder>();
        // The order matters: LoadByBuildPosition counts these entries from zero, so 1 is Second.
        // The file for Bad is not written here; a test that loads Bad writes it first.
        write("build.json", R"({"scenes": [{"name": "First", "file": "scenes/first.json"},
                                           {"name": "Second", "file": "scenes/second.json"},
                                           {"name": "Bad", "file": "scenes/bad.json"}]})");
        write("scenes/first.json",
              R"({"objects": [{"name": "One", "components": [{"type": "Probe", "label": "one"}]}]})");
        // Two names Three before Three appears in the file, which is what makes this scene a test
        // of forward references.
        write("scenes/second.json", R"({"objects": [
            // comments are allowed in content files
            {"name": "Two", "components": [{"type": "Probe", "label": "two", "target": "@Three"}]},
            {"name": "Three"}]})");
    }
    // Runs after the test body has returned, so an Engine local to the body is destroyed before
    // the folder object is.
    void TearDown() override { content_.reset(); }
    void write(const std::string& rel, const std::string& text) { content_->write(rel, text); }

    std::unique_ptr<ContentFolder> content_;
};

// Feeds one broken text after another through the same scene file and checks that the error names
// the file, the JSON pointer of the bad element and what was expected there.
TEST_F(SceneFiles, MalformedFilesAreRefusedWithFileAndPointer) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* expected;
    };
    // A text that cannot be parsed has no element to blame, so its pointer is "/". Number rows
    // probe separate limits: 1e999 overflows a double and fails in the parse, 1e300 fits a double
    // but not a float and is reported at its own element, 1e39 is just past the float limit of
    // about 3.4e38, and 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {R"({"objects": [{"name": "X",)", "/", "syntax error at line 1"},
        {R"({"objects": {}})", "/objects", "a list of root objects"},
        {R"({"objects": [], "extra": 1})", "/extra", "only \"objects\""},
        {R"({"objects": [{"nmae": "X"}]})", "/objects/0/nmae", "\"nmae\" is not an object key"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "\"Nope\" is not one"},
        {R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})", "/objects/0/components/0/cuont",
         "a field of Probe"},
        {R"({"objects": [{"components": [{"type": "Probe", "count": "three"}]}]})",
         "/objects/0/components/0/count", "a whole number, got a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "numbers": [1, 2.5]}]}]})",
         "/objects/0/components/0/numbers/1", "a whole number"},
        {R"({"objects": [{"components": [{"type": "Probe", "pings": [1, 2, "x"]}]}]})",
         "/objects/0/components/0/pings/2", "a number, got a string"},
        {R"({"objects": [{"components": [{"type": "Probe", "pings": [0.5, 1e39]}]}]})",
         "/objects/0/components/0/pings/1", "a finite number"},
        {R"({"objects": [{"components": [{"type": "Probe", "target": "@Missing"}]}]})",
         "/objects/0/components/0/target", "nothing is at \"Missing\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "partner": "@A"}]}]}]})",
         "/objects/0/children/0/components/0/partner", "A has none"},
        {R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position", "[x, y, z]"},
        {R"({"objects": [{"layer": 40}]})", "/objects/0/layer", "a layer from 0 to 31"},
        {R"({"objects": [{"template": "nothere"}]})", "/objects/0/template", "a template that loads"},
        {R"({"objects": [{"attach": {}}]})", "/objects/0/attach", "only on an object made from a template"},
        {R"({"objects": [{"template": "../scenes/first"}]})", "/objects/0/template",
         "inside content/templates"},
        {R"({"objects": [{"components": [{"type": "Probe", "count": 2147483648}]}]})",
         "/objects/0/components/0/count", "from -2147483648 to 2147483647"},
        {R"({"objects": [{"components": [{"type": "Probe", "speed": 1e39}]}]})",
         "/objects/0/components/0/speed", "a finite number"},
        {R"({"objects": [{"position": [0, 1e999, 0]}]})", "/", "numbers a double can hold"},
        {R"({"objects": [{"position": [0, 1e300, 0]}]})", "/objects/0/position/1", "a finite number"},
        {R"({"set": {}, "objects": []})", "/set", "a \"base\" scene"},
        {R"({"base": "scenes/second.json", "set": {"Two:Nope": {}}, "objects": []})", "/set/Two:Nope",
         "has no \"Two:Nope\""},
        {R"({"base": "scenes/second.json", "set": {"Two": {}}, "objects": []})", "/set/Two",
         "\"Object:Component\""},
        {R"({"base": "scenes/bad.json", "objects": []})", "/base", "builds on no other"},
    };
    Engine engine;
    installScene(engine);
    // One engine and loader serve all rows, so each refusal must also leave the loader able to
    // read the rewritten file for the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        write("scenes/bad.json", c.json);
        EXPECT_FALSE(SceneLoader::get().load("Bad"));
        const std::string err = SceneLoader::get().lastError();
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        // The "at " before and the colon after pin the whole pointer. Without the colon, an
        // expected "/objects/0" would also match an error at "/objects/0/nmae".
        EXPECT_NE(err.find(std::string("at ") + c.pointer + ":"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
    // A name that is not in the build list is refused too, and the error offers the known names in
    // list order.
    EXPECT_FALSE(SceneLoader::get().load("Nowhere"));
    EXPECT_NE(SceneLoader::get().lastError().find("First, Second, Bad"), std::string::npos);
}

// Nesting this deep once overflowed the stack in the scene builder and in asset copies.
TEST_F(SceneFiles, DeepNestingIsRefusedAtParseWithTheFileAndLine) {
    // Wraps inner in depth copies of open and close: nested("[", "]", 2, "1") gives "[[1]]".
    auto nested = [](const std::string& open, const std::string& close, int depth, const std::string& inner) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Case {
        const char* what;
        std::string scene;
        // The file the error must name, which is not always the scene being loaded: the template
        // case loads bad.json but the fault lies in deep.json.
        const char* file;
    };
    write("templates/deep.json", "{\"object\": " + nested("{\"children\": [", "]}", 20000, "{}") + "}");
    const Case cases[] = {
        {"children", "{\"objects\": [" + nested("{\"children\": [", "]}", 20000, "{}") + "]}", "bad.json"},
        {"a value",
         R"({"objects": [{"components": [{"type": "Probe", "numbers": )" + nested("[", "]", 100000, "") +
             "}]}]}",
         "bad.json"},
        {"a template", R"({"objects": [{"template": "deep"}]})", "deep.json"},
    };
    Engine engine;
    installScene(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("scenes/bad.json", c.scene);
        EXPECT_FALSE(SceneLoader::get().load("Bad"));
        const std::string err = SceneLoader::get().lastError();
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_NE(err.find("nested at most 64 deep"), std::string::npos) << err;
        EXPECT_NE(err.find("line 1, column"), std::string::npos) << err;
    }
    // Just under the limit (63 levels) it loads.
    write("scenes/bad.json", "{\"objects\": [" + nested("{\"children\": [", "]}", 30, "{}") + "]}");
    // The 63 levels are the outer object and its list (2), thirty pairs of object and children
    // list (60), and the innermost empty object (1).
    EXPECT_TRUE(SceneLoader::get().load("Bad")) << SceneLoader::get().lastError();
}

// A refused load must not disturb what is running, neither at once nor at the next frame.
TEST_F(SceneFiles, BadLoadLeavesTheCurrentSceneRunning) {
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    write("scenes/bad.json", R"({"objects": [{"components": [{"type": "Probe", "speed": true}]}]})");
    EXPECT_FALSE(SceneLoader::get().load("Bad"));
    // An accepted load switches scenes during a frame, so one frame is run here to show that the
    // refused load left nothing waiting to switch.
    engine.frame(1 / 60.f);
    EXPECT_EQ(engine.scene().name(), "First");
    EXPECT_NE(engine.scene().find("One"), nullptr);
}

// Variant takes the objects of second.json, changes one field of one component and adds an object
// of its own.
TEST_F(SceneFiles, ASceneBuildsOnAnotherWithTheValuesItSets) {
    // Replaces the list from SetUp, which has no Variant entry, before any engine or loader is
    // used.
    write("build.json", R"({"scenes": [{"name": "Second", "file": "scenes/second.json"},
                                       {"name": "Variant", "file": "scenes/variant.json"}]})");
    write("scenes/variant.json", R"({"base": "scenes/second.json", "set": {"Two:Probe": {"label": "changed"}},
        "objects": [{"name": "Four", "components": [{"type": "Probe", "target": "@Three"}]}]})");
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("Variant");
    ASSERT_NE(engine.scene().find("Two"), nullptr);
    EXPECT_EQ(engine.scene().find("Two")->getComponent<Probe>()->label, "changed");
    // Only label was set, so the target given in the base file must survive the override.
    EXPECT_EQ(engine.scene().find("Two")->getComponent<Probe>()->target.get(), engine.scene().find("Three"));
    // Four comes from the variant's own file but refers to an object of the base, so references
    // have to resolve across the combined scene.
    EXPECT_EQ(engine.scene().find("Four")->getComponent<Probe>()->target.get(), engine.scene().find("Three"));
    // The base itself is untouched.
    SceneLoader::get().loadNow("Second");
    // Loading the base after the variant would show "changed" if the set values had been written
    // into data the two scenes share.
    EXPECT_EQ(engine.scene().find("Two")->getComponent<Probe>()->label, "two");
}

TEST_F(SceneFiles, ForwardReferencesResolve) {
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("Second");
    Probe* p = engine.scene().find("Two")->getComponent<Probe>();
    // Asserted, not just expected, because the next line follows the reference.
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name, "Three");
}

// Checks when hooks run for an object made from a template while a scene is already running.
TEST_F(SceneFiles, TemplateCopyRunsCreateInsideTheCallAndBeginBeforeItsFirstFrame) {
    write("templates/pair.json",
          R"({"object": {"name": "Pair", "components": [{"type": "Probe", "label": "top",
        "partner": "@Pair/Low"}], "children": [{"name": "Low", "components": [{"type": "Probe", "label": "low"}]}]}})");
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    engine.frame(1 / 60.f);
    // The frame above lets First's own Probe finish starting; clearing the log afterwards leaves
    // only entries caused by the copies.
    hookLog().clear();
    auto t = loadTemplate("pair");
    SceneObject& copy = instantiate(*t, vec3(1, 2, 3), quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name, "Pair");
    // No frame has run since instantiate, so these four hooks ran inside the call. Each object is
    // created and activated before its child is.
    EXPECT_EQ(hookLog(),
              (std::vector<std::string>{"top.create", "top.activate", "low.create", "low.activate"}));
    EXPECT_EQ(copy.getComponent<Probe>()->partner.get(),
              copy.transform().find("Low")->object().getComponent<Probe>())
        << "a template's references point into the copy";
    // A second copy from the same template must point at its own Low, not at the first copy's.
    SceneObject& second = instantiate(*t);
    EXPECT_NE(second.getComponent<Probe>()->partner.get(), copy.getComponent<Probe>()->partner.get());
    engine.frame(1 / 60.f);
    // Two copies with two Probes each logged create and activate, 2 x 2 x 2 = 8 entries. The frame
    // adds 4 more, one for each new Probe.
    EXPECT_EQ(hookLog().size(), 12u);
    EXPECT_EQ(copy.getComponent<Probe>()->frames, 1);
}

// The scene entry overrides name and position, while tag and count, which it does not mention,
// keep the template's values.
TEST_F(SceneFiles, TemplateInstanceInASceneTakesOverrides) {
    write("templates/thing.json",
          R"({"object": {"name": "Thing", "tag": "Enemy", "components": [{"type": "Probe", "count": 4}]}})");
    // Low has no components here, so a Probe found on it later can only come from the scene's
    // attach entry.
    write("templates/pair.json", R"({"object": {"name": "Pair", "children": [{"name": "Low"}]}})");
    write("scenes/first.json",
          R"({"objects": [{"template": "thing", "name": "Renamed", "position": [5, 0, 0]},
        {"template": "pair", "attach": {"Low": [{"type": "Probe", "count": 9, "target": "@Renamed"}]}}]})");
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    SceneObject* o = engine.scene().find("Renamed");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, "Enemy");
    EXPECT_EQ(o->getComponent<Probe>()->count, 4);
    EXPECT_FLOAT_EQ(o->transform().position().x, 5.0f);
    Probe* attached = engine.scene().find("Pair/Low")->getComponent<Probe>();
    ASSERT_NE(attached, nullptr) << "attach puts components inside the copy";
    EXPECT_EQ(attached->count, 9);
    // "@Renamed" exists only in the scene, not in pair.json, so it resolves only if the lookup
    // starts from the scene.
    EXPECT_EQ(attached->target.get(), o) << "attached components resolve paths in the scene's own file";
}

// A template may name a registered generator in place of a literal "object"; the generator gets
// the parameters and returns the tree as JSON.
TEST_F(SceneFiles, TemplateFileCanAskCodeToWriteItsTree) {
    registerTemplateGenerator("row", [](const Json& p, ReadContext& ctx) {
        if (!p.contains("count") || !p["count"].is_number_integer()) {
            // While this scope lives, the context's pointer includes "count", so the failure is
            // reported at /count. fail throws, so the loop below never sees a missing or
            // non-integer count.
            ReadContext::Scope s(ctx, "count");
            ctx.fail("a whole number of children");
        }
        Json node = {{"name", "Row"}, {"children", Json::array()}};
        // A count of 3 yields Item0, Item1 and Item2, each with a Probe whose count is its index.
        // The extra braces around the component make "components" a list of one object rather than
        // a bare object.
        for (int i = 0; i < p["count"].get<int>(); ++i)
            node["children"].push_back(
                {{"name", "Item" + std::to_string(i)}, {"components", {{{"type", "Probe"}, {"count", i}}}}});
        return node;
    });
    write("templates/row.json", R"({"generate": "row", "count": 3})");
    write("templates/badrow.json", R"({"generate": "row", "count": "many"})");
    write("templates/nogen.json", R"({"generate": "nothing"})");
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    SceneObject& row = instantiate(*loadTemplate("row"));
    ASSERT_EQ(row.transform().childCount(), 3u);
    // The last index is checked: Item2 carrying 2 shows that the loop value reached the component.
    EXPECT_EQ(row.transform().find("Item2")->object().getComponent<Probe>()->count, 2);
    try {
        loadTemplate("badrow");
        ADD_FAILURE() << "a bad parameter must be refused";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("badrow.json: at /count: expected a whole number"),
                  std::string::npos)
            << e.what();
    }
    // No generator is registered as "nothing", so the load throws instead of giving an empty
    // template.
    EXPECT_THROW(loadTemplate("nogen"), ContentError);
}

// Follows one asynchronous load through its three stages: progress climbs to 0.9, stays there
// while activation is withheld, then completes once released.
TEST_F(SceneFiles, BackgroundLoadReportsProgressAndHoldsActivation) {
    std::string big = R"({"objects": [)";
    // Adds 3000 objects, O0 to O2999, with a comma before each one but the first so the text stays
    // valid JSON.
    for (int i = 0; i < 3000; ++i)
        big += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
               R"(", "components": [{"type": "Probe"}]})";
    write("scenes/second.json", big + "]}");
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    auto op = SceneLoader::get().loadAsync("Second");
    // Must be cleared before the first frame runs, or the load could activate as soon as it is
    // ready.
    op->allowSceneActivation = false;
    float last = 0;
    // Progress stops at 0.9 while activation is held, so that is the exit. The cap of 2000 rounds
    // makes a stalled load fail the check below instead of hanging the test.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        engine.frame(1 / 60.f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << op->error();
    // Extra frames with everything ready show that the wait is caused by the flag and not by
    // unfinished work.
    for (int i = 0; i < 5; ++i) engine.frame(1 / 60.f);
    EXPECT_EQ(engine.scene().name(), "First") << "held back until released";
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    engine.frame(1 / 60.f);
    EXPECT_EQ(engine.scene().name(), "Second");
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // Exactly 3000 means that First's object went away with its scene.
    EXPECT_EQ(engine.scene().objectCount(), 3000u);
}

TEST_F(SceneFiles, LoadByBuildPosition) {
    Engine engine;
    installScene(engine);
    SceneLoader::get().loadNow("First");
    // A true result means the request was accepted; the scene itself changes in the frame that
    // follows.
    EXPECT_TRUE(SceneLoader::get().load(1));
    engine.frame(1 / 60.f);
    EXPECT_EQ(engine.scene().name(), "Second");
    // The list has three entries, so 9 is out of range and is refused by the return value.
    EXPECT_FALSE(SceneLoader::get().load(9));
}

}  // namespace
}  // namespace ws::test
