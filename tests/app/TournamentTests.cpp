/*
 * Plays knockout cups from the first round to the end and checks who meets whom, when a cup is
 * over and what its JSON record keeps. The constructor draws seven opponents for the user;
 * PlayNextRound then takes the user's score, settles the other matches by coin toss and adds the
 * next round. The user's match is the first of its round for as long as the user is in. Chance
 * comes from a seeded generator handed in by the test, so a second generator in the same state can
 * foretell draws and tosses.
 */
#include "app/AppConfig.h"
#include "app/TeamServices.h"
#include "app/Tournament.h"
#include "data/JSonSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

namespace ZoltTest {

using Zolt::Domain::Match;
using Zolt::Domain::Team;
using Zolt::Domain::Tournament;
using Zolt::Services::TeamServices;

Zolt::UI::Game::GameTeam UserTeam() {
    return {Team("tovo_flag_Brazil", 9, 6), Zolt::UI::Configuration::Models::FormationModel("1-2-2")};
}

// Flattens a round in playing order: match i gives entries 2i and 2i + 1, so entry 1 is the user's
// opponent in the first round.
std::vector<std::string> Names(const Zolt::Domain::Round& round) {
    std::vector<std::string> names;
    for (const Match& m : round.Matchs) {
        names.push_back(m.FirstTeam.Name);
        names.push_back(m.SecondTeam.Name);
    }
    return names;
}

/// The seven coin tosses' outcomes a generator gives: true when the first team goes through.
std::vector<bool> Tosses(std::mt19937 random, int count) {
    // The generator is taken by value, so the caller's own does not advance and can still give the
    // cup these same numbers.
    std::vector<bool> first;
    // One number from 0 to 9 for each match, 0 to 4 sending the first team through. The forecast
    // holds only while the cup draws its numbers in the same way and order.
    for (int i = 0; i < count; ++i)
        first.push_back(std::uniform_int_distribution<int>(0, 9)(random) < 5);
    return first;
}

TEST(TournamentTest, ANewCupHasEightDistinctTeamsInDrawingOrderWithTheUserFirst) {
    std::mt19937 random(7), replay(7);
    Tournament cup(UserTeam(), Zolt::Domain::Duration(5), random);
    // The same draws, one by one.
    std::vector<std::string> drawn{"tovo_flag_Brazil"};
    // Each draw is told the names so far, the user's included, so none can repeat; seven draws and
    // the user fill four matches.
    for (int i = 0; i < 7; ++i)
        drawn.push_back(TeamServices::GetRandomTeam(drawn, replay)->Name);

    ASSERT_EQ(cup.Rounds.size(), 1u);
    ASSERT_EQ(cup.Rounds[0].Matchs.size(), 4u);
    std::vector<std::string> names = Names(cup.Rounds[0]);
    EXPECT_EQ(names, drawn);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u);
    EXPECT_EQ(cup.Rounds[0].Matchs[0].FirstTeam.Power, 9);
    EXPECT_EQ(cup.Duration.Minutes, 5);
    EXPECT_FALSE(cup.IsFinished());
    EXPECT_EQ(cup.GetCurrentOpponentTeam().Name, drawn[1]);
    // A different seed draws a different cup.
    std::mt19937 other(8);
    // The temporary cup lives to the end of the full expression, and Names copies the strings out
    // of it before then.
    EXPECT_NE(Names(Tournament(UserTeam(), Zolt::Domain::Duration(5), other).Rounds[0]), drawn);
}

TEST(TournamentTest, AWonRoundAddsTheNextWithTheUserFirstAndTheCoinTossWinnersInMatchOrder) {
    std::mt19937 random(3);
    Tournament cup(UserTeam(), Zolt::Domain::Duration(3), random);
    // A copy, because playing the round changes the cup's own matches and adds to Rounds.
    auto first = cup.Rounds[0].Matchs;
    // Must come before PlayNextRound, which advances the generator. Three tosses, as the user's
    // match is settled by its score.
    std::vector<bool> toss = Tosses(random, 3);
    cup.PlayNextRound(2, 1, random);
    ASSERT_EQ(cup.Rounds.size(), 2u);
    EXPECT_FALSE(cup.IsFinished());
    auto& second = cup.Rounds[1].Matchs;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].FirstTeam.Name, "tovo_flag_Brazil");
    // Match 0 has no toss, so match i uses toss i - 1: match 1 goes by toss[0], match 3 by
    // toss[2].
    auto winner = [&](size_t i) { return toss[i - 1] ? first[i].FirstTeam.Name : first[i].SecondTeam.Name; };
    EXPECT_EQ(second[0].SecondTeam.Name, winner(1));
    EXPECT_EQ(second[1].FirstTeam.Name, winner(2));
    EXPECT_EQ(second[1].SecondTeam.Name, winner(3));
    EXPECT_EQ(cup.GetCurrentOpponentTeam().Name, winner(1));
}

