// Effects decoded once and shared between sources, music streamed from its file, and a run that
// reads no sound files.
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/ToneWav.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <fstream>

using namespace Engine;

namespace {

class ClipKindsTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ZoltTest::WriteToneWav(folder / "Sounds" / "Tone.wav", 4.0f, 22050);
        ZoltTest::WriteToneWav(folder / "Sounds" / "Other.wav", 4.0f, 22050);
        // Not a sound: decoding it fails, which tells whether it was read.
        std::ofstream(folder / "Sounds" / "Broken.wav") << "this is not a sound file";
        Application::SetAssetsPath(folder.Path());
        Application::SetHeadless(true);
        audio = &AudioSystem::Install(*world);
        ASSERT_TRUE(audio->IsOpen()) << audio->Error();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Application::SetAssetsPath({});
        Application::SetHeadless(false);
    }
    AudioSource* MakeSource(const char* name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    ZoltTest::TempFolder folder;
    AudioSystem* audio = nullptr;
};

TEST_F(ClipKindsTest, AnEffectIsDecodedOnceAndSharedBetweenItsSources) {
    auto first = AudioClip::Load("Sounds/Tone");
    auto again = AudioClip::Load("Sounds/Tone");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(AudioClip::Load("Sounds/Other").get(), first.get());
    EXPECT_FALSE(first->Streamed());
}

// A shared clip may play on a channel another source played it on before: each source answers
// for its own sound only.
TEST_F(ClipKindsTest, ASourceWhoseSoundEndedDoesNotTakeOverTheNextSourcesSoundOfTheSameClip) {
    AudioSource* first = MakeSource("first");
    AudioSource* second = MakeSource("second");
    first->Clip = second->Clip = AudioClip::Load("Sounds/Tone");
    first->Play();
    ASSERT_TRUE(first->IsPlaying());
    Mix_HaltChannel(-1); // its sound runs out
    ASSERT_FALSE(first->IsPlaying());
    second->Play(); // on the channel that is free again: the one the first source had
    ASSERT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    first->Stop();
    first->SetVolume(0);
    EXPECT_TRUE(second->IsPlaying()) << "stopping the first source stopped the second one's sound";
}

TEST_F(ClipKindsTest, MusicIsStreamedAndOneStreamedClipPlaysAtATime) {
    auto tone = AudioClip::Stream("Sounds/Tone");
    auto other = AudioClip::Stream("Sounds/Other");
    ASSERT_NE(tone, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(tone->Streamed());
    EXPECT_EQ(tone->Chunk(), nullptr) << "nothing decoded in memory";
    EXPECT_NEAR(tone->Length(), 4.0f, 0.05f);
    EXPECT_EQ(AudioClip::Stream("Sounds/Missing"), nullptr);

    AudioSource* music = MakeSource("music");
    AudioSource* next = MakeSource("next");
    music->Clip = tone;
    music->Loop = true;
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());

    // Another streamed clip takes the stream over, even while the first fades out.
    music->FadeOut(5);
    next->Clip = other;
    next->Play();
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    music->Stop();
    EXPECT_TRUE(next->IsPlaying()) << "a source that lost the stream does not stop it";
    next->Stop();
    EXPECT_FALSE(next->IsPlaying());
}

TEST_F(ClipKindsTest, ARunThatReadsNoSoundFilesGivesNamedSilentClipsAndPlaysNothing) {
    audio->SetReadsSoundFiles(false);
    for (auto load : {&AudioClip::Load, &AudioClip::Stream}) {
        auto broken = load("Sounds/Broken");
        ASSERT_NE(broken, nullptr) << "the file was read: a broken file gives no clip";
        EXPECT_TRUE(broken->Silent());
        EXPECT_EQ(broken->Name(), "Broken");
        EXPECT_EQ(load("Sounds/Missing"), nullptr) << "a missing sound is still missing";
        AudioSource* source = MakeSource("source");
        source->Clip = load("Sounds/Tone");
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
    }
    audio->SetReadsSoundFiles(true);
    EXPECT_EQ(AudioClip::Load("Sounds/Broken"), nullptr);
    EXPECT_EQ(AudioClip::Stream("Sounds/Broken"), nullptr);
}

} // namespace
