/*
 * Records a match that the computer plays on both sides, plays the record back in the same world
 * and checks that it ends with the same result line, whether it was paused, sped up or skipped
 * forward on the way. Record has to come before Watch, which plays what the recording callback
 * left in the fixture; the callbacks given to Play then report the ending the same way. Further
 * tests look at the match scene during a replay and at the list of stored replays, which starts a
 * replay through its own button instead of Watch.
 */
#include "matchscene/MatchSceneFixture.h"
#include "modes/ShippedLanguage.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/GameSettings.h"
#include "app/LocalisedTextWithRTLSupport.h"
#include "match/scene/FirstMatchHints.h"

#include "match/GameTime.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplaySystem.h"
#include "replay/play/ReplayViewerBar.h"
#include "replay/play/ReplaysSceneController.h"
#include "scripted/ScriptedStrategy.h"

#include <fstream>
#include <optional>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Zolt::Replay::ReplayRecord;
using Zolt::Replay::ReplayStore;
using Zolt::Replay::ReplaySystem;

/// A match played by the computer on both sides and recorded, then watched in the same world.
class ReplayViewerTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        Zolt::Replay::RegisterReplayScreens();
        replays = &ReplaySystem::Install(*world);
        // The record is copied, because the tests go on using it long after this call has
        // returned.
        replays->Recorded = [this](const ReplayRecord& r, const auto&) { recorded = r; };
    }
    void Record() {
        auto run = std::make_shared<Scripted::ScriptedRun>();
        run->Autoplay = true;
        // The scripted turns have to be in place before the match starts. Register puts the usual
        // strategies back at the end, so the replay is not watched with autoplay laid over it.
        Scripted::InstallScriptedStrategies(run);
        Start(Zolt::Enums::GameType::Single, 1);
        ASSERT_TRUE(StepUntil([&] { return recorded.has_value(); }, 60 + 600));
        G::Strategy::GameStrategyFactory::Register();
    }
    /// One shown frame as the main loop steps it: one or more frames of the replay.
    void Tick() {
        // 0 while paused, 2 at double speed, and more while skipping to the next move. A paused
        // world is still stepped, but without using up a recorded frame.
        int n = replays->FramesThisTick();
        if (n == 0) world->StepStill();
        for (int i = 0; i < n; ++i)
            Step(1, Dt);
    }
    void Watch() {
        std::optional<std::string> line;
        // Cleared so that the ending of an earlier replay cannot be taken for this one's.
        decided.reset();
        // Both outcomes land in the same field: a failure ends the wait at once, and its prefix
        // shows up in the comparison with the result line.
        replays->Play(*recorded, {[this](const std::string& l) { decided = l; },
                                  [this](const std::string& e) { decided = "failed: " + e; }});
        ASSERT_TRUE(StepUntil([&] { return replays->FramesPlayed() > 0; }, 5));
    }
    // Null until the replay's scene is up, so tests that start a replay from the list wait for it.
    Zolt::Replay::ReplayViewerBar* Bar() { return Engine::FindObjectOfType<Zolt::Replay::ReplayViewerBar>(); }

    // Set by SetUp from the reference Install returns; the fixture does not own it.
    ReplaySystem* replays = nullptr;
    // Empty until the recorded match is over, which is what Record waits for.
    std::optional<ReplayRecord> recorded;
    // Empty while the replay runs; then its result line, or "failed: " and the error.
    std::optional<std::string> decided;
};

TEST_F(ReplayViewerTest, WatchedInTheSameWorldItEndsWithTheMatchsLine) {
    Record();
    Watch();
    ASSERT_TRUE(StepUntil([&] { return decided.has_value(); }, 60 + 600));
    EXPECT_EQ(*decided, recorded->ResultLine);
}

