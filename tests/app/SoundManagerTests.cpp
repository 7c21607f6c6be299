/*
 * Tests SoundManager on an audio system that runs headless, with tone files written to a temporary
 * folder in place of the game's sounds. Effects take a source from a fixed pool per channel and
 * hand back a token for it, while music runs through one source of its own. A second fixture
 * points the assets path at the game's own sounds and checks only that each clip loads and has a
 * sensible length. The assets path and the headless flag are static settings, so both fixtures set
 * them before installing the audio system and put them back after each test.
 */
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "support/ToneWav.h"

#include "app/SoundManager.h"

#include "engine/Application.h"
#include "engine/audio/AudioSystem.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <utility>

using namespace Zolt::Services;
using Engine::AudioSource;
using Engine::LogType;

namespace {

/// Long enough that nothing ends while a test runs.
constexpr float ToneSeconds = 8;

class SoundManagerTest : public ZoltTest::TestWorld {
protected:
    // The tones must be on disk and the assets path set before a test asks for a sound, and the
    // headless flag must be set before Install, because that is when the device is opened.
    void SetUp() override {
        TestWorld::SetUp();
        ZoltTest::EnableAllLogChannels();
        // There is a Goal1 and a Goal2 but no plain Goal, since a random goal effect picks between
        // the two numbered files.
        for (const char* effect : {"ClickAnywhere", "UnitsBallHit", "Goal1", "Goal2", "GamePreparation"})
            ZoltTest::WriteToneWav(folder / "Sounds" / "Effects" / (std::string(effect) + ".wav"),
                                   ToneSeconds);
        // No tone is called Game: AMissingMusicLeavesSilence needs that theme to have no file.
        for (const char* music : {"Menu", "Menu2", "Tournament", "Regular", "Sand", "Mud", "Neon"})
            ZoltTest::WriteToneWav(folder / "Sounds" / "Music" / (std::string(music) + ".wav"), ToneSeconds);
        Engine::Application::SetAssetsPath(folder.Path());
        Engine::Application::SetHeadless(true);
        audio = &Engine::AudioSystem::Install(*world);
        ASSERT_TRUE(audio->IsOpen()) << audio->Error();
        sound = SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        Step();
    }
    // The world goes first, while the assets path still leads to the tones. The static settings
    // are reset afterwards so that the next test doesn't inherit them.
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Application::SetAssetsPath({});
        Engine::Application::SetHeadless(false);
    }

    // Gives the current clip's name and the source's volume as one value, so a test can compare
    // both at once. A source without a clip gives an empty name with its real volume, and no
    // source at all gives -1, which no test expects. The volume is compared exactly, which works
    // because a test expects the same float literal that it passed in.
    std::pair<std::string, float> Music() const {
        AudioSource* music = sound->MusicSource();
        return {music && music->Clip ? music->Clip->Name() : std::string(), music ? music->Volume() : -1};
    }

    // Being a member, the folder outlives TearDown, so the files are still there while the world
    // is taken down.
    ZoltTest::TempFolder folder;
    Engine::AudioSystem* audio = nullptr;
    SoundManager* sound = nullptr;
};

// Fills each pool to the brim and asks for one more. For UI that means six calls that return a
// token and a seventh that returns null. It relies on ToneSeconds: a tone that ended during the
// loop would free its source, and the extra call would succeed.
TEST_F(SoundManagerTest, PoolsHaveTheirSizesAndTheOneBeyondIsSkippedWithItsLogLine) {
    const std::pair<SoundChannel, int> pools[] = {{SoundChannel::UI, 6},
                                                  {SoundChannel::Background, 2},
                                                  {SoundChannel::Game, 12},
                                                  {SoundChannel::UIPrimary, 2}};
    for (auto [channel, size] : pools) {
        SCOPED_TRACE(Quarnix::Core::EnumName(channel));
        EXPECT_EQ(sound->Pool(channel).size(), static_cast<size_t>(size));
        // Cleared for each channel, otherwise the skip line logged for the previous pool would
        // satisfy the check for this one.
        ClearLog();
        for (int i = 0; i < size; ++i)
            EXPECT_NE(sound->Play(channel, SoundEffect::UnitsBallHit), nullptr) << "effect " << i + 1;
        EXPECT_EQ(sound->Play(channel, SoundEffect::UnitsBallHit), nullptr);
        EXPECT_TRUE(
            Logged("[Sound]: Effect Sounds/Effects/UnitsBallHit was skipped because not free slots found"));
        EXPECT_TRUE(Logged("[Sound]: Effect UnitsBallHit is played"));
        // The refused call must not have stopped or taken over a running source, so the whole pool
        // is still playing.
        for (const auto& source : sound->Pool(channel))
            EXPECT_TRUE(source->IsPlaying());
    }
}

