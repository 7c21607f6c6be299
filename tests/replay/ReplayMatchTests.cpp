#include "matchscene/MatchSceneFixture.h"

#include "engine/EngineSystem.h"
#include "game/ReplayRun.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplaySystem.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Zolt::Replay::FlickedBy;
using Zolt::Replay::ReplayRecord;
using Zolt::Replay::ReplayStore;
using Zolt::Replay::ReplaySystem;

/// The players' hand: in the input phase, as the pointer does, it flicks a disc of the side whose
/// turn it is at the ball some frames after the turn began, a little differently each time.
class Hand : public Engine::EngineSystem {
public:
    std::function<GameSceneController*()> Controller;
    int Flicks = 0;

    void OnInput() override {
        GameSceneController* c = Controller ? Controller() : nullptr;
        if (!c || !c->View || !c->View->Players) return;
        // A person flicks on a turn only (player 2's turn is a wait state of the match).
        auto* state = c->StateMachine.State();
        if (!dynamic_cast<State::GameTurnState*>(state) && !dynamic_cast<State::GameWaitState*>(state)) {
            _waited = 0;
            return;
        }
        PlayersController& players = *c->View->Players;
        Components::PlayerComponent* disc = nullptr;
        int index = Flicks % 5;
        for (auto* team : {&players._localPlayers, &players._remotePlayers})
            if (!disc && index < static_cast<int>(team->size()) && (*team)[static_cast<size_t>(index)] &&
                (*team)[static_cast<size_t>(index)]->CanShoot())
                disc = (*team)[static_cast<size_t>(index)].Get();
        for (auto* kicker : {players.LocalPenaltyPlayer(), players.RemotePenaltyPlayer()})
            if (!disc && kicker && kicker->CanShoot()) disc = kicker;
        if (!disc || !disc->CanShoot()) {
            _waited = 0;
            return;
        }
        if (++_waited < 40 + 7 * (Flicks % 4)) return;
        _waited = 0;
        Engine::Vector3 at = disc->GetTransform().Position();
        Engine::Vector3 ball = players.Ball()->GetTransform().Position();
        Engine::Vector3 aim{ball.x - at.x, ball.y - at.y + 0.1f * static_cast<float>(Flicks % 3), 0};
        FlickDriver::Flick(*disc, aim.Normalized(), 2.2f + 0.2f * static_cast<float>(Flicks % 4));
        ++Flicks;
    }

private:
    int _waited = 0;
};

class ReplayMatchTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        replays = &ReplaySystem::Install(*world);
        replays->Recorded = [this](const ReplayRecord& r, const std::optional<std::filesystem::path>& file) {
            recorded = r;
            saved = file;
        };
    }

    /// Frames of uneven length, as a window's are.
    void UnevenSteps(int n) {
        static const float lengths[] = {0.0167f, 0.021f, 0.0333f, 0.011f, 0.017f, 0.0169f, 0.05f};
        for (int i = 0; i < n; ++i)
            Step(1, lengths[(_uneven++) % 7]);
    }

    /// A match the user plays by hand (in frames of uneven length), after another match scene was
    /// played for a while and left (so the clock and the physics have a past); its record.
    std::optional<ReplayRecord> PlayByHand(Zolt::Enums::GameType type, int minutes = 1) {
        Start(type, 1);
        UnevenSteps(150);
        G::FlickDriver::Flick(Local(1), {1, 0.3f, 0}, 2.5f);
        UnevenSteps(97);
        auto* hand = static_cast<Hand*>(&world->AddSystem(std::make_unique<Hand>()));
        hand->Controller = [this] { return Controller(); };
        auto args = G::DefaultInitArgs(type);
        args.Duration = Zolt::Domain::Duration(minutes);
        args.PhisicsType = Zolt::Enums::PhysicsType::Sand;
        Quarnix::UI::UIManager::Load<G::GameSceneController>({args});
        for (int i = 0; i < 60 * 60 * 8 && !recorded; ++i)
            UnevenSteps(1);
        EXPECT_GT(hand->Flicks, 3);
        return recorded;
    }

    /// `record` played again in a fresh world, through the game's own start-up and menu.
    Zolt::ReplayOutcome PlayAgain(const ReplayRecord& record, bool countable = false) {
        Quarnix::UI::UIManager::Reset();
        world.reset();
        Zolt::ReplayOutcome outcome = Zolt::PlayReplayHeadless(record, dataFolder.Path(), countable);
        world = std::make_unique<Engine::World>();
        return outcome;
    }

    ReplaySystem* replays = nullptr;
    std::optional<ReplayRecord> recorded;
    std::optional<std::filesystem::path> saved;

private:
    int _uneven = 0;
};