TEST_F(ReplayViewerTest, PausedAWhileItEndsWithTheMatchsLine) {
    Record();
    Watch();
    // A few frames go by first, so the pause falls inside the replay and not at its start.
    for (int i = 0; i < 5; ++i)
        Tick();
    Bar()->TogglePause();
    for (int i = 0; i < 50; ++i)
        Tick();
    Bar()->TogglePause();
    ASSERT_TRUE(StepUntil([&] { return decided.has_value(); }, 60 + 600));
    EXPECT_EQ(*decided, recorded->ResultLine);
}

TEST_F(ReplayViewerTest, PauseDoubleSpeedAndNextMoveStillEndWithTheMatchsLine) {
    Record();
    Watch();
    ASSERT_NE(Bar(), nullptr);

    // Paused: no recorded frame is used and the match's time stands still.
    Bar()->TogglePause();
    std::size_t at = replays->FramesPlayed();
    // Compared exactly further down: a pause may not move the time even by a rounding error.
    float time = Zolt::Domain::GameTime::GetCurrentSceneTime();
    for (int i = 0; i < 50; ++i)
        Tick();
    EXPECT_EQ(replays->FramesPlayed(), at);
    EXPECT_EQ(Zolt::Domain::GameTime::GetCurrentSceneTime(), time);
    Bar()->TogglePause();

    // Double speed: two recorded frames per shown frame.
    Bar()->ToggleSpeed();
    at = replays->FramesPlayed();
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(replays->FramesPlayed(), at + 20);
    Bar()->ToggleSpeed();

    // Next move: on to the frame of the next flick in few shown frames.
    std::uint32_t next = 0;
    // Flicks are stored in frame order, so the first one past the current frame is also the
    // nearest.
    for (const auto& f : recorded->Flicks)
        if (f.Frame > replays->FramesPlayed()) {
            next = f.Frame;
            break;
        }
    // With no flick left, next stays 0 and the test stops here instead of passing without a skip.
    ASSERT_GT(next, replays->FramesPlayed());
    int shown = 0;
    Bar()->NextMove();
    // The limit of 100 ends the loop if the skip stalls.
    while (replays->FramesPlayed() < next && shown < 100) {
        Tick();
        ++shown;
    }
    // The skip has to stop exactly on the flick's frame, though it takes many frames at a time.
    EXPECT_EQ(replays->FramesPlayed(), next);
    // For a flick at frame 95 the limit is 95 / 10 + 2 = 11 in whole numbers, so at most 10 shown
    // frames may pass.
    EXPECT_LT(shown, static_cast<int>(next) / 10 + 2);

    ASSERT_TRUE(StepUntil([&] { return decided.has_value(); }, 60 + 600));
    EXPECT_EQ(*decided, recorded->ResultLine);
}

TEST_F(ReplayViewerTest, AReplayHasNoPauseButtonOfTheMatchNorTheFirstMatchHints) {
    Record();
    // The flag is static and outlives the test; a destructor resets it even when a failed ASSERT
    // returns early.
    struct Restore {
        ~Restore() { FirstMatchHints::Offered = false; }
    } restore;
    Zolt::RegisterApplication();
    ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    // Offered and not yet shown: the hints are due, so it is the replay that keeps them away.
    FirstMatchHints::Offered = true;
    Zolt::AppModel::Instance()->Settings->FirstMatchHintsShown = false;
    Watch();
    for (int i = 0; i < 60; ++i)
        Tick();
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    ASSERT_NE(panel, nullptr);
    // Gone, and so its key is too (the top panel answers P only while the button is there).
    EXPECT_FALSE(panel->_pauseBtn->GetGameObject().ActiveInHierarchy()) << "the bar pauses a replay";
    auto* hints = Engine::FindObjectOfType<FirstMatchHints>(true);
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(hints->Showing());
    // Watching a replay must not use up the hints either, or the person's first real match would
    // go without them.
    EXPECT_FALSE(Zolt::AppModel::Instance()->Settings->FirstMatchHintsShown);
}

