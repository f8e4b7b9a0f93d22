// The game's own clips, as the build writes them (effects as WAV, music as Ogg Vorbis), through
// the engine's clip loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ContentClips, EveryBuiltClipLoadsByNameAndPlaysToItsEnd) {
    registerAudio();
    const Content content = Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS);
    Engine engine{content, ProjectSettings{}};
    AudioSource& source = engine.scene().createObject("Speaker").addComponent<AudioSource>();

    std::size_t clips = 0;
    for (const fs::path& root : content.roots()) {
        if (!fs::is_directory(root / "audio")) continue;
        for (const auto& entry : fs::directory_iterator(root / "audio")) {
            if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") continue;
            const std::string name = "audio/" + entry.path().filename().string();
            const std::shared_ptr<AudioClip> clip = engine.assets().load<AudioClip>(name);
            ++clips;
            EXPECT_GT(clip->length(), 0.01) << name;
            source.clip = clip;
            source.play();
            engine.runFrame(0.0);
            engine.runFrame(clip->length() * 0.5);
            EXPECT_TRUE(source.isPlaying()) << name;
            engine.runFrame(clip->length() * 0.5 + 0.01);
            EXPECT_FALSE(source.isPlaying()) << name;
        }
    }
    // The build writes the clips into its content folder before the tests run.
    EXPECT_GE(clips, 10u) << "no synthesised clips under " << TUMBLEWAY_CONTENT_DIRS;
}

}  // namespace
}  // namespace engine
