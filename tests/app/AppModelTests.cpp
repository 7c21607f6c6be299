/*
 * Tests how the app model and its sub-records start out, change and survive a trip through their
 * files. The fixture points the data path at a temporary folder and sets the salt and key that the
 * encrypted model needs. A typical test changes a model in memory, then loads a second one from
 * disk and compares the two. The last two tests need neither files nor the fixture.
 */
#include "app/AppModel.h"
#include "data/CryptUtils.h"
#include "data/FormatError.h"
#include "data/JSonSerializer.h"
#include "engine/Application.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <climits>

namespace ZoltTest {

using namespace Zolt;
using Quarnix::Data::StorageType;
using Quarnix::Data::Serialization::EncryptedJSonSerializationPolicy;
using Quarnix::Data::Serialization::Json;
using Quarnix::Data::Serialization::JSonSerializer;

class AppModelTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetPersistentDataPath(dir / "Data");
        Quarnix::Utils::CryptUtils::SetSalt("A1b2C3d4E5f6G7");
        EncryptedJSonSerializationPolicy::Key = "model key";
    }
    void TearDown() override {
        // The key, the salt and the data path are process-wide, so they are put back here;
        // otherwise they would reach the tests that run afterwards.
        EncryptedJSonSerializationPolicy::Key.clear();
        Quarnix::Utils::CryptUtils::SetSalt("");
        Engine::Application::SetPersistentDataPath({});
        TestWorld::TearDown();
    }
    // Builds a fresh model from the file, so what it shows was really saved and not just held in
    // memory.
    std::unique_ptr<AppModel> Stored() { return AppModel::Load(StorageType::Documents, AppModel::FILE_NAME); }
    TempFolder dir;
};

TEST_F(AppModelTest, ANewModelIsLoggedOutWithZeroTotalsAndDefaultSubRecords) {
    AppModel m;
    EXPECT_TRUE(m.IsUserLogOut());
    EXPECT_EQ(m.TotalGoalsDifference(), 0);
    EXPECT_EQ(m.TotalWinsDifference(), 0);
    EXPECT_EQ(m.FacebookAccessToken, "");
    EXPECT_EQ(m.ClienDataVersion, 0);
    EXPECT_EQ(m.Player, nullptr);
    EXPECT_EQ(m.Game, nullptr);
    ASSERT_NE(m.Settings, nullptr);
    EXPECT_TRUE(m.Settings->MusicEnabled);
    EXPECT_TRUE(m.Settings->SoundEffectsEnabled);
    ASSERT_NE(m.UserTournament, nullptr);
    EXPECT_EQ(m.UserTournament->Tournament, nullptr);
}

TEST_F(AppModelTest, SaveWritesTheEncryptedModelFileWithEveryMember) {
    AppModel m;
    m.ClienDataVersion = 1;
    m.Save();
    ASSERT_TRUE(std::filesystem::exists(dir / "Data/model.json"));
    // The file has to be decrypted with the fixture's key before it parses as JSON.
    Json j =
        Json::parse(Quarnix::Utils::CryptUtils::DecryptStringAES(dir.Read("Data/model.json"), "model key"));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // The expected names are not in alphabetical order, so this pins the order in which members
    // are written as well as their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"ClienDataVersion", "FacebookAccessToken",
                                              "TotalGoalsDifference", "TotalWinsDifference", "IsUserLogOut",
                                              "Player", "Game", "Settings", "UserTournament", "IsChanged"}));
    // Compared as text, which also fixes the member order and the spelling of the values.
    EXPECT_EQ(
        j["Settings"].dump(),
        R"({"MusicEnabled":true,"SoundEffectsEnabled":true,"ComputerLevel":0,"FirstMatchHintsShown":false,"IsChanged":false})");
    EXPECT_EQ(j["UserTournament"].dump(), R"({"Tournament":null,"IsChanged":false})");
}

