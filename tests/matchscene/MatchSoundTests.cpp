/*
 * Checks which clips play during a match and after it, by asking the sound manager's pools and
 * music source, with a silent device in place of speakers. The fixture opens the audio system on
 * top of the match scene, and the tests then move the match to a moment with known sounds and look
 * for their names.
 */
#include "MatchSceneFixture.h"

#include "app/SoundManager.h"
#include "engine/audio/AudioSystem.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Zolt::Services::SoundChannel;
using Zolt::Services::SoundManager;

/// The match with the sound device (silent) and the shipped sound files.
class MatchSoundTest : public MatchSceneTest {
protected:
    void SetUp() override {
        // The base sets up the world that the audio system is installed into, so it must run
        // first. Headless mode is switched on before the device is opened.
        MatchSceneTest::SetUp();
        Engine::Application::SetHeadless(true);
        ASSERT_TRUE(Engine::AudioSystem::Install(*world).IsOpen());
    }
    void TearDown() override {
        MatchSceneTest::TearDown();
        Engine::Application::SetHeadless(false);
    }
    /// The names of the clips playing on a channel.
    static std::vector<std::string> Playing(SoundChannel channel) {
        std::vector<std::string> names;
        // A pool can keep sources that have finished, so only those that are playing and have a
        // clip count.
        for (const auto& source : SoundManager::Instance()->Pool(channel))
            if (source->IsPlaying() && source->Clip) names.push_back(source->Clip->Name());
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(MatchSoundTest, TheMatchPlaysItsPitchCrowdAndWhistleAndGivesTheMenuItsMusicBack) {
    Start(); // the regular pitch
    // The same source is looked at again after the change of scene, where it must hold a menu
    // clip.
    Engine::AudioSource* music = SoundManager::Instance()->MusicSource();
    ASSERT_TRUE(music->Clip);
    EXPECT_EQ(music->Clip->Name(), "Regular");
    EXPECT_FLOAT_EQ(music->Volume(), 0.48f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(Has(Playing(SoundChannel::UI), "GamePreparation"));
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    Steps(2); // the state starts on the frame after it is applied
    EXPECT_TRUE(Has(Playing(SoundChannel::Game), "StartWistle"));
    EXPECT_TRUE(Has(Playing(SoundChannel::Game), "ChangeTurn"));

    Controller()->ShowMenuScene();
    ASSERT_TRUE(StepUntil(
        [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 3));
    EXPECT_FALSE(Has(Playing(SoundChannel::UI), "GamePreparation")) << "the crowd stops with the match";
    ASSERT_TRUE(music->Clip);
    // The menu has two tracks, and either may be the one that plays.
    EXPECT_TRUE(music->Clip->Name() == "Menu" || music->Clip->Name() == "Menu2") << music->Clip->Name();
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MatchSoundTest, AGoalRoars) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    // At 1 the goal would be a foul and no roar would be due.
    Model().RaoundWithOutGoal = 2;
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 3));
    auto game = Playing(SoundChannel::Game);
    EXPECT_TRUE(Has(game, "Goal1") || Has(game, "Goal2"));
    EXPECT_TRUE(Has(game, "UnitsBallHit")) << "the disc struck the ball";
}

} // namespace