TEST_F(ReplayViewerTest, TheListAndTheBarSpeakTheLanguageInUse) {
    using Language = Quarnix::Localisation::LocalisationLanguageType;
    Record();
    // Right-to-left text is turned for display, so the comparison takes the text as it was set; a
    // plain text has just the one form.
    auto source = [](Engine::GameObject* o) {
        auto* t = o->GetComponent<Engine::Text>();
        auto* rtl = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(t);
        return rtl ? rtl->SourceText() : t->GetText();
    };
    for (Language language : {Language::German, Language::Hebrew}) {
        std::string name = Quarnix::Core::EnumName(language);
        SCOPED_TRACE(name);
        ShippedLanguage shown(language);
        // A copy: watching a replay starts the game over, which loads the texts anew and frees these.
        const auto texts = Zolt::AppConfig::Texts()->Replays;
        Quarnix::UI::UIManager::Load<Zolt::Replay::ReplaysSceneController>();
        Steps(3);
        auto* list = Engine::FindObjectOfType<Zolt::Replay::ReplaysSceneController>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Entries().size(), 1u);
        EXPECT_EQ(source(&list->View->TextTitle->GetGameObject()),
                  Zolt::AppConfig::Texts()->MenuScene.Replays);
        auto* watch = list->Entries()[0].Watch.Get();
        ASSERT_NE(watch, nullptr);
        EXPECT_EQ(source(watch->GetGameObject().FindChild("Text")), texts.Watch);
        // The teams' names in the language, and in Hebrew turned for reading from the right.
        auto* match = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(
            watch->GetGameObject().Parent()->FindChild("Match")->GetComponent<Engine::Text>());
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->IsConverted(), language == Language::Hebrew);
        watch->OnClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return Bar() != nullptr; }, 5));
        Steps(2);
        EXPECT_EQ(source(Bar()->BtnNext->GetGameObject().FindChild("Text")), texts.NextMove);
        EXPECT_EQ(source(Bar()->BtnLeave->GetGameObject().FindChild("Text")), texts.Leave);
        // rfind from position 0 can match at the start alone, so this asks whether the text begins
        // with the word and leaves what follows open.
        EXPECT_EQ(source(&Bar()->TextTime->GetGameObject()).rfind(texts.Replay, 0), 0u);
        // The replay ends here so that the next language starts again from the list.
        replays->Stop();
    }
}

TEST_F(ReplayViewerTest, TheListShowsEachReplayAndWhyADamagedOneCannotPlay) {
    Record();
    // Recording has already stored the match, without any call from the test.
    ASSERT_EQ(ReplayStore::List().size(), 1u);
    {
        // The inner block closes the file, so its bytes are written out before the list reads the
        // folder.
        std::ofstream bad(ReplayStore::Folder() / "replay-29990101-000000-000.zrp", std::ios::binary);
        // Right magic and format 1, low byte first, then three bytes where a whole record belongs.
        // The zero is sent as a char because inside the string literal it would end the text.
        bad << "ZOLTRPLY" << '\x01' << '\x00' << "cut";
    }
    Quarnix::UI::UIManager::Load<Zolt::Replay::ReplaysSceneController>();
    Steps(3);
    auto* list = Engine::FindObjectOfType<Zolt::Replay::ReplaysSceneController>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Entries().size(), 2u);
    // Newest first: the damaged file is named as the newest.
    EXPECT_EQ(list->Entries()[0].Problem, "This replay is damaged: it is cut short.");
    EXPECT_FALSE(list->Entries()[0].Watch);
    const auto& good = list->Entries()[1];
    EXPECT_EQ(good.Problem, "");
    ASSERT_TRUE(good.Watch);
    auto* row = good.Watch->GetGameObject().Parent();
    EXPECT_EQ(row->FindChild("Match")->GetComponent<Engine::Text>()->GetText(),
              "Argentina  " + std::to_string(recorded->HomeGoals) + " : " +
                  std::to_string(recorded->AwayGoals) + "  Brazil");

    // WATCH plays it: the match scene comes with the viewer's bar.
    good.Watch->OnClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Bar() != nullptr; }, 5));
    EXPECT_TRUE(replays->Playing());
}

} // namespace
