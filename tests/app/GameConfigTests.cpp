/*
 * Checks the game's balance and texts in two forms: the records as built in code, and the JSON
 * files shipped as streaming assets. The early tests query default-constructed records directly.
 * The later ones read a shipped file as raw text through ReadShipped, then compare it with the
 * serialised record, damage a copy to see the load refuse it, or fetch it through the engine. The
 * engine loads need ShippedFetchTest, which sets the assets path, supplies a component to load on
 * and steps frames until the callbacks have run.
 */
#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "data/JSonSerializer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace ZoltTest {

using namespace Zolt;
using Quarnix::Data::Serialization::Json;
using Quarnix::Data::Serialization::JSonSerializer;
using Zolt::Configs::GameConfig;
using Zolt::Configs::TextsConfig;

// The order is part of the contract: indexes 0 to 18 are the premium teams and 19 to 31 the
// regular ones, so 19 + 13 = 32. The names at both edges of each block catch a team added, dropped
// or moved between the lists.
TEST(GameConfig, GetTeamsGivesTheNineteenPremiumTeamsFirstThenTheThirteenRegularOnes) {
    GameConfig config;
    std::vector<Domain::Team> teams = config.GetTeams();
    ASSERT_EQ(teams.size(), 32u);
    EXPECT_EQ(teams[0].Name, "tovo_club_Atletico");
    EXPECT_EQ(teams[11].Name, "tovo_club_RealMadrid");
    EXPECT_EQ(teams[16].Name, "tovo_Icon_fist");
    EXPECT_EQ(teams[18].Name, "tovo_icon_skull");
    EXPECT_EQ(teams[18].Power, 10);
    EXPECT_EQ(teams[19].Name, "tovo_flag_Argentina");
    EXPECT_EQ(teams[31].Name, "tovo_flag_USA");
    // Premium teams have equal Power and Time that vary by team, while regular teams all have
    // Power 5.
    for (size_t i = 0; i < 19; ++i)
        EXPECT_EQ(teams[i].Power, teams[i].Time) << teams[i].Name;
    for (size_t i = 19; i < 32; ++i)
        EXPECT_EQ(teams[i].Power, 5);
    EXPECT_EQ(teams[12].Power, 9);
}

// Odd rounds exclude a regular team and even rounds a premium one, so both lists are tried with a
// name they must skip. Each excluded team can still appear in the other half of the rounds, which
// is why all 32 names are expected.
TEST(GameConfig, ARandomOpponentIsNeverNamedLikeTheTeam) {
    GameConfig config;
    std::mt19937 random(11);
    std::set<std::string> seen;
    int regular = 0;
    Domain::Team brazil("tovo_flag_Brazil", 5, 5);
    Domain::Team skull("tovo_icon_skull", 10, 10);
    for (int i = 0; i < 2000; ++i) {
        Domain::Team t = config.GetRandomTeamWithout(i % 2 ? brazil : skull, random);
        EXPECT_NE(t.Name, (i % 2 ? brazil : skull).Name);
        if (t.Name.rfind("tovo_flag_", 0) == 0) ++regular;
        seen.insert(t.Name);
    }
    EXPECT_EQ(seen.size(), 32u) << "every team turns up where it is not excluded";
    // With 2000 draws at 0.8 the standard deviation is about 0.009, so the 0.05 margin is more
    // than five times that. Excluding a name must not shift the share between the lists.
    EXPECT_NEAR(regular / 2000.0, 0.8, 0.05);
}

TEST(GameConfig, ADrawWithNoOtherTeamInItsListUsesTheOtherListInsteadOfHanging) {
    GameConfig config;
    config.Teams = {Domain::Team("only", 5, 5)};
    // A probability of 1 picks the regular list on every draw, and its single team is the excluded
    // one. Redrawing from that list alone could never end, so the draw has to switch to the
    // premium teams.
    config.RegularTovoPropability = 1;
    std::mt19937 random(3);
    EXPECT_EQ(config.GetRandomTeamWithout(Domain::Team("only", 5, 5), random).Name.rfind("tovo_", 0), 0u)
        << "a premium team stands in";
    // An empty regular list is the second dead end: there is nothing to index, and a team must
    // still come back.
    config.Teams.clear();
    EXPECT_NE(config.GetRandomTeamWithout(Domain::Team("x", 5, 5), random).Name, "x");
}

