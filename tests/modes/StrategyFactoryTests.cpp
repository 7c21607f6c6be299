/*
 * Checks which strategy class the factory hands out for a game type, and which shoot-out strategy
 * follows from the strategy that played the match. The factory tests compare the exact class that
 * comes back, while the mode table test runs one list of expected records through the lookups by
 * type, by name and by command line word. A number that stands for no mode falls back to the
 * single player mode in the factory and in the table alike. The tests share no objects, so their
 * order does not matter.
 */
#include "modes/GameModes.h"
#include "modes/GameStrategies.h"
#include "modes/GameStrategyFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Zolt::UI::Game::Strategy;
using Zolt::Enums::GameType;

// Compares the exact dynamic type, so unlike with a dynamic_cast, an object of a class derived
// from T fails. An empty pointer gives false before it is dereferenced.
template <class T> bool Is(const std::unique_ptr<IGameStrategy>& s) {
    return s && typeid(*s) == typeid(T);
}

TEST(GameStrategyFactory, OneStrategyPerModeAndSinglePlayerForUnknownTypes) {
    EXPECT_TRUE(Is<SingleGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::Single)));
    EXPECT_TRUE(Is<TwoPlayersGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::TwoPlayers)));
    EXPECT_TRUE(Is<TournamentGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::Tournament)));
    EXPECT_TRUE(Is<RemoteGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::Remote)));
    EXPECT_TRUE(Is<RemoteAIGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::RemoteAI)));
    EXPECT_TRUE(Is<PenaltyGameStrategy>(GameStrategyFactory::GetGameStrategy(GameType::Penalty)));
    for (int unknown : {0, 3, 5, 6, 7, 64})
        EXPECT_TRUE(
            Is<SingleGameStrategy>(GameStrategyFactory::GetGameStrategy(static_cast<GameType>(unknown))))
            << unknown;
}

TEST(GameStrategyFactory, ShootOutStrategyForTheModeThatEndedLevel) {
    // Hands over a raw pointer to a local object, so the factory must not delete it; the strategy
    // that comes back is a separate object with its own owner.
    auto penaltyOf = [](IGameStrategy* s) { return GameStrategyFactory::GetPenaltyStrategy(s); };
    SingleGameStrategy single;
    RemoteGameStrategy remote;
    RemoteAIGameStrategy fallback;
    TournamentGameStrategy tournament;
    TwoPlayersGameStrategy two;
    PenaltyGameStrategy penalty;
    EXPECT_TRUE(Is<PenaltyGameStrategy>(penaltyOf(nullptr)));
    EXPECT_TRUE(Is<PenaltyGameStrategy>(penaltyOf(&single)));
    EXPECT_TRUE(Is<RemotePenaltyGameStrategy>(penaltyOf(&remote)));
    EXPECT_TRUE(Is<PenaltyGameStrategy>(penaltyOf(&fallback)));
    EXPECT_TRUE(Is<TournamentPenaltyGameStrategy>(penaltyOf(&tournament)));
    EXPECT_TRUE(Is<TwoPlayersPenaltyGameStrategy>(penaltyOf(&two)));
    EXPECT_TRUE(Is<PenaltyGameStrategy>(penaltyOf(&penalty)));
    // A shoot-out strategy asked again gives the plain shoot-out.
    RemotePenaltyGameStrategy remotePenalty;
    TwoPlayersPenaltyGameStrategy twoPenalty;
    TournamentPenaltyGameStrategy tournamentPenalty;
    for (IGameStrategy* s :
         std::initializer_list<IGameStrategy*>{&remotePenalty, &twoPenalty, &tournamentPenalty})
        EXPECT_TRUE(Is<PenaltyGameStrategy>(penaltyOf(s)));
}

TEST(GameModes, OneRecordPerGameTypeNamedAsTheEnumerationAndTheCommandLine) {
    struct Case {
        GameType type;
        const char* name;
        const char* matchWord;
        bool configurable;
    };
    const Case cases[] = {{GameType::Single, "Single", "single", true},
                          {GameType::TwoPlayers, "TwoPlayers", "two", true},
                          {GameType::Tournament, "Tournament", "tournament", true},
                          {GameType::Remote, "Remote", "remote", true},
                          {GameType::RemoteAI, "RemoteAI", "remoteai", false},
                          {GameType::Penalty, "Penalty", "penalty", true}};
    ASSERT_EQ(GameModes().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameMode& mode = ModeOf(c.type);
        EXPECT_EQ(mode.Type, c.type);
        EXPECT_EQ(mode.Name, c.name);
        EXPECT_EQ(Quarnix::Core::EnumName(c.type), c.name);
        // Addresses are compared here and on the next line, so both lookups have to return the
        // very record ModeOf refers to, not an equal copy.
        EXPECT_EQ(ModeNamed(c.name), &mode);
        EXPECT_EQ(ModeOfMatchWord(c.matchWord), &mode);
        EXPECT_EQ(mode.Configurable, c.configurable);
        EXPECT_EQ(mode.MakeStrategy()->Mode(), c.type);
        // Fails only when a type other than Penalty makes a shoot-out strategy; for Penalty it
        // passes whichever answer IsShootOut gives.
        EXPECT_FALSE(mode.MakeStrategy()->IsShootOut() && c.type != GameType::Penalty);
    }
    EXPECT_EQ(ModeOf(static_cast<GameType>(3)).Type, GameType::Single);
    EXPECT_EQ(ModeNamed("single"), nullptr) << "names are the enumeration's, words the command line's";
    // The predicate picks the modes whose words are joined, with "or" before the last one.
    // RemoteAI is missing from the expected text, so its record must not be marked as startable
    // from the command line.
    EXPECT_EQ(ModeList(&GameMode::MatchWord, [](const GameMode& m) { return m.StartsFromCommandLine; }),
              "single, two, tournament, remote or penalty");
}

TEST(GameStrategyFactory, OnlineModesHaveNoPause) {
    RemoteGameStrategy remote;
    RemoteAIGameStrategy fallback;
    RemotePenaltyGameStrategy remotePenalty;
    // Pause starts nothing for them; the controller is never touched.
    Zolt::UI::Game::GameSceneController controller;
    for (IGameStrategy* s : std::initializer_list<IGameStrategy*>{&remote, &fallback, &remotePenalty})
        EXPECT_EQ(s->Pause(controller, {}), nullptr);
}

} // namespace