// Twelve plays fill the Game pool, which a thirteenth refused call confirms. Releasing one token
// must then be enough for the next effect to get a source, without a frame step in between.
TEST_F(SoundManagerTest, AFinishedEffectFreesItsSource) {
    std::vector<std::shared_ptr<SFXToken>> tokens;
    for (int i = 0; i < 12; ++i)
        tokens.push_back(sound->Play(SoundChannel::Game, SoundEffect::UnitsBallHit));
    ASSERT_EQ(sound->Play(SoundChannel::Game, SoundEffect::UnitsBallHit), nullptr);
    tokens[4]->Release();
    // The other eleven sources are still busy, so the one behind tokens[4] is the only one that
    // can be handed out. The check is about which source is given, not about whether the clip
    // sounds.
    auto again = sound->Play(SoundChannel::Game, SoundEffect::Goal);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Source(), tokens[4]->Source()) << "the first free source in pool order";
}

// Switching effects off does two separate things: new requests return null, and the pooled sources
// are muted. An effect that was already running keeps its source and is silenced through Mute, so
// switching back on only has to clear that flag.
TEST_F(SoundManagerTest, EffectsOffRefusesNewOnesAndMutesRunningOnesUntilSwitchedOn) {
    auto running = sound->Play(SoundChannel::Game, SoundEffect::UnitsBallHit);
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->Source()->IsPlaying());

    sound->IsSoundEffectEnabled(false);
    EXPECT_FALSE(sound->IsSoundEffectEnabled());
    EXPECT_EQ(sound->Play(SoundChannel::UI, SoundEffect::ClickAnywhere), nullptr);
    EXPECT_TRUE(running->Source()->Mute);
    // Idle sources must be muted too, not just the one that is running, so all four pools are
    // walked.
    for (SoundChannel channel :
         {SoundChannel::UI, SoundChannel::Background, SoundChannel::Game, SoundChannel::UIPrimary})
        for (const auto& source : sound->Pool(channel))
            EXPECT_TRUE(source->Mute) << Quarnix::Core::EnumName(channel);
    EXPECT_FALSE(sound->MusicSource()->Mute) << "the music has its own switch";

    sound->IsSoundEffectEnabled(true);
    for (SoundChannel channel :
         {SoundChannel::UI, SoundChannel::Background, SoundChannel::Game, SoundChannel::UIPrimary})
        for (const auto& source : sound->Pool(channel))
            EXPECT_FALSE(source->Mute) << Quarnix::Core::EnumName(channel);
    // A fresh effect after the switch proves that requests are accepted again, which the Mute
    // flags alone would not show.
    auto click = sound->Play(SoundChannel::UI, SoundEffect::ClickAnywhere);
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->Source()->IsPlaying());
    EXPECT_EQ(click->Source()->Clip->Name(), "ClickAnywhere");
}

// A missing file isn't reported through the return value: the caller gets a token as usual, its
// source just isn't playing. Null therefore means that the effect was refused, not that its file
// was missing.
TEST_F(SoundManagerTest, AMissingEffectLogsItsPathAndStillTakesASource) {
    // Exactly one warning is expected below, so anything logged during set-up has to go first.
    ClearLog();
    auto token = sound->Play(SoundChannel::Game, "Sounds/Effects/NoSuchSound");
    ASSERT_NE(token, nullptr);
    auto warnings = Lines(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[Sound]: Not found sound Sounds/Effects/NoSuchSound"), std::string::npos)
        << warnings[0];
    EXPECT_FALSE(token->Source()->IsPlaying());
}

// Follows one token through its life. Hold turns the effect into a loop, and Release both stops it
// and clears the loop flag, so the next user of the source doesn't inherit the looping.
TEST_F(SoundManagerTest, TokenHoldsReleasesAndPauses) {
    auto token = sound->Play(SoundChannel::UI, SoundEffect::GamePreparation, false, 0.6f);
    ASSERT_NE(token, nullptr);
    // The plain pointer can still be read after Release because the source belongs to the pool and
    // not to the token.
    AudioSource* source = token->Source();
    EXPECT_FALSE(source->Loop);
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    token->Hold();
    EXPECT_TRUE(source->Loop);
    token->Pause(true);
    EXPECT_FALSE(source->IsPlaying());
    token->Pause(false);
    EXPECT_TRUE(source->IsPlaying());
    token->Release();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->Loop);
    token->Pause(false);
    EXPECT_TRUE(source->IsPlaying()) << "unpausing a stopped effect plays it";
}

