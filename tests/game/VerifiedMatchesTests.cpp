#include "replay/ReplayRecord.h"
#include "support/ChildProcess.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include "data/Base64.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Zolt::Replay::ReplayRecord;

/// Whole `zolt` programs of this build playing matches against the computer while signed in to
/// the real zolt-server of this build, whose verifier plays their replays again.
class VerifiedMatchesTest : public testing::Test {
protected:
    void SetUp() override {
        // A body the server refuses before reading it all closes the connection under the writer.
        std::signal(SIGPIPE, SIG_IGN);
        StartServer();
    }

    void StartServer(std::vector<std::string> extra = {}) {
        server = std::make_unique<ZoltTest::ServerProcess>(extra, folder.Path() / "server");
        std::ifstream in(fs::path(ZOLT_SOURCE_DIR) / "assets" / "settings.json");
        Json settings = Json::parse(in);
        settings["ServiceHost"] = "127.0.0.1";
        settings["IdentityPort"] = server->IdentityPort();
        settings["BackendPort"] = server->BackendPort();
        settings["RelayPort"] = server->RelayPort();
        folder.Write("settings.json", settings.dump());
    }

    fs::path DataOf(const std::string& name) const { return folder.Path() / name; }
    fs::path Outbox(const std::string& name) const { return DataOf(name) / "replays" / "outbox"; }

    /// One seeded match against the computer, the computer playing the user's side too, by the
    /// game of `name` signed in as `name`; its result line, once the game has quit.
    Json Play(const std::string& name, int seed) {
        fs::create_directories(DataOf(name));
        std::ofstream(DataOf(name) / "Localisation.json") << R"({"LanguageType":0,"FirstShow":false})";
        ZoltTest::ChildProcess game({ZOLT_PATH, "--headless", "--fixed-dt", "0.02", "--no-adverts",
                                     "--data-dir", DataOf(name).string(), "--settings",
                                     (folder.Path() / "settings.json").string(), "--account",
                                     name + ":secret-" + name, "--match", "single", "--autoplay", "--seed",
                                     std::to_string(seed), "--exit-at-end"},
                                    folder.Path() / (name + ".err"));
        std::string line = game.WaitForLine(
            [](const std::string& l) { return l.find("\"score\"") != std::string::npos; }, 60s);
        game.WaitForLine([](const std::string&) { return false; }, 60s); // until it quits
        EXPECT_EQ(game.Stop(), 0) << folder.Read(name + ".err");
        Json j = Json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << line << folder.Read(name + ".err");
        return j;
    }

    std::optional<std::int64_t> Board(const std::string& board, const std::string& player) {
        for (const auto& row : server->Store().Leaderboard(board, 0, 100))
            if (row.PlayerId == player) return row.Value;
        return std::nullopt;
    }
    static std::string Base64Of(const std::vector<std::uint8_t>& bytes) {
        return Quarnix::Utils::Base64::Encode(bytes);
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// The replay the game of `name` saved last.
    std::vector<std::uint8_t> SavedReplay(const std::string& name) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(DataOf(name) / "replays"))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files.empty() ? std::vector<std::uint8_t>() : Bytes(files.back());
    }

    /// Sends `base64` as `player` and waits for the answer.
    Zolt::Online::Result<Zolt::Online::ReplayState> Submit(ZoltTest::OnlinePlayer& player,
                                                           const std::string& base64) {
        Zolt::Online::Result<Zolt::Online::ReplayState> out;
        bool answered = false;
        player.Backend.SubmitReplay(base64, [&](const auto& r) {
            out = r;
            answered = true;
        });
        ZoltTest::Pump({}, {&player.Backend}).Until([&] { return answered; });
        return out;
    }
    /// The state of `player`'s replay of `seed` once the verifier decided it (or after 30 s); the
    /// error's name when the server knows none.
    std::string Decided(ZoltTest::OnlinePlayer& player, std::uint32_t seed) {
        std::string state;
        int i = 0;
        for (bool ok = true; ok && state != "verified" && state != "refused" && i < 300; ++i) {
            bool answered = false;
            player.Backend.GetReplayState(seed, [&](const auto& r) {
                state = r.Ok ? r.Value.State : r.Error.Code;
                ok = r.Ok;
                answered = true;
            });
            ZoltTest::Pump({}, {&player.Backend}).Until([&] { return answered; });
            if (state != "verified" && state != "refused") ZoltTest::Pump({}, {&player.Backend}).For(100ms);
        }
        return state;
    }

    ZoltTest::TempFolder folder;
    std::unique_ptr<ZoltTest::ServerProcess> server;
};