// The sampled points lie on straight lines: turn time fits 14 + t / 5 (10 gives 16, 5 gives 15)
// and power fits p / 5 (10 gives 2).
TEST(GameConfig, TheRatingFormulas) {
    EXPECT_FLOAT_EQ(GameConfig::GetTovoTeamTurnTime(10), 16);
    EXPECT_FLOAT_EQ(GameConfig::GetTovoTeamTurnTime(5), 15);
    EXPECT_FLOAT_EQ(GameConfig::GetTovoTeamPower(10), 2);
    EXPECT_FLOAT_EQ(GameConfig::GetTovoTeamPower(5), 1);
    EXPECT_FLOAT_EQ(GameConfig::GetTovoTeamPower(0), 0);
    EXPECT_EQ(AppConfig::Tournament().TotalPlayersCount(), 8);
}

TEST(GameConfig, BuiltInBalance) {
    GameConfig c;
    EXPECT_EQ(c.MaxPlayerCount, 5);
    EXPECT_FLOAT_EQ(c.RegularTovoPropability, 0.8f);
    // Keys are compared as a sequence, so the order of the formations counts as well as their
    // names. It is not alphabetical: "1-4-0" comes before "1-1-1-1-1".
    EXPECT_EQ(c.TeamFormations.Keys(),
              (std::vector<std::string>{"1-2-2", "1-3-1", "1-2-1-1", "1-4-0", "1-1-1-1-1"}));
    for (auto& [name, positions] : c.TeamFormations) {
        ASSERT_EQ(positions.size(), 5u) << name;
        for (auto& p : positions)
            EXPECT_FLOAT_EQ(p.z, -0.5f);
    }
    const auto& f = c.TeamFormations.At("1-2-2");
    EXPECT_FLOAT_EQ(f[1].x, -10);
    EXPECT_FLOAT_EQ(f[1].y, 5.55f);
    EXPECT_FLOAT_EQ(f[2].y, -4.45f);
    ASSERT_EQ(c.TeamDuratioms.size(), 3u);
    EXPECT_EQ(c.TeamDuratioms[2].Minutes, 8);
    EXPECT_EQ(c.PenaltyTargetColors.At(Enums::TargetType::Catched), (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(c.PenaltyTargetColors.At(Enums::TargetType::Missed), (Engine::Color{1, 0, 0, 1}));
}

TEST(TextsConfig, BuiltInEnglishTextsWithTypographicApostrophes) {
    TextsConfig t;
    EXPECT_EQ(t.MenuScene.NetPlay, "PLAY ONLINE");
    EXPECT_EQ(t.GameScene.Player2Win, "The Winner: Player 2");
    EXPECT_EQ(t.LiveTournamentPopup.Notification, "Are you sure to quit current tournament?");
    EXPECT_EQ(t.ChatMessage.Messages.Count(), 10u);
    // The expected text holds U+2019, not the ASCII apostrophe. The loop at the end rejects an
    // ASCII one in every message.
    EXPECT_EQ(t.ChatMessage.Messages.At(Enums::MessageType::Message6),
              "I can\u2019t believe I\u2019m losing to you");
    EXPECT_EQ(t.ChatMessage.Messages.At(Enums::MessageType::Message10), "Astalavista Baby");
    for (auto& [type, text] : t.ChatMessage.Messages)
        EXPECT_EQ(text.find('\''), std::string::npos) << text;
}

// --- The shipped files -------------------------------------------------------------------------

std::string ReadShipped(const std::string& name) {
    // Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison of
    // the English file relies on. A file that can't be opened gives an empty string, so callers
    // check for that first.
    std::ifstream in(std::string(ZOLT_TEST_ASSETS_DIR) + "/StreamingAssets/Configs/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The JSON form without the identities, which are random for built-in records.
Json WithoutIds(Json j) {
    // Works on its own copy and recurses through objects and arrays, so an "Id" is dropped at any
    // depth and the caller's value stays as it was. Scalars come back unchanged.
    if (j.is_object()) {
        j.erase("Id");
        for (auto& [k, v] : j.items())
            v = WithoutIds(v);
    } else if (j.is_array()) {
        for (auto& v : j)
            v = WithoutIds(v);
    }
    return j;
}

TEST(ShippedConfigs, GameJsonHoldsTheBuiltInBalance) {
    std::string text = ReadShipped("Game.json");
    ASSERT_FALSE(text.empty());
    auto shipped = JSonSerializer::Deserialize<GameConfig>(text);
    Json built = WithoutIds(Json::parse(JSonSerializer::Serialize(GameConfig())));
    // The two keys are removed from the built-in side only. The shipped file must therefore not
    // contain them, or the comparison fails.
    built.erase("GoalsDifferenceLeaderBoardID"); // deployment settings, not balance
    built.erase("WinsDifferenceLeaderBoardID");
    EXPECT_EQ(WithoutIds(Json::parse(text)), built);
    EXPECT_EQ(shipped->GetTeams().size(), 32u);
}

// One way to spoil the shipped balance: damage edits the parsed JSON in place, and mentions is the
// text the resulting error must contain so that the faulty entry can be found.
struct BadBalance {
    const char* name;
    std::function<void(Json&)> damage;
    const char* mentions;
};

class DamagedGameJson : public testing::TestWithParam<BadBalance> {};

TEST_P(DamagedGameJson, IsRefusedAtLoadWithAnErrorThatNamesTheFault) {
    // The file is read afresh for every case, so one case's damage can't leak into the next.
    Json game = Json::parse(ReadShipped("Game.json"));
    GetParam().damage(game);
    try {
        GameConfig::Load(Quarnix::Data::StorageType::StreamingAssets, "Game", game.dump());
        // Reached only when Load did not throw. An exception of another type is not caught here,
        // so it fails the test as well.
        ADD_FAILURE() << "accepted: " << game["TeamFormations"].dump();
    } catch (const Quarnix::Data::DataException& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// Each name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. JSON has no literal for NaN or infinity, which is why those cases put the strings
// "NaN" and "-Infinity" in a coordinate. FourPlaces erases index 4, the last of five places.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedGameJson,
    testing::Values(
        BadBalance{"FourPlaces", [](Json& g) { g["TeamFormations"]["1-3-1"].erase(4); }, "1-3-1"},
        BadBalance{"NoPlaces", [](Json& g) { g["TeamFormations"]["1-4-0"] = Json::array(); }, "1-4-0"},
        BadBalance{"NoFormations", [](Json& g) { g["TeamFormations"] = Json::object(); }, "TeamFormations"},
        BadBalance{"NullFormations", [](Json& g) { g["TeamFormations"] = nullptr; }, "TeamFormations"},
        BadBalance{"NaNPlace", [](Json& g) { g["TeamFormations"]["1-2-2"][2]["x"] = "NaN"; }, "1-2-2"},
        BadBalance{"InfinitePlace", [](Json& g) { g["TeamFormations"]["1-2-1-1"][0]["y"] = "-Infinity"; },
                   "1-2-1-1"},
        BadBalance{"NullPlace", [](Json& g) { g["TeamFormations"]["1-2-2"] = nullptr; }, "1-2-2"}),
    [](const auto& p) { return std::string(p.param.name); });

// The counterpart of the damaged cases: the same Load accepts the untouched file, so their errors
// come from the damage itself.
TEST(ShippedConfigs, TheShippedBalancePassesTheLoadChecks) {
    auto game =
        GameConfig::Load(Quarnix::Data::StorageType::StreamingAssets, "Game", ReadShipped("Game.json"));
    EXPECT_EQ(game->TeamFormations.Count(), 5u);
}

// Covers surrounding blanks, a Windows line ending, blank files that fall back to "1", and a
// 32-byte limit that trims a megabyte of sevens. In the last case 31 letters are followed by a
// two-byte character. Cutting at byte 32 would split it, so the label stops at 31.
TEST(ClienVersion, IsTheFirstLineOfTheResourceCutToALabel) {
    TempFolder dir;
    struct Case {
        std::string text;
        std::string version;
    };
    for (const Case& c :
         {Case{"2.4.1\n", "2.4.1"}, Case{"  3.0 \r\nbuilt on a Tuesday\n", "3.0"}, Case{"", "1"},
          Case{" \n\n", "1"}, Case{std::string(1 << 20, '7'), std::string(32, '7')},
          Case{std::string(31, 'a') + "\xC3\xA9tc", std::string(31, 'a')}}) {
        dir.Write("Version.txt", c.text);
        EXPECT_EQ(AppConfig::ReadClienVersion(dir / "Version.txt"), c.version) << c.text.substr(0, 40);
    }
    EXPECT_EQ(AppConfig::ReadClienVersion(dir / "missing.txt"), "1");
}

TEST(ShippedConfigs, EnglishJsonHoldsTheBuiltInTexts) {
    std::string text = ReadShipped("English.json");
    ASSERT_FALSE(text.empty());
    // Stricter than the check on Game.json: the raw bytes must match, so key order, indentation
    // and line endings count too.
    EXPECT_EQ(text, JSonSerializer::Serialize(TextsConfig()));
    EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "no byte-order mark";
}

// Adds nothing to Component. It gives the asynchronous loads a component to be started on.
class Loader : public Engine::Component {};

// The world is set up before the loader object is created in it, and the assets path is cleared
// again before the world goes down, so later tests don't inherit it.
class ShippedFetchTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetAssetsPath(ZOLT_TEST_ASSETS_DIR);
        loader = Engine::GameObject::Create("Loader")->AddComponent<Loader>();
    }
    void TearDown() override {
        Engine::Application::SetAssetsPath({});
        TestWorld::TearDown();
    }
    Loader* loader = nullptr;
};

TEST_F(ShippedFetchTest, TheBalanceFileAndTheEnglishTextsLoadAsynchronously) {
    EXPECT_EQ(GameConfig::ShippedUrl().rfind("file:///", 0), 0u);
    EXPECT_EQ(GameConfig::ShippedUrl().find("file:////"), std::string::npos) << "two slashes before the path";
    std::shared_ptr<GameConfig> game;
    std::shared_ptr<TextsConfig> texts;
    // The callbacks write to locals captured by reference, so they must run before the test
    // returns. Stepping two frames is enough for both loads.
    GameConfig::LoadShipped(*loader, [&](std::shared_ptr<GameConfig> g) { game = std::move(g); });
    TextsConfig::LoadStreamedConfig(*loader, "English",
                                    [&](std::shared_ptr<TextsConfig> t) { texts = std::move(t); });
    Step(2);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(game->Teams.size(), 13u);
    EXPECT_EQ(game->ConfigName(), "Game");
    EXPECT_EQ(texts->SettingScene.LogOut, "LOG OUT");
}

TEST_F(ShippedFetchTest, EveryLanguageLoadsAsTheTextsRecordWithNothingLost) {
    for (const char* name : {"English", "Hebrew", "Spanish", "German", "French"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<TextsConfig> texts;
        TextsConfig::LoadStreamedConfig(*loader, name,
                                        [&](std::shared_ptr<TextsConfig> t) { texts = std::move(t); });
        Step(2);
        ASSERT_NE(texts, nullptr);
        // Both sides are parsed, so formatting and key order don't matter here. A key in the file
        // that the record does not hold would be absent after serialising and make the two differ.
        EXPECT_EQ(Json::parse(JSonSerializer::Serialize(*texts)),
                  Json::parse(ReadShipped(std::string(name) + ".json")));
    }
}

} // namespace ZoltTest