TEST(TournamentTest, ALossSettlesEveryRemainingRoundAtOnce) {
    struct Case {
        int wonBefore; // rounds won before the loss
        // The 2:2 case shows that a level score does not take the user through: the opponent goes
        // on.
        int user, opponent;
    } cases[] = {{0, 0, 1}, {0, 2, 2}, {1, 1, 3}, {2, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wonBefore << " won, then " << c.user << ":" << c.opponent);
        std::mt19937 random(11);
        Tournament cup(UserTeam(), Zolt::Domain::Duration(3), random);
        for (int i = 0; i < c.wonBefore; ++i)
            cup.PlayNextRound(1, 0, random);
        // Copied before the loss is played, while the cup still answers for this round.
        std::string opponent = cup.GetCurrentOpponentTeam().Name;
        cup.PlayNextRound(c.user, c.opponent, random);
        EXPECT_TRUE(cup.IsFinished());
        EXPECT_FALSE(cup.IsWon());
        // Even a loss in the first round leaves a full record of 4, 2 and 1 matches.
        ASSERT_EQ(cup.Rounds.size(), 3u);
        EXPECT_EQ(cup.Rounds[1].Matchs.size(), 2u);
        EXPECT_EQ(cup.Rounds[2].Matchs.size(), 1u);
        // The opponent went through; the user is in no later round.
        if (c.wonBefore < 2) {
            // The winner of match 0 takes the first place in match 0 of the next round. After a
            // lost final there is no such round, hence the limit of 2.
            const auto& next = cup.Rounds[static_cast<size_t>(c.wonBefore) + 1].Matchs[0];
            EXPECT_EQ(next.FirstTeam.Name, opponent);
            for (size_t r = static_cast<size_t>(c.wonBefore) + 1; r < 3; ++r)
                for (const std::string& name : Names(cup.Rounds[r]))
                    EXPECT_NE(name, "tovo_flag_Brazil");
        }
    }
}

TEST(TournamentTest, WinningTheFinalWinsTheCupWithNoFurtherRound) {
    std::mt19937 random(5);
    Tournament cup(UserTeam(), Zolt::Domain::Duration(3), random);
    cup.PlayNextRound(1, 0, random);
    cup.PlayNextRound(3, 2, random);
    // Two wins out of three only reach the final, so the cup is still open.
    EXPECT_FALSE(cup.IsFinished());
    ASSERT_EQ(cup.Rounds[2].Matchs.size(), 1u);
    EXPECT_EQ(cup.Rounds[2].Matchs[0].FirstTeam.Name, "tovo_flag_Brazil");
    cup.PlayNextRound(2, 0, random);
    EXPECT_TRUE(cup.IsFinished());
    EXPECT_TRUE(cup.IsWon());
    EXPECT_EQ(cup.Rounds.size(), 3u);
}

TEST(TournamentTest, EveryDecidedMatchKeepsWhoWentOnAndTheUsersMatchesTheirScores) {
    std::mt19937 random(4);
    Tournament cup(UserTeam(), Zolt::Domain::Duration(3), random);
    EXPECT_FALSE(cup.Rounds[0].Matchs[0].IsDecided());
    EXPECT_FALSE(cup.Rounds[0].Matchs[0].HasScore());
    cup.PlayNextRound(3, 1, random);
    // Taken after the round is played and not used beyond the next PlayNextRound, which adds to
    // Rounds.
    const auto& first = cup.Rounds[0].Matchs;
    EXPECT_EQ(first[0].Winner, 1);
    EXPECT_EQ(first[0].FirstGoals, 3);
    EXPECT_EQ(first[0].SecondGoals, 1);
    for (size_t i = 1; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first[i].IsDecided());
        EXPECT_FALSE(first[i].HasScore()) << "a coin toss has no score";
        // The team that went on is the one that plays the next round.
        const Match& next = cup.Rounds[1].Matchs[i / 2];
        // Matches 2k and 2k + 1 feed match k, the even one its first place and the odd one its
        // second. Match 3 therefore fills the second place of match 1.
        const std::string& through = i % 2 ? next.SecondTeam.Name : next.FirstTeam.Name;
        EXPECT_EQ(first[i].Winner == 1 ? first[i].FirstTeam.Name : first[i].SecondTeam.Name, through);
    }
    EXPECT_FALSE(cup.Rounds[1].Matchs[0].IsDecided());
    // A loss on penalties (4 : 5) is kept as such; the rest of the cup is decided by coin tosses.
    cup.PlayNextRound(4, 5, random);
    // Winner is 1 for the first team and 2 for the second; the user is first here, so a loss gives
    // 2.
    EXPECT_EQ(cup.Rounds[1].Matchs[0].Winner, 2);
    EXPECT_EQ(cup.Rounds[1].Matchs[0].FirstGoals, 4);
    EXPECT_EQ(cup.Rounds[1].Matchs[0].SecondGoals, 5);
    EXPECT_TRUE(cup.Rounds[2].Matchs[0].IsDecided());
    EXPECT_FALSE(cup.Rounds[2].Matchs[0].HasScore());
    // The record keeps them.
    std::string json = Quarnix::Data::Serialization::JSonSerializer::Serialize(cup);
    auto back = Quarnix::Data::Serialization::JSonSerializer::Deserialize<Tournament>(json);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Rounds[1].Matchs[0].SecondGoals, 5);
    // Compared with the cup in memory because a toss decided this match, not a score given here.
    EXPECT_EQ(back->Rounds[2].Matchs[0].Winner, cup.Rounds[2].Matchs[0].Winner);
}

TEST(TournamentTest, ACupUnderWayReadsBackAsItWasStored) {
    std::mt19937 random(9);
    Tournament cup(UserTeam(), Zolt::Domain::Duration(8), random);
    cup.PlayNextRound(1, 0, random);
    using Quarnix::Data::Serialization::JSonSerializer;
    auto back = JSonSerializer::Deserialize<Tournament>(JSonSerializer::Serialize(cup));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Rounds.size(), 2u);
    EXPECT_EQ(Names(back->Rounds[0]), Names(cup.Rounds[0]));
    EXPECT_EQ(Names(back->Rounds[1]), Names(cup.Rounds[1]));
    EXPECT_EQ(back->UserTeam.Formation.Name, "1-2-2");
    EXPECT_EQ(back->Duration.Minutes, 8);
    EXPECT_FALSE(back->IsFinished());
    // Asked of the cup read back, which must be able to carry on from what was stored.
    EXPECT_EQ(back->GetCurrentOpponentTeam().Name, cup.GetCurrentOpponentTeam().Name);
}

} // namespace ZoltTest