TEST_F(VerifiedMatchesTest, AMatchAgainstTheComputerCountsOnceWhenItsReplayPlaysTheSameAndAForgedOneNever) {
    ZoltTest::OnlinePlayer ada(server->Settings()), bob(server->Settings()), cy(server->Settings());
    ada.SignUp("ada");
    bob.SignUp("bob");
    cy.SignUp("cyd");

    Json line = Play("ada", 11);
    ASSERT_TRUE(line.contains("score"));
    int home = line["score"][0], away = line["score"][1];
    // The server played it again and recorded it as the line says, from the user's side.
    auto matches = server->Store().MatchesOf(ada.PlayerId, 10);
    ASSERT_EQ(matches.size(), 1u) << server->Log();
    EXPECT_EQ(matches[0].Decision, "verified");
    EXPECT_EQ(matches[0].SecondPlayer, "computer");
    EXPECT_EQ(std::tie(matches[0].FirstGoals, matches[0].SecondGoals), std::tie(home, away));
    EXPECT_EQ(Board("zolt.goals_difference", ada.PlayerId), home - away);
    EXPECT_EQ(Board("zolt.wins_difference", ada.PlayerId), home > away ? 1 : -1);
    EXPECT_TRUE(fs::is_empty(Outbox("ada"))) << "taken by the server, it left the outbox";

    std::vector<std::uint8_t> bytes = SavedReplay("ada");
    auto record = Zolt::Replay::DecodeReplay(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Player, ada.PlayerId);

    // The same replay again: known, not counted again.
    auto again = Submit(ada, Base64Of(bytes));
    ASSERT_TRUE(again.Ok) << again.Error.Message;
    EXPECT_TRUE(again.Value.Duplicate);
    EXPECT_EQ(again.Value.State, "verified");
    EXPECT_EQ(server->Store().MatchesOf(ada.PlayerId, 10).size(), 1u);
    EXPECT_EQ(Board("zolt.wins_difference", ada.PlayerId), home > away ? 1 : -1);

    // Forged: ada's match as another player's, with one flick changed, or with the score edited.
    auto forge = [&](const std::string& player, auto change) {
        ReplayRecord r = *record;
        r.Player = player;
        change(r);
        return Base64Of(*Zolt::Replay::EncodeReplay(r));
    };
    auto flick = forge(bob.PlayerId, [](ReplayRecord& r) { r.Flicks[r.Flicks.size() / 2].X *= 1.05f; });
    auto score = forge(cy.PlayerId, [](ReplayRecord& r) {
        Json l = Json::parse(r.ResultLine);
        l["score"] = {l["score"][1], l["score"][0]};
        l["winner"] = l["winner"] == "home" ? "away" : "home";
        r.ResultLine = l.dump();
    });
    for (auto [player, text] : {std::pair{&bob, flick}, std::pair{&cy, score}}) {
        auto sent = Submit(*player, text);
        ASSERT_TRUE(sent.Ok) << sent.Error.Message;
        EXPECT_EQ(sent.Value.State, "queued");
        EXPECT_EQ(Decided(*player, record->Seed), "refused");
        EXPECT_TRUE(server->Store().MatchesOf(player->PlayerId, 10).empty());
        EXPECT_FALSE(Board("zolt.wins_difference", player->PlayerId));
    }
    EXPECT_NE(server->Log().find("refused"), std::string::npos);

    // What the route refuses before anything is queued.
    auto other = [&](auto change) {
        ReplayRecord r = *record;
        r.Player = ada.PlayerId;
        r.Seed += 1;
        change(r);
        return Base64Of(*Zolt::Replay::EncodeReplay(r));
    };
    std::vector<std::uint8_t> damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        ZoltTest::OnlinePlayer* sender;
        std::string body;
        int status;
        const char* code;
    };
    const Case cases[] = {
        {"not Base64", &ada, "not a replay!", 400, "InvalidParams"},
        {"damaged", &ada, Base64Of(damaged), 400, "InvalidReplay"},
        {"of two players", &ada, other([](ReplayRecord& r) { r.Mode = 2; }), 400, "InvalidReplay"},
        {"another player's", &bob, other([](ReplayRecord&) {}), 403, "NotAuthorized"},
        // Over the backend's 1 MiB, in a body larger than any other request may be.
        {"too large", &ada, Base64Of(std::vector<std::uint8_t>((1u << 20) + 1, 0)), 413,
         "RequestEntityTooLarge"},
    };
    for (const Case& c : cases) {
        auto r = Submit(*c.sender, c.body);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Error.Status, c.status) << c.what << ": " << r.Error.Message;
        EXPECT_EQ(r.Error.Code, c.code) << c.what;
    }
    Zolt::Online::BackendClient stranger(server->Settings());
    Zolt::Online::Result<Zolt::Online::ReplayState> anonymous;
    bool answered = false;
    stranger.SubmitReplay(Base64Of(bytes), [&](const auto& r) {
        anonymous = r;
        answered = true;
    });
    ZoltTest::Pump({}, {&stranger}).Until([&] { return answered; });
    EXPECT_EQ(anonymous.Error.Status, 401);
    EXPECT_EQ(Decided(ada, record->Seed + 1), "NotFound") << "nothing of the refused ones was queued";
    EXPECT_EQ(server->Store().MatchesOf(ada.PlayerId, 10).size(), 1u);
}