TEST_F(ReplayMatchTest, AMatchPlayedByHandPlaysAgainToTheSameResultLine) {
    auto record = PlayByHand(Zolt::Enums::GameType::Single);
    ASSERT_TRUE(record);
    ASSERT_TRUE(saved);
    int persons = 0, computers = 0;
    for (const auto& f : record->Flicks)
        (f.By == FlickedBy::Person ? persons : computers)++;
    EXPECT_GT(persons, 3);
    EXPECT_GT(computers, 3);
    EXPECT_EQ(record->Pitch, static_cast<int>(Zolt::Enums::PhysicsType::Sand));
    SCOPED_TRACE(record->ResultLine);

    Zolt::ReplayOutcome again = PlayAgain(*record);
    EXPECT_EQ(again.Error, "");
    EXPECT_EQ(again.Line, record->ResultLine);
    EXPECT_TRUE(again.SameAsRecorded);
}

TEST_F(ReplayMatchTest, TheReplaysOwnFlicksAreWhatPlaysAgain) {
    auto record = PlayByHand(Zolt::Enums::GameType::TwoPlayers);
    ASSERT_TRUE(record);
    // Two people: every flick is a person's, of both sides.
    bool other = false;
    for (const auto& f : record->Flicks) {
        EXPECT_EQ(f.By, FlickedBy::Person);
        other = other || f.From == Zolt::Replay::Side::Other;
    }
    EXPECT_TRUE(other);
    Zolt::ReplayOutcome same = PlayAgain(*record);
    EXPECT_EQ(same.Line, record->ResultLine);

    // A person's flick a little stronger: not the match that was recorded.
    ReplayRecord changed = *record;
    changed.Flicks[1].X *= 1.2f;
    changed.Flicks[1].Y *= 1.2f;
    Zolt::ReplayOutcome other_match = PlayAgain(changed);
    EXPECT_FALSE(other_match.SameAsRecorded);
    if (!other_match.Line.empty()) {
        EXPECT_NE(nlohmann::json::parse(other_match.Line)["fingerprint"],
                  nlohmann::json::parse(record->ResultLine)["fingerprint"]);
    }
}

TEST_F(ReplayMatchTest, APersonsFlickADragCouldNotMakeIsNotPlayed) {
    auto record = PlayByHand(Zolt::Enums::GameType::Single);
    ASSERT_TRUE(record);
    // The last person's flick, and the computer's last before it: up to that one's frame the match
    // plays as recorded whatever comes later.
    std::size_t person = 0, computer = 0;
    for (std::size_t i = 0; i < record->Flicks.size(); ++i)
        if (record->Flicks[i].By == FlickedBy::Person) person = i;
    for (std::size_t i = 0; i < person; ++i)
        if (record->Flicks[i].By == FlickedBy::Computer) computer = i;
    ASSERT_EQ(record->Flicks[person].By, FlickedBy::Person);
    ASSERT_EQ(record->Flicks[computer].By, FlickedBy::Computer);
    // Whatever result line a forger writes for such a match, it is not played to one.
    struct Case {
        const char* what;
        void (*forge)(ReplayRecord&, std::size_t person, std::size_t computer);
        const char* error;
    };
    const Case cases[] = {
        {"three times as strong",
         [](ReplayRecord& r, std::size_t p, std::size_t) {
             r.Flicks[p].X *= 3;
             r.Flicks[p].Y *= 3;
         },
         "The replay flicks a disc harder than a drag can: it does not play the same here."},
        {"in the computer's turn",
         [](ReplayRecord& r, std::size_t p, std::size_t c) { r.Flicks[p].Frame = r.Flicks[c].Frame + 20; },
         "The replay flicks a disc out of its turn: it does not play the same here."},
    };
    for (const Case& c : cases) {
        ReplayRecord forged = *record;
        c.forge(forged, person, computer);
        Zolt::ReplayOutcome again = PlayAgain(forged);
        EXPECT_EQ(again.Error, c.error) << c.what;
        EXPECT_EQ(again.Line, "") << c.what;
    }
}

