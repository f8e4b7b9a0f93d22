/*
 * Runs audio sources as components inside a whole engine, with a null backend as the device so
 * that the voices it was given can be inspected. The fixture writes one good and one broken WAV
 * into a temporary folder, gives that folder to the engine as content and installs an AudioSystem
 * over the backend. Tests make a source from JSON or directly in the scene, call play() and step
 * engine.runFrame(). The first frame after play() starts the sound and does not move it, so
 * positions count from the second frame.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/register.h"
#include "engine/core/engine.h"
#include "engine/core/object_loader.h"
#include "test_tones.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AudioSourceTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its engine are built, because the tests name
    // AudioSource in JSON and load AudioClip by name.
    static void SetUpTestSuite() { registerAudio(); }

    // The members are initialised before this body runs, so the folder exists and the engine is
    // already built on it when the two files are written. That is early enough, as the clips are
    // loaded later, in the tests.
    AudioSourceTest() {
        std::ofstream(folder / "audio" / "tick.wav", std::ios::binary).write(
            reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        std::ofstream(folder / "audio" / "broken.wav") << "RIFF but not really";
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, since the AudioSystem owns the backend from then on. The pointer
        // holds as long as that system does.
        null = backend.get();
        audio = &engine.setService<AudioSystem>(std::make_shared<AudioSystem>(std::move(backend)));
    }
    ~AudioSourceTest() override { fs::remove_all(folder); }

    // Builds an object the way content does, with the engine's assets and templates, and hands it
    // to the scene, which the returned reference depends on. A ContentError from the build passes
    // through to the caller.
    GameObject& load(const Json& entry) {
        LoadContext context("test entry", engine.assets(), &engine.templates());
        return engine.scene().adopt(ObjectLoader(context, &engine.project()).build(entry));
    }

    // The process id keeps test programs that run at the same time out of each other's folder.
    // This member must stay declared above the engine, whose initialiser uses it.
    fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("tumbleway-audio-" + std::to_string(getpid()));
        fs::create_directories(f / "audio");
        return f;
    }();
    std::vector<std::uint8_t> wav = encodeWav(testing::tone(1.0));
    Engine engine{Content({folder}), ProjectSettings{}};
    // Neither pointer owns anything: the engine's audio service holds the backend, and the engine
    // holds the service.
    NullAudioBackend* null = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, ContentSetsTheFieldsAndLoadsTheClipByName) {
    GameObject& speaker = load(Json::parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "audio/tick.wav", "output": "SFX", "loop": true,
         "volume": 0.5, "spatialBlend": 1, "ignoreListenerPause": true}]})"));
    const AudioSource* source = speaker.getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    // The clip carries its content name, not the path of the temporary file it was read from.
    EXPECT_EQ(source->clip->name(), "audio/tick.wav");
    EXPECT_DOUBLE_EQ(source->clip->length(), 1.0);
    EXPECT_EQ(source->output, MixerGroup::Sfx);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->ignoreListenerPause);
    EXPECT_EQ(engine.assets().load<AudioClip>("audio/tick.wav"), source->clip);  // one clip, shared
}

TEST_F(AudioSourceTest, BrokenContentNamesTheFault) {
    struct Case {
        const char* component;
        const char* mentions;
    };
    // What the message must contain depends on the fault: the JSON path of a bad field, the name
    // of a missing file, or the decoder's own reason for a broken one.
    const Case cases[] = {
        {R"({"type": "AudioSource", "output": "Voices"})", "/components/0/output"},
        {R"({"type": "AudioSource", "clip": "audio/missing.wav"})", "audio/missing.wav"},
        {R"({"type": "AudioSource", "clip": "audio/broken.wav"})", "not a RIFF/WAVE file"},
    };
    for (const Case& c : cases) {
        const Json entry = {{"name", "Speaker"}, {"components", Json::array({Json::parse(c.component)})}};
        try {
            load(entry);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
}

TEST_F(AudioSourceTest, PlaysWithTheFramesRealTimeEvenWhenGameTimeStands) {
    GameObject& object = engine.scene().createObject("Music");
    AudioSource& source = object.addComponent<AudioSource>();
    source.clip = engine.assets().load<AudioClip>("audio/tick.wav");
    source.play();
    engine.runFrame(0.1);  // the device starts it here
    engine.time().setTimeScale(0.0f);
    // With the time scale at zero these two frames still move the sound by 0.25 + 0.25 = 0.5 s.
    engine.runFrame(0.25);
    engine.runFrame(0.25);
    EXPECT_NEAR(source.time(), 0.5, 1e-6);
    EXPECT_TRUE(source.isPlaying());

    // Deactivating its object silences a source.
    ASSERT_EQ(null->heard().size(), 1u);
    object.setActive(false);
    // The source reports the stop at once, but the backend's voices are looked at after the next
    // frame.
    EXPECT_FALSE(source.isPlaying());
    engine.runFrame(0.1);
    EXPECT_TRUE(null->heard().empty());
}

TEST_F(AudioSourceTest, SpatialSoundsAreHeardFromTheListenersPlace) {
    GameObject& camera = engine.scene().createObject("Camera");
    camera.addComponent<AudioListener>();
    camera.transform().setPosition({0, 0, -10});
    GameObject& object = engine.scene().createObject("Speaker");
    object.transform().setPosition({0, 0, 10});  // 20 ahead of the camera
    AudioSource& source = object.addComponent<AudioSource>();
    source.clip = engine.assets().load<AudioClip>("audio/tick.wav");
    source.spatialBlend = 1.0f;
    source.loop = true;
    source.play();
    engine.runFrame(0.1);
    ASSERT_EQ(null->heard().size(), 1u);
    // Gain falls as one over the distance: z runs from -10 to 10, so 20 units give 0.05. The
    // direction is relative to the listener and keeps its length, hence 20 and not 1.
    EXPECT_NEAR(null->heard()[0].gain, 1.0f / 20.0f, 1e-5f);
    EXPECT_NEAR(null->heard()[0].direction.z, 20.0f, 1e-4f);

    // The source moves with its object; the listener with the camera.
    object.transform().setPosition({-10, 0, -10});
    engine.runFrame(0.1);
    EXPECT_NEAR(null->heard()[0].direction.x, -10.0f, 1e-4f);
    EXPECT_NEAR(null->heard()[0].gain, 0.1f, 1e-5f);
}

TEST_F(AudioSourceTest, ListenerPauseAndClonesKeepTheirOwnState) {
    GameObject& object = engine.scene().createObject("Speaker");
    AudioSource& source = object.addComponent<AudioSource>();
    source.clip = engine.assets().load<AudioClip>("audio/tick.wav");
    source.loop = true;
    source.play();
    engine.runFrame(0.1);
    engine.runFrame(0.2);

    GameObject& copy = engine.instantiate(object);
    AudioSource& cloned = *copy.getComponent<AudioSource>();
    EXPECT_EQ(cloned.clip, source.clip);
    EXPECT_TRUE(cloned.loop);
    // A clone that also copied the playback would start a second voice without anyone calling
    // play() on it.
    EXPECT_FALSE(cloned.isPlaying());  // fields are copied, playback is not

    audio->setListenerPaused(true);
    engine.runFrame(0.3);
    // The first frame started the sound and the second moved it to 0.2. The 0.3 s under pause add
    // nothing, and the same step after the pause brings it to 0.5.
    EXPECT_NEAR(source.time(), 0.2, 1e-6);
    EXPECT_TRUE(null->heard().empty());
    audio->setListenerPaused(false);
    engine.runFrame(0.3);
    EXPECT_NEAR(source.time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, EngineWithoutAnAudioServiceGetsASilentOne) {
    // No AudioSystem is set on this engine, so the source has to work with the one that
    // AudioSystem::of() finds for it. Time still runs there: two frames of 0.1 s leave the
    // position at 0.1.
    Engine bare{Content({folder}), ProjectSettings{}};
    AudioSource& source = bare.scene().createObject("Speaker").addComponent<AudioSource>();
    source.clip = bare.assets().load<AudioClip>("audio/tick.wav");
    source.play();
    bare.runFrame(0.1);
    bare.runFrame(0.1);
    EXPECT_FALSE(AudioSystem::of(bare).hasDevice());
    EXPECT_NEAR(source.time(), 0.1, 1e-6);
}

}  // namespace
}  // namespace engine