// The music switch pauses the source instead of stopping it, so the same piece can go on later. A
// piece chosen while the switch is off still replaces the clip and the volume at once, but starts
// only when the switch is turned on.
TEST_F(SoundManagerTest, MusicSwitchPausesResumesAndLoadsWithoutPlayingWhileOff) {
    sound->PlayMusic(MusicTheme::Menu, 0.5f);
    AudioSource* music = sound->MusicSource();
    EXPECT_EQ(Music(), std::make_pair(std::string("Menu"), 0.5f));
    EXPECT_TRUE(music->Loop);
    EXPECT_TRUE(music->IsPlaying());

    sound->IsBackgroundMusicEnabled(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsPaused());
    sound->IsBackgroundMusicEnabled(true);
    EXPECT_TRUE(music->IsPlaying());

    // Menu was playing until now, so finding Tournament after the switch goes back on shows that
    // the new choice was kept and the paused piece was not resumed.
    sound->IsBackgroundMusicEnabled(false);
    sound->PlayMusic(MusicTheme::Tournament, 0.8f);
    EXPECT_EQ(Music(), std::make_pair(std::string("Tournament"), 0.8f));
    EXPECT_EQ(sound->BackgroundMusic(), music->Clip);
    EXPECT_FALSE(music->IsPlaying());
    sound->IsBackgroundMusicEnabled(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip->Name(), "Tournament");

    sound->ChangeMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.25f);
}

// The set holds name and volume together, so Menu at 0.6 would fail just as a third file would. If
// both pieces are equally likely, the chance that 40 tries miss one of them is 2 × 0.5^40, about
// two in a trillion.
TEST_F(SoundManagerTest, RandomMenuMusicIsMenuAtHalfOrMenu2AtSixTenths) {
    std::set<std::pair<std::string, float>> seen;
    for (int i = 0; i < 40; ++i) {
        sound->PlayRandomMusic(MusicTheme::Menu);
        seen.insert(Music());
        EXPECT_TRUE(sound->MusicSource()->IsPlaying());
    }
    EXPECT_EQ(seen, (std::set<std::pair<std::string, float>>{{"Menu", 0.5f}, {"Menu2", 0.6f}}));
}

TEST_F(SoundManagerTest, GoalPlaysOneOfItsTwoFiles) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // The log must hold this round's lines only, since the file that was picked is read from
        // it.
        ClearLog();
        sound->PlayRandomEffect(SoundChannel::Game, SoundEffect::Goal);
        for (const char* name : {"Goal1", "Goal2"})
            if (Logged(std::string("Effect Sounds/Effects/") + name + " was played")) seen.insert(name);
        // Forty tones of eight seconds would fill the twelve Game sources after twelve rounds, and
        // later rounds would be skipped. Stopping them all keeps a source free for each round.
        for (const auto& source : sound->Pool(SoundChannel::Game))
            source->Stop();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Goal1", "Goal2"}));
}

TEST_F(SoundManagerTest, EachPitchHasItsMusic) {
    const std::pair<Zolt::Enums::PhysicsType, const char*> pitches[] = {
        {Zolt::Enums::PhysicsType::Regular, "Regular"},
        {Zolt::Enums::PhysicsType::Mud, "Mud"},
        {Zolt::Enums::PhysicsType::Sand, "Sand"},
        {Zolt::Enums::PhysicsType::Neon, "Neon"}};
    for (auto [pitch, name] : pitches) {
        sound->PlayGameMusic(pitch);
        EXPECT_EQ(Music(), std::make_pair(std::string(name), 0.48f));
        EXPECT_TRUE(sound->MusicSource()->IsPlaying());
    }
}

// Menu plays first so that the null clip can only come from the second call. A theme without a
// file clears the music, unlike an unreadable file given by its full path, which leaves the
// previous piece on.
TEST_F(SoundManagerTest, AMissingMusicLeavesSilence) {
    sound->PlayMusic(MusicTheme::Menu, 0.5f);
    sound->PlayMusic(MusicTheme::Game, 0.5f); // no file named Game
    EXPECT_EQ(sound->MusicSource()->Clip, nullptr);
    EXPECT_FALSE(sound->MusicSource()->IsPlaying());
}

