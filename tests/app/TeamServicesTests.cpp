#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TeamServices.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace ZoltTest {

using Zolt::AppConfig;
using Zolt::Services::TeamServices;

std::vector<std::string> AllTeamNames() {
    std::vector<std::string> names;
    for (const auto& team : AppConfig::Game()->GetTeams())
        names.push_back(team.Name);
    return names;
}

TEST(TeamServicesTest, DrawsOnlyTeamsNotYetUsed) {
    std::vector<std::string> names = AllTeamNames();
    ASSERT_EQ(names.size(), 32u);
    std::mt19937 random(5);

    // With every team but one used, that one is drawn every time.
    std::vector<std::string> used(names.begin(), names.end());
    std::string free = used[20];
    used.erase(used.begin() + 20);
    for (int i = 0; i < 20; ++i) {
        auto team = TeamServices::GetRandomTeam(used, random);
        ASSERT_TRUE(team);
        EXPECT_EQ(team->Name, free);
    }
    // With every team used there is none.
    EXPECT_FALSE(TeamServices::GetRandomTeam(names, random));

    // A tournament's draw: eight distinct teams, each with its ratings.
    std::vector<std::string> draw{"tovo_flag_Brazil"};
    while (draw.size() < 8) {
        auto team = TeamServices::GetRandomTeam(draw, random);
        ASSERT_TRUE(team);
        EXPECT_GT(team->Power, 0);
        draw.push_back(team->Name);
    }
    EXPECT_EQ(std::set<std::string>(draw.begin(), draw.end()).size(), 8u);
}

TEST(TeamServicesTest, EveryFreeTeamIsAsLikely) {
    std::mt19937 random(11);
    std::map<std::string, int> seen;
    const int draws = 32 * 400;
    for (int i = 0; i < draws; ++i)
        ++seen[TeamServices::GetRandomTeam({}, random)->Name];
    EXPECT_EQ(seen.size(), 32u);
    for (const auto& [name, count] : seen) {
        EXPECT_GT(count, 300) << name; // 400 expected; premium and regular teams alike
        EXPECT_LT(count, 500) << name;
    }
    // The unseeded form draws from the same teams.
    auto any = TeamServices::GetRandomTeam();
    ASSERT_TRUE(any);
    EXPECT_EQ(seen.count(any->Name), 1u);
}

} // namespace ZoltTest
