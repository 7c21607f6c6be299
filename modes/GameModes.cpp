/*
 * Builds the table of game modes once and answers lookups in it by type, by name and by match
 * word. Each record carries plain function pointers that create its strategies, so looking up a
 * mode creates none. The lookups hand out references and pointers into the one static table, which
 * is never changed after it is built. ModeList joins chosen names from the same records into a
 * readable list.
 */
#include "modes/GameModes.h"

#include "modes/GameStrategies.h"

namespace Zolt::UI::Game::Strategy {

using Enums::GameType;

namespace {

// Each instantiation is an ordinary function with the signature that MakeStrategy and
// MakeShootOutStrategy expect, so its address fits a record directly.
template <class T> std::unique_ptr<IGameStrategy> Make() {
    return std::make_unique<T>();
}

// The single-player record has to stay first, because ModeOf falls back to the front of the list.
// The names are views of string literals, which live as long as the program; a view of a temporary
// string would dangle.
std::vector<GameMode> MakeModes() {
    std::vector<GameMode> modes;

    GameMode single;
    single.Type = GameType::Single;
    single.Name = "Single";
    single.MatchWord = "single";
    single.MakeStrategy = Make<SingleGameStrategy>;
    single.MakeShootOutStrategy = Make<PenaltyGameStrategy>;
    single.Configurable = single.StartsFromCommandLine = true;
    single.SecondSide = single.SecondSideStartsOnTheLastTeam = true;
    modes.push_back(single);

    GameMode two;
    two.Type = GameType::TwoPlayers;
    two.Name = "TwoPlayers";
    two.MatchWord = "two";
    two.MakeStrategy = Make<TwoPlayersGameStrategy>;
    two.MakeShootOutStrategy = Make<TwoPlayersPenaltyGameStrategy>;
    two.Configurable = two.StartsFromCommandLine = true;
    two.SecondSide = two.SecondSideIsAPerson = two.SecondSideStartsOnTheLastTeam = true;
    modes.push_back(two);

    GameMode cup;
    cup.Type = GameType::Tournament;
    cup.Name = "Tournament";
    cup.MatchWord = "tournament";
    cup.MakeStrategy = Make<TournamentGameStrategy>;
    cup.MakeShootOutStrategy = Make<TournamentPenaltyGameStrategy>;
    cup.Configurable = cup.StartsFromCommandLine = true;
    cup.Start = ConfigurationStart::Bracket;
    modes.push_back(cup);

    GameMode remote;
    remote.Type = GameType::Remote;
    remote.Name = "Remote";
    remote.MatchWord = "remote";
    remote.MakeStrategy = Make<RemoteGameStrategy>;
    remote.MakeShootOutStrategy = Make<RemotePenaltyGameStrategy>;
    remote.Configurable = remote.StartsFromCommandLine = true;
    remote.FixedDurationIndex = 1;
    remote.Start = ConfigurationStart::OpponentSearch;
    remote.OnlineTurns = remote.LooksOnline = true;
    modes.push_back(remote);

    GameMode fallback;
    fallback.Type = GameType::RemoteAI;
    fallback.Name = "RemoteAI";
    fallback.MatchWord = "remoteai";
    fallback.MakeStrategy = Make<RemoteAIGameStrategy>;
    // Uses the same class as the single-player shoot-out, so during it Mode() answers Penalty, not
    // RemoteAI.
    fallback.MakeShootOutStrategy = Make<PenaltyGameStrategy>;
    fallback.LooksOnline = true;
    modes.push_back(fallback);

    GameMode penalty;
    penalty.Type = GameType::Penalty;
    penalty.Name = "Penalty";
    penalty.MatchWord = "penalty";
    penalty.MakeStrategy = Make<PenaltyGameStrategy>;
    // The mode is itself a shoot-out, so both makers create the same strategy.
    penalty.MakeShootOutStrategy = Make<PenaltyGameStrategy>;
    penalty.Configurable = penalty.StartsFromCommandLine = true;
    penalty.SecondSide = penalty.SecondSideStartsOnTheLastTeam = true;
    penalty.Formations = false;
    penalty.ShowsDuration = false;
    penalty.FixedDurationIndex = 1;
    modes.push_back(penalty);
    return modes;
}

} // namespace

const std::vector<GameMode>& GameModes() {
    // Built on the first call and only once, even if several threads arrive together. The elements
    // never move, so callers may keep the references and pointers they get from the lookups.
    static const std::vector<GameMode> modes = MakeModes();
    return modes;
}

const GameMode& ModeOf(GameType type) {
    for (const GameMode& mode : GameModes())
        if (mode.Type == type) return mode;
    return GameModes().front();
}

// The comparison is exact and case-sensitive: "TwoPlayers" finds its record, while "twoplayers"
// and the match word "two" give nullptr.
const GameMode* ModeNamed(std::string_view name) {
    for (const GameMode& mode : GameModes())
        if (mode.Name == name) return &mode;
    return nullptr;
}

const GameMode* ModeOfMatchWord(std::string_view word) {
    for (const GameMode& mode : GameModes())
        if (mode.MatchWord == word) return &mode;
    return nullptr;
}

std::string ModeList(std::string_view GameMode::*field, bool (*include)(const GameMode&)) {
    std::vector<std::string_view> names;
    for (const GameMode& mode : GameModes())
        if (include(mode)) names.push_back(mode.*field);
    std::string list;
    // The first name takes no separator, the last takes " or " and those between take ", ". For
    // Name and the Configurable records this gives "Single, TwoPlayers, Tournament, Remote or
    // Penalty". The test for the first name comes before the one for the last, so a lone name
    // stands by itself; no names give an empty string.
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return list;
}

} // namespace Zolt::UI::Game::Strategy
