/*
 * Runs the audio system on its silent device and checks clip loading, the states of a source and
 * the end of its sound when its object goes away. The fixture writes a short tone into a temporary
 * assets folder, switches the application to headless and then installs the audio system in the
 * test world. Assets path and headless mode are global settings, so they are put back after each
 * case. Where a source's own answer is not enough, the mixer is asked how many channels sound.
 */
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/ToneWav.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

class AudioTest : public ZoltTest::TestWorld {
protected:
    // The order counts: the world must exist before Install is given it, and headless must be set
    // before the audio system opens its device.
    void SetUp() override {
        TestWorld::SetUp();
        std::filesystem::create_directories(folder / "Sounds");
        ZoltTest::WriteToneWav(folder / "Sounds" / "Tone.wav", 2.0f, 22050);
        Application::SetAssetsPath(folder.Path());
        Application::SetHeadless(true);
        audio = &AudioSystem::Install(*world);
    }
    void TearDown() override {
        TestWorld::TearDown();
        Application::SetAssetsPath({});
        Application::SetHeadless(false);
    }
    ZoltTest::TempFolder folder;
    // Not owned here; set by SetUp and of no use once the world is torn down.
    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, HeadlessOpensTheSilentDevice) {
    ASSERT_TRUE(audio->IsOpen()) << audio->Error();
    EXPECT_TRUE(audio->IsSilent());
}

TEST(AudioDeviceTest, HeadlessStaysSilentWhateverTheEnvironmentAsksFor) {
    ZoltTest::TempFolder folder;
    const auto recording = folder / "heard.raw";
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, since setenv may invalidate the pointer getenv gave. Afterwards that pointer
    // only tells whether the variable was set.
    std::string saved = before ? before : "";
    // SDL's disk driver writes the sound to the file named below, so that file would betray a
    // device opened as the environment asks.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    Application::SetHeadless(true);
    {
        // The inner block closes the audio system before the file is looked for.
        AudioSystem audio;
        // EXPECT rather than ASSERT, so that a failure still reaches the lines restoring the
        // environment.
        EXPECT_TRUE(audio.IsOpen()) << audio.Error();
        EXPECT_TRUE(audio.IsSilent());
    }
    Application::SetHeadless(false);
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_FALSE(std::filesystem::exists(recording)) << "nothing may be written where a player could hear it";
}

TEST_F(AudioTest, ClipsLoadByPathWithoutExtension) {
    auto clip = AudioClip::Load("Sounds/Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Tone");
    EXPECT_NEAR(clip->Length(), 2.0f, 0.05f);
    EXPECT_EQ(AudioClip::Load("Sounds/Missing"), nullptr);
}

TEST_F(AudioTest, SourcePlaysPausesAndStops) {
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->Clip = AudioClip::Load("Sounds/Tone");
    // Looping keeps the two-second tone from running out between the checks.
    source->Loop = true;
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // Volume is capped at 1, so 3 reads back as 1.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

/// Channels of the mixer that are sounding now (the device's own count, not the sources' word).
int SoundingChannels() {
    // With -1 the mixer counts all its channels. A paused channel still counts, and streamed music
    // does not.
    return Mix_Playing(-1);
}

TEST_F(AudioTest, DestroyingOrSwitchingOffTheObjectStopsItsSound) {
    ASSERT_TRUE(audio->IsOpen()) << audio->Error();
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        GameObject* o = GameObject::Create("s");
        auto* source = o->AddComponent<AudioSource>();
        source->Clip = AudioClip::Load("Sounds/Tone");
        source->Loop = true; // a looping clip never ends by itself
        source->Play();
        // Exactly one, which also shows that the round before left no channel sounding.
        ASSERT_EQ(SoundingChannels(), 1);
        Ref<AudioSource> ref(source);
        if (destroy)
            DestroyImmediate(o);
        else
            o->SetActive(false);
        EXPECT_EQ(SoundingChannels(), 0);
        // The reference turns false once its source is destroyed, but a source that is merely
        // switched off still exists.
        EXPECT_EQ(static_cast<bool>(ref), !destroy);
        if (!destroy) DestroyImmediate(o);
    }
}

TEST_F(AudioTest, SourceWithoutClipStaysQuietEvenAfterPlayingOne) {
    ASSERT_TRUE(audio->IsOpen()) << audio->Error();
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(SoundingChannels(), 0);
    // With a clip the same call sounds...
    source->Clip = AudioClip::Load("Sounds/Tone");
    source->Loop = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(SoundingChannels(), 1);
    // ...and without it again, Play ends that sound and starts none.
    source->Clip = nullptr;
    // Play lets go of the earlier sound even with no clip to start; the loop would otherwise go on
    // for good.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(SoundingChannels(), 0);
}

} // namespace