TEST_F(AppModelTest, LogOutForgetsTheTotalsAndTheTokenAndSaves) {
    AppModel m;
    m.FacebookAccessToken = "token";
    m.LogIn();
    // No Save is called here, so a stored model that is logged in shows that LogIn saves by
    // itself.
    EXPECT_FALSE(Stored()->IsUserLogOut());
    // Totals other than zero, so that the reset by LogOut can be seen.
    m.SetTotalScore(4, 2);
    m.LogOut();
    EXPECT_TRUE(m.IsUserLogOut());
    // Logging out leaves the smallest int, not the 0 of a new model, so the two states can be told
    // apart.
    EXPECT_EQ(m.TotalGoalsDifference(), INT_MIN);
    // The same value as INT_MIN. It is written as a subtraction because 2147483648 does not fit an
    // int, so the literal with a minus sign would have a wider type.
    EXPECT_EQ(m.TotalWinsDifference(), -2147483647 - 1);
    EXPECT_EQ(m.FacebookAccessToken, "");
    auto stored = Stored();
    EXPECT_TRUE(stored->IsUserLogOut());
    EXPECT_EQ(stored->TotalGoalsDifference(), INT_MIN);
    EXPECT_EQ(stored->FacebookAccessToken, "");
}

TEST_F(AppModelTest, UpdateTotalScoreAddsTheParsedTextsAndSaves) {
    AppModel m;
    m.SetTotalScore(10, 2);
    // Added to what is there: 10 + 3 gives 13 and 2 - 1 gives 1.
    m.UpdateTotalScore("3", "-1");
    EXPECT_EQ(m.TotalGoalsDifference(), 13);
    EXPECT_EQ(m.TotalWinsDifference(), 1);
    auto stored = Stored();
    EXPECT_EQ(stored->TotalGoalsDifference(), 13);
    EXPECT_EQ(stored->TotalWinsDifference(), 1);
    // The text form of SetTotalScore replaces where UpdateTotalScore adds: 13 becomes 7, not 20.
    // Spaces around the number, a plus sign and a negative zero are accepted.
    m.SetTotalScore(" +7 ", "-0");
    EXPECT_EQ(m.TotalGoalsDifference(), 7);
    EXPECT_EQ(m.TotalWinsDifference(), 0);
}

TEST_F(AppModelTest, TextsThatAreNotWholeNumbersChangeNothing) {
    AppModel m;
    m.SetTotalScore(10, 2);
    const std::string before = dir.Read("Data/model.json");
    // The first two rows pair a good text with a bad one, each way round: both texts must be
    // parsed before either total changes. 2147483648 is one more than an int can hold.
    for (auto [goals, wins] : std::vector<std::pair<std::string, std::string>>{{"3", "x"},
                                                                               {"x", "3"},
                                                                               {"", "1"},
                                                                               {"1.5", "1"},
                                                                               {"1", "2147483648"},
                                                                               {"--1", "0"},
                                                                               {"+-1", "0"}}) {
        // Checked for adding and for setting, since both read their texts by the same rules.
        EXPECT_THROW(m.UpdateTotalScore(goals, wins), Quarnix::Utils::FormatError) << goals << " " << wins;
        EXPECT_THROW(m.SetTotalScore(goals, wins), Quarnix::Utils::FormatError);
        EXPECT_EQ(m.TotalGoalsDifference(), 10);
        EXPECT_EQ(m.TotalWinsDifference(), 2);
    }
    EXPECT_EQ(dir.Read("Data/model.json"), before) << "nothing was saved";
}