TEST_F(VerifiedMatchesTest, AMatchPlayedWhileTheServerIsAwayIsSentAtTheNextSignInAndOnlyOnce) {
    ZoltTest::OnlinePlayer ada(server->Settings());
    ada.SignUp("ada");
    Play("ada", 21);
    ASSERT_EQ(server->Store().MatchesOf(ada.PlayerId, 10).size(), 1u) << server->Log();

    // The server goes away: the next match is kept.
    std::vector<std::string> ports = {"--identity-port", std::to_string(server->IdentityPort()),
                                      "--backend-port",  std::to_string(server->BackendPort()),
                                      "--relay-port",    std::to_string(server->RelayPort())};
    server->Stop();
    server.reset();
    Play("ada", 22);
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(Outbox("ada")))
        kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    // Beside it, a kept file the server will refuse: dropped, not sent again and again.
    auto damaged = Bytes(kept[0]);
    damaged[damaged.size() / 2] ^= 0x10;
    std::string player = kept[0].stem().string().substr(0, kept[0].stem().string().rfind('-'));
    std::ofstream(Outbox("ada") / (player + "-7.zrp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));

    // Back again: the next sign-in sends what was kept, then the new match.
    StartServer(ports);
    Play("ada", 23);
    EXPECT_TRUE(fs::is_empty(Outbox("ada"))) << "every kept file left the outbox";
    auto matches = server->Store().MatchesOf(ada.PlayerId, 10);
    EXPECT_EQ(matches.size(), 3u) << server->Log();
    for (const auto& m : matches)
        EXPECT_EQ(m.Decision, "verified");
    EXPECT_NE(folder.Read("ada.err").find("refused the match against the computer"), std::string::npos);

    // Played again, nothing is sent twice.
    Play("ada", 24);
    EXPECT_EQ(server->Store().MatchesOf(ada.PlayerId, 10).size(), 4u);
}

} // namespace
