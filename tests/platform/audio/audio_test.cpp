/*
 * Plays short generated tones through AudioSource components and through bare devices, and checks
 * playing state and position against the time stepped. The scene tests run muted: each builds a
 * scene from JSON text with a listener in it, starts sources, runs some game time and compares
 * time() within a small tolerance. Other tests open a device directly and feed it updates until a
 * clip ends. The last one loads clips by registered name and by generator, and checks the place
 * and wording of load errors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/register_types.h"
#include "platform/core/json.h"
#include "support/test_scene.h"

namespace ws {
namespace {

using test::TestScene;

void registerOnce() {
    // The registry is shared by the whole process while SetUp runs for each test, so a static
    // initialiser makes the registration happen once.
    static bool done = [] {
        registerAudioTypes(Registry::global());
        return true;
    }();
    (void)done;
}

// A muted engine: the silent output advances exactly with the frames the test steps.
class Audio : public ::testing::Test {
  protected:
    void SetUp() override { registerOnce(); }
    // `sources` is spliced into the object list after the listener, so it must be one or more JSON
    // objects joined by commas.
    std::unique_ptr<TestScene> scene(const std::string& sources) {
        return std::make_unique<TestScene>(
            R"({"objects": [{"name": "Hunter", "components": [{"type": "AudioListener"}]}, )" + sources +
                "]}",
            [](Engine& e) { installAudio(e, true); });
    }
};

// `extra` goes inside the component right after the clip, so it has to bring its own leading
// comma, as in `, "pitch": 2`.
std::string source(const std::string& name, double seconds, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "playOnAwake": false, )" +
           R"("clip": {"gen": "tone", "seconds": )" + std::to_string(seconds) + "}" + extra + "}]}";
}

TEST_F(Audio, PlaysUntilTheClipEndsOrIsStopped) {
    auto t = scene(source("Shot", 0.5) + ", " + source("Click", 0.5));
    auto& shot = t->get<AudioSource>("Shot");
    auto& click = t->get<AudioSource>("Click");
    EXPECT_FALSE(shot.isPlaying());
    shot.play();
    click.play();
    EXPECT_TRUE(shot.isPlaying());
    t->run(0.3);
    EXPECT_NEAR(shot.time(), 0.3f, 0.02f);
    click.stop();
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(shot.isPlaying());
    // 0.55 s in total, past the end of the 0.5 s clip.
    t->run(0.25);
    EXPECT_FALSE(shot.isPlaying());
}

TEST_F(Audio, PlayOnAwakeAndLoopKeepPlaying) {
    auto t = scene(R"({"name": "Wind", "components": [{"type": "AudioSource", "loop": true,
                       "clip": {"gen": "tone", "seconds": 0.1}}]})");
    auto& wind = t->get<AudioSource>("Wind");
    // 1.05 s is ten full rounds of the 0.1 s clip and half of another, hence the expected position
    // of 0.05 s.
    t->run(1.05);
    EXPECT_TRUE(wind.isPlaying());
    EXPECT_NEAR(wind.time(), 0.05f, 0.02f) << "a loop starts over from the beginning";
    wind.object().setActive(false);  // a source that goes inactive falls silent
    EXPECT_FALSE(wind.isPlaying());
}

TEST_F(Audio, OneShotPlaysOverTheClipWithoutRestartingIt) {
    auto t = scene(source("Rifle", 1.0));
    auto& rifle = t->get<AudioSource>("Rifle");
    // The clip gets its own name before it is added to the library, and the returned handle is
    // what the source plays.
    auto bang = addAudioClip([] {
        AudioClip c = makeTone({{"seconds", 0.2}});
        c.name = "test_bang";
        return c;
    }());
    rifle.playOneShot(bang);
    // No clip was started with play(), so a one-shot alone is enough for the source to count as
    // playing, until its 0.2 s are over.
    EXPECT_TRUE(rifle.isPlaying());
    t->run(0.3);
    EXPECT_FALSE(rifle.isPlaying());

    rifle.play();
    t->run(0.2);
    rifle.playOneShot(bang, 0.5f);
    rifle.playOneShot(bang);  // overlapping shots
    t->run(0.3);
    // The position is that of the main clip: 0.2 s before the shots and 0.3 s after. Had a
    // one-shot restarted it, it would read about 0.3.
    EXPECT_NEAR(rifle.time(), 0.5f, 0.02f);
    EXPECT_TRUE(rifle.isPlaying());
    rifle.stop();  // takes the one-shots with it
    EXPECT_FALSE(rifle.isPlaying());
}

TEST_F(Audio, PitchSetsPlaybackSpeed) {
    auto t = scene(source("Low", 2.0, R"(, "pitch": 0.5)") + ", " + source("Normal", 2.0) + ", " +
                   source("High", 2.0, R"(, "pitch": 2)"));
    const std::pair<const char*, float> cases[] = {{"Low", 0.5f}, {"Normal", 1.0f}, {"High", 2.0f}};
    for (auto [name, pitch] : cases) t->get<AudioSource>(name).play();
    // Half a second moves the three sources to 0.25, 0.5 and 1.0 s. The clips last 2 s, so even
    // the fastest is still inside its clip.
    t->run(0.5);
    for (auto [name, pitch] : cases)
        EXPECT_NEAR(t->get<AudioSource>(name).time(), 0.5f * pitch, 0.03f) << name;

    // A change while playing takes effect at the next frame.
    auto& normal = t->get<AudioSource>("Normal");
    normal.pitch = 3.0f;
    // Measured from here, 0.2 s at pitch 3 should add 0.6 s. That takes the position to about 1.1
    // s, short of the clip's end.
    const float before = normal.time();
    t->run(0.2);
    EXPECT_NEAR(normal.time() - before, 0.6f, 0.05f);
}

TEST_F(Audio, GlobalPauseHoldsEverySourceAndResumesWhereItWas) {
    auto t = scene(source("Music", 2.0) + ", " + source("Later", 2.0) + ", " + source("Done", 0.1));
    auto& music = t->get<AudioSource>("Music");
    auto& later = t->get<AudioSource>("Later");
    auto& done = t->get<AudioSource>("Done");
    music.play();
    done.play();
    t->run(0.3);
    ASSERT_FALSE(done.isPlaying());

    // The pause is static and belongs to no single source, so it has to be lifted again below or
    // it could reach into later tests.
    AudioListener::setPaused(true);
    EXPECT_TRUE(AudioListener::paused());
    later.play();  // played during the pause: waits for it to end
    // A paused source still counts as playing although its position stands still; a second of
    // running must move neither source.
    t->run(1.0);
    EXPECT_NEAR(music.time(), 0.3f, 0.02f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(later.isPlaying());
    EXPECT_FLOAT_EQ(later.time(), 0.0f);
    EXPECT_FALSE(done.isPlaying());  // a clip that had ended stays ended

    AudioListener::setPaused(false);
    EXPECT_FALSE(done.isPlaying());
    t->run(0.2);
    EXPECT_NEAR(music.time(), 0.5f, 0.02f);
    // Its clock starts when the pause ends and not when play() was called, so it has only the last
    // 0.2 s behind it.
    EXPECT_NEAR(later.time(), 0.2f, 0.02f);
}

TEST_F(Audio, MissingDeviceFallsBackToTheSilentOutput) {
    std::shared_ptr<AudioDevice> d;
    // Asking for a device that does not exist must give a working but inaudible one and not throw,
    // so a machine without sound can still run the game.
    ASSERT_NO_THROW(d = openAudioDevice(AudioDeviceOptions{false, "no such sound card"}));
    EXPECT_FALSE(d->audible());
    auto clip = std::make_shared<const AudioClip>(makeTone({{"seconds", 0.1}}));
    VoiceId v = d->createVoice();
    d->play(v, clip, {});
    EXPECT_TRUE(d->isPlaying(v));
    // Ten updates of 1/60 s are about 0.17 s, beyond the 0.1 s clip. The silent output keeps time
    // from these steps alone, so no waiting is needed.
    for (int i = 0; i < 10; ++i) d->update(1.0f / 60.0f);
    EXPECT_FALSE(d->isPlaying(v));
}

// Under CTest the default output is OpenAL's null driver, which plays in real time.
TEST_F(Audio, DefaultOutputPlaysAClipToItsEnd) {
    auto d = openAudioDevice({});
    auto clip = std::make_shared<const AudioClip>(makeTone({{"seconds", 0.05}}));
    VoiceId v = d->createVoice();
    d->play(v, clip, {});
    EXPECT_TRUE(d->isPlaying(v));
    // Real time has to pass here, so each round sleeps 10 ms. 200 rounds give the 0.05 s clip
    // about two seconds before the test fails.
    for (int i = 0; i < 200 && d->isPlaying(v); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        d->update(0.01f);
    }
    EXPECT_FALSE(d->isPlaying(v));
}

TEST_F(Audio, ClipsComeFromGeneratorsOrCode) {
    Engine e;
    installAudio(e, true);  // the loader and the tone generator
    addAudioClip(AudioClip{"test_click", 8000, std::vector<int16_t>(80, 3277)});
    // The context starts deep inside a file, so the pointers expected below show that a loader
    // adds to the place it was given.
    ReadContext ctx("menu.json", "/objects/0/components/0/clip");
    auto named = AssetLibrary::global().load<AudioClip>(Json("audioclip:test_click"), ctx);
    EXPECT_EQ(named->samples.size(), 80u);
    auto tone = AssetLibrary::global().load<AudioClip>(
        Json{{"gen", "tone"}, {"seconds", 0.5}, {"sampleRate", 8000}}, ctx);
    // 0.5 s at 8000 samples a second.
    EXPECT_EQ(tone->samples.size(), 4000u);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);

    struct Bad {
        Json desc;
        const char* pointer;
        const char* says;
    };
    // An unknown generator is reported at its "gen" key. A parameter of the wrong type and a
    // missing "gen" are reported at the clip itself, so there the message must name the field.
    const Bad bad[] = {
        {"audioclip:nothing", "/objects/0/components/0/clip", "nothing"},
        {{{"gen", "thunder"}}, "/objects/0/components/0/clip/gen", "thunder"},
        {{{"gen", "tone"}, {"frequency", "high"}}, "/objects/0/components/0/clip", "frequency"},
        {{{"seconds", 1}}, "/objects/0/components/0/clip", "gen"},
    };
    for (const Bad& b : bad) {
        try {
            AssetLibrary::global().load<AudioClip>(b.desc, ctx);
            ADD_FAILURE() << "accepted " << b.desc.dump();
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "menu.json");
            EXPECT_EQ(e.pointer(), b.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ws