TEST_F(ReplayMatchTest, ACheckerPlaysOnlyACountableMatchAndOnlyItsOwnFlicks) {
    auto record = PlayByHand(Zolt::Enums::GameType::Single, 3);
    ASSERT_TRUE(record);
    Zolt::ReplayOutcome honest = PlayAgain(*record, true);
    EXPECT_EQ(honest.Error, "");
    EXPECT_TRUE(honest.SameAsRecorded);

    // The computer chooses its own flicks again, so a changed one changes nothing it plays; a
    // checker still refuses a replay whose flicks are not the match's own.
    ReplayRecord changed = *record;
    for (auto& f : changed.Flicks)
        if (f.By == FlickedBy::Computer) {
            f.X *= 0.9f;
            break;
        }
    EXPECT_TRUE(PlayAgain(changed).SameAsRecorded) << "the viewer plays it as it was";
    EXPECT_EQ(PlayAgain(changed, true).Error,
              "The replay's flicks are not the ones its match makes again: it does not play the same here.");

    ReplayRecord edited = *record;
    auto line = nlohmann::json::parse(edited.ResultLine);
    line["score"] = {line["score"][1], line["score"][0]};
    edited.ResultLine = line.dump();
    EXPECT_FALSE(PlayAgain(edited, true).SameAsRecorded);

    // What a checker does not play at all: other modes, and teams, formations or lengths the game
    // does not offer.
    struct Case {
        const char* what;
        void (*spoil)(ReplayRecord&);
        const char* error;
    };
    const Case cases[] = {
        {"two players", [](ReplayRecord& r) { r.Mode = static_cast<int>(Zolt::Enums::GameType::TwoPlayers); },
         "Only matches against the computer count from a replay."},
        {"a stronger team", [](ReplayRecord& r) { r.Home.Power += 1; },
         "is not one of the game's teams as it rates them."},
        {"a made-up team", [](ReplayRecord& r) { r.Away.Name = "tovo_club_Nowhere"; },
         "is not one of the game's teams as it rates them."},
        {"a made-up formation", [](ReplayRecord& r) { r.Home.Formation = "5-0-0"; },
         "is not one the game offers."},
        {"a length not offered", [](ReplayRecord& r) { r.Minutes = 4; },
         "This replay's match length is not one the game offers."},
    };
    for (const Case& c : cases) {
        ReplayRecord spoilt = *record;
        c.spoil(spoilt);
        Zolt::ReplayOutcome again = PlayAgain(spoilt, true);
        EXPECT_NE(again.Error.find(c.error), std::string::npos) << c.what << ": " << again.Error;
        EXPECT_FALSE(again.SameAsRecorded) << c.what;
    }
}

TEST_F(ReplayMatchTest, AReplayOfAnotherBuildOrBalanceSaysSoInOneLine) {
    ReplayRecord r;
    r.GameVersion = "0.0.1-elsewhere";
    EXPECT_NE(ReplaySystem::Unplayable(r).find("recorded by Zolt 0.0.1-elsewhere"), std::string::npos);
    r.GameVersion = ReplaySystem::CurrentGameVersion();
    r.BalanceDigest = ReplaySystem::CurrentBalanceDigest() + 1;
    EXPECT_EQ(ReplaySystem::Unplayable(r),
              "This replay was recorded with other game balance data; it cannot be played the same.");
    r.BalanceDigest = ReplaySystem::CurrentBalanceDigest();
    r.Mode = static_cast<int>(Zolt::Enums::GameType::Remote);
    EXPECT_NE(ReplaySystem::Unplayable(r).find("online"), std::string::npos);
    r.Mode = static_cast<int>(Zolt::Enums::GameType::Single);
    EXPECT_EQ(ReplaySystem::Unplayable(r), "");
}

TEST_F(ReplayMatchTest, TheStoreKeepsTheNewestFiftyAndNamesADamagedFile) {
    ReplayRecord r;
    r.GameVersion = "x";
    for (int i = 0; i < 53; ++i) {
        r.RecordedAt = 1798000000 + i / 2; // two in the same second now and then
        r.Seed = static_cast<std::uint32_t>(i);
        ASSERT_TRUE(ReplayStore::Save(r));
    }
    auto files = ReplayStore::List();
    ASSERT_EQ(files.size(), ReplayStore::Kept);
    EXPECT_EQ(ReplayStore::Load(files.front()).Record->Seed, 52u);
    EXPECT_EQ(ReplayStore::Load(files.back()).Record->Seed, 3u);

    {
        std::ofstream spoil(files.front(), std::ios::binary | std::ios::in | std::ios::out);
        spoil.seekp(20);
        spoil.put('\x7f');
    }
    ReplayStore::Loaded damaged = ReplayStore::Load(files.front());
    EXPECT_FALSE(damaged.Record);
    EXPECT_EQ(damaged.Error, "This replay is damaged: its checksum does not match.");
    EXPECT_EQ(ReplayStore::Load(dataFolder.Path() / "none.zrp").Error,
              "There is no replay at " + (dataFolder.Path() / "none.zrp").string() + ".");
}

TEST_F(ReplayMatchTest, AMatchLeftBeforeItsResultIsNotSaved) {
    Start(Zolt::Enums::GameType::Single, 1);
    Steps(300);
    Quarnix::UI::UIManager::Load<Zolt::UI::Menu::MenuSceneController>();
    Steps(20);
    EXPECT_FALSE(recorded);
    EXPECT_TRUE(ReplayStore::List().empty());
}

} // namespace