TEST_F(AppModelTest, AStoredModelReadsBackWithItsSubRecords) {
    AppModel m;
    m.ClienDataVersion = 1;
    m.FacebookAccessToken = "t";
    m.Player = std::make_shared<Domain::PlayerInfo>("p1", "Dana", "http://pics/p1.png");
    m.Game = std::make_shared<Domain::GameInfo>();
    m.Game->OwnerId = "p1";
    m.Game->Opponent = std::make_shared<Domain::PlayerInfo>("p2", "Eli");
    m.Game->Bet = 5;
    // Switched away from its default, so a load that merely built new settings would fail the
    // check below.
    m.Settings->SetMusicActive(false);
    m.UserTournament->Tournament = std::make_shared<Domain::Tournament>();
    // This call does the saving, so it has to come after all the other members are filled in.
    m.SetTotalScore(-3, 4);

    auto back = Stored();
    EXPECT_EQ(back->ClienDataVersion, 1);
    EXPECT_EQ(back->TotalGoalsDifference(), -3);
    EXPECT_EQ(back->TotalWinsDifference(), 4);
    ASSERT_NE(back->Player, nullptr);
    EXPECT_EQ(back->Player->Id, "p1");
    EXPECT_EQ(back->Player->AvatarUrl, "http://pics/p1.png");
    ASSERT_NE(back->Game, nullptr);
    // A new GameInfo draws an Id of its own, so equal Ids mean that it was read from the file.
    EXPECT_EQ(back->Game->Id, m.Game->Id);
    EXPECT_EQ(back->Game->Opponent->Name, "Eli");
    EXPECT_EQ(back->Game->Bet, 5);
    EXPECT_TRUE(back->Game->IsOwner());
    EXPECT_FALSE(back->Settings->MusicEnabled);
    EXPECT_TRUE(back->Settings->SoundEffectsEnabled);
    EXPECT_NE(back->UserTournament->Tournament, nullptr);
    EXPECT_EQ(back->UserTournament->Tournament->Id, m.UserTournament->Tournament->Id);
}

TEST_F(AppModelTest, AModelEncryptedWithAnotherPassPhraseDoesNotLoad) {
    AppModel m;
    m.Save();
    // The key changes between saving and loading. The test asks only for an exception, not for a
    // certain type.
    EncryptedJSonSerializationPolicy::Key = "another key";
    EXPECT_ANY_THROW(Stored());
}

TEST_F(AppModelTest, SubRecordsSaveToTheirOwnFiles) {
    Domain::GameSettings settings;
    settings.SetEffectsActive(false);
    settings.Save();
    auto back = Domain::GameSettings::Load(StorageType::Documents, Domain::GameSettings::FILE_NAME);
    EXPECT_FALSE(back->SoundEffectsEnabled);
    // Read without decryption, unlike the model: this file holds plain JSON.
    EXPECT_EQ(
        dir.Read("Data/GameSettings.json"),
        R"({"MusicEnabled":true,"SoundEffectsEnabled":false,"ComputerLevel":0,"FirstMatchHintsShown":false,"IsChanged":false})");
}

TEST(GameInfo, IsOwnerWhenTheOpponentIsNotTheOwner) {
    Domain::GameInfo g;
    EXPECT_EQ(g.Id.size(), 36u);
    EXPECT_NE(g.Id, Domain::GameInfo().Id);
    g.OwnerId = "me";
    g.Opponent = std::make_shared<Domain::PlayerInfo>("you", "You");
    // Ownership is worked out from the opponent: "me" differs from the opponent's "you", so the
    // game is ours. Once OwnerId is "you" as well, it is not.
    EXPECT_TRUE(g.IsOwner());
    g.OwnerId = "you";
    EXPECT_FALSE(g.IsOwner());
}

TEST(PlayerInfo, ANewPlayerGetsARandomNumberedName) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        Domain::PlayerInfo p("id", random);
        EXPECT_TRUE(p.IsNew);
        EXPECT_EQ(p.Id, "id");
        // A prefix test. It ends the test on a mismatch, before the number behind the prefix is
        // parsed.
        ASSERT_EQ(p.Name.rfind("Player ", 0), 0u);
        // The prefix with its space is 7 characters long, so "Player 42" leaves "42". Accepted
        // numbers run from 1 to 50004.
        int n = std::stoi(p.Name.substr(7));
        EXPECT_GE(n, 1);
        EXPECT_LT(n, 50005);
    }
    EXPECT_FALSE(Domain::PlayerInfo("a", "b").IsNew);
}

} // namespace ZoltTest
