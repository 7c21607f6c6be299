#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

/// Writes a mono 16-bit PCM WAV of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& path, float seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 50) * 40));
}

class AudioTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::filesystem::create_directories(folder / "Sounds");
        WriteWav(folder / "Sounds" / "Tone.wav", 2.0f);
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
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    Application::SetHeadless(true);
    {
        AudioSystem audio;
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
    source->Loop = true;
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DestroyingTheObjectStopsItsSound) {
    GameObject* o = GameObject::Create("s");
    auto* source = o->AddComponent<AudioSource>();
    source->Clip = AudioClip::Load("Sounds/Tone");
    source->Play();
    Ref<AudioSource> ref(source);
    DestroyImmediate(o);
    EXPECT_FALSE(ref);
}

TEST_F(AudioTest, SourceWithoutClipStaysQuiet) {
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