// A full path with its extension is read over several frames, while themes are there as soon as
// PlayMusic returns. Until the read is done the old piece stays, and if the read fails it stays
// for good.
TEST_F(SoundManagerTest, AMusicFileOnDiskIsReadInTheBackgroundThenPlays) {
    sound->PlayMusic(MusicTheme::Menu, 0.5f);
    // A second folder outside the assets path, so its files can only be reached by their full
    // path.
    ZoltTest::TempFolder disk;
    ZoltTest::WriteToneWav(disk / "Anthem.wav", 5);
    sound->PlayMusic((disk / "Anthem.wav").string(), 0.7f);
    EXPECT_EQ(Music().first, "Menu") << "the file has not been read yet";
    // Steps until the clip changes, but ten frames at most, so a read that never completes fails
    // the checks below instead of hanging the test.
    for (int i = 0; i < 10 && Music().first != "Anthem"; ++i)
        Step();
    EXPECT_EQ(Music(), std::make_pair(std::string("Anthem"), 0.7f));
    EXPECT_TRUE(sound->MusicSource()->IsPlaying());

    disk.Write("Broken.ogg", "this is no sound");
    // The loop below stops at the first warning, so an older one would end it before the broken
    // file has been tried.
    ClearLog();
    sound->PlayMusic((disk / "Broken.ogg").string(), 0.7f);
    for (int i = 0; i < 10 && Lines(LogType::Warning).empty(); ++i)
        Step();
    EXPECT_TRUE(Logged("[Sound]: Problem with music file://" + (disk / "Broken.ogg").string()));
    EXPECT_EQ(Music().first, "Anthem") << "the previous piece stays";
}

// The file is asked for first and the theme second, with no frame in between. When the read
// finishes during the five steps, its result must be dropped and not replace the later choice.
TEST_F(SoundManagerTest, ANewerChoiceWinsOverAFileStillBeingRead) {
    ZoltTest::TempFolder disk;
    ZoltTest::WriteToneWav(disk / "Anthem.wav", 5);
    sound->PlayMusic((disk / "Anthem.wav").string(), 0.7f);
    sound->PlayMusic(MusicTheme::Tournament, 0.8f);
    Step(5);
    EXPECT_EQ(Music(), std::make_pair(std::string("Tournament"), 0.8f));
}

} // namespace

namespace {

/// The sound files the game ships.
class ShippedSoundsTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetAssetsPath(ZOLT_TEST_ASSETS_DIR);
        Engine::Application::SetHeadless(true);
        ASSERT_TRUE(Engine::AudioSystem::Install(*world).IsOpen());
    }
    void TearDown() override {
        TestWorld::TearDown();
        Engine::Application::SetAssetsPath({});
        Engine::Application::SetHeadless(false);
    }
};

// Each effect has its own upper limit in seconds, such as 0.2 for a click and 20 for the game
// preparation. The lower limit of 0.02 catches a file that loads but holds next to no sound.
TEST_F(ShippedSoundsTest, EveryEffectIsThereAndShort) {
    const std::pair<const char*, float> effects[] = {{"ClickAnywhere", 0.2f},
                                                     {"BallHitPost", 1},
                                                     {"UnitsBallHit", 0.5f},
                                                     {"StartWistle", 1.5f},
                                                     {"Goal1", 6},
                                                     {"Goal2", 6},
                                                     {"FinishWistle", 3},
                                                     {"StartSearch", 1.5f},
                                                     {"EndSearch", 2},
                                                     {"Search", 0.15f},
                                                     {"GamePreparation", 20},
                                                     {"ChangeTurn", 1}};
    for (auto [name, longest] : effects) {
        auto clip = Engine::AudioClip::Load(std::string("Sounds/Effects/") + name);
        // Has to be an ASSERT, because the next lines read through the pointer.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LE(clip->Length(), longest) << name;
    }
}

// The names are the same seven that SoundManagerTest writes as tones, so a piece added there needs
// a real file here.
TEST_F(ShippedSoundsTest, EveryPieceOfMusicIsALoopOfHalfAMinuteToAMinuteAndAHalf) {
    for (const char* name : {"Menu", "Menu2", "Tournament", "Regular", "Sand", "Mud", "Neon"}) {
        auto clip = Engine::AudioClip::Load(std::string("Sounds/Music/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->Length(), 30) << name;
        EXPECT_LE(clip->Length(), 90) << name;
    }
}

} // namespace
