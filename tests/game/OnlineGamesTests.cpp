#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;

/// Whole `zolt` programs of this build on one machine, as a player starts them, signed in by
/// `--account` and sent online by `--match remote`, with settings naming loopback ports where no
/// server answers yet.
class OnlineGamesTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(fs::path(ZOLT_SOURCE_DIR) / "assets" / "settings.json");
        Json settings = Json::parse(in);
        settings["ServiceHost"] = "127.0.0.1";
        settings["IdentityPort"] = ZoltTest::FreeLoopbackPort(SOCK_STREAM);
        settings["BackendPort"] = ZoltTest::FreeLoopbackPort(SOCK_STREAM);
        settings["RelayPort"] = ZoltTest::FreeLoopbackPort(SOCK_DGRAM);
        folder.Write("settings.json", settings.dump());
    }
    void TearDown() override {
        games.clear();
        // The server a game started outlives it on purpose: it is ended here, by the id it left.
        if (pid_t pid = ServerPid(); pid > 0 && IsZoltServer(pid)) {
            ::kill(pid, SIGTERM);
            EXPECT_TRUE(ZoltTest::WaitForExit(pid, 10s)) << "the started zolt-server did not stop";
        }
    }

    fs::path DataOf(const std::string& name) const { return folder.Path() / name; }
    fs::path ServerData() const { return DataOf(first) / "server"; }
    pid_t ServerPid() const {
        std::ifstream in(ServerData() / "zolt-server.pid");
        long pid = 0;
        return (in >> pid) ? static_cast<pid_t>(pid) : -1;
    }
    static bool IsZoltServer(pid_t pid) {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        return !ec && exe == fs::path(ZOLT_PATH).parent_path() / "zolt-server";
    }

    ZoltTest::ChildProcess& Start(const std::string& name, const std::string& home) {
        if (first.empty()) first = name;
        fs::create_directories(DataOf(name));
        std::ofstream(DataOf(name) / "Localisation.json") << R"({"LanguageType":0,"FirstShow":false})";
        games.push_back(std::make_unique<ZoltTest::ChildProcess>(
            std::vector<std::string>{ZOLT_PATH, "--headless", "--data-dir", DataOf(name).string(),
                                     "--settings", (folder.Path() / "settings.json").string(), "--no-adverts",
                                     "--account", name + ":secret-" + name, "--match", "remote", "--home",
                                     home},
            folder.Path() / (name + ".err")));
        return *games.back();
    }
    /// The next JSON line of `game` that is the event `event` (null when none came in time).
    static Json Event(ZoltTest::ChildProcess& game, const std::string& event,
                      std::chrono::milliseconds limit) {
        std::string line = game.WaitForLine(
            [&](const std::string& l) {
                Json j = Json::parse(l, nullptr, false);
                return j.is_object() && (j.value("event", "") == event || j.value("event", "") == "menu");
            },
            limit);
        Json j = Json::parse(line, nullptr, false);
        return j.is_discarded() ? Json() : j;
    }
    std::string ErrorsOf(const std::string& name) const { return folder.Read(name + ".err"); }

    ZoltTest::TempFolder folder;
    std::string first;
    std::vector<std::unique_ptr<ZoltTest::ChildProcess>> games;
};

TEST_F(OnlineGamesTest, TheFirstGameStartsTheServerAndASecondFindsItAndTheTwoPlayOneMatch) {
    auto& ada = Start("ada", "Barcelona");
    Json adaRoom = Event(ada, "room", 60s);
    ASSERT_EQ(adaRoom.value("event", ""), "room") << adaRoom << ErrorsOf("ada");
    EXPECT_EQ(adaRoom.value("players", 0), 1);
    // Nothing answered on loopback: the game started the zolt-server beside it, with its store in
    // the game's data folder, and that server took the sign-in.
    const pid_t server = ServerPid();
    ASSERT_GT(server, 0);
    EXPECT_TRUE(IsZoltServer(server));
    EXPECT_TRUE(fs::exists(ServerData() / "zolt.db"));

    auto& bob = Start("bob", "Argentina");
    Json bobRoom = Event(bob, "room", 60s);
    ASSERT_EQ(bobRoom.value("event", ""), "room") << bobRoom << ErrorsOf("bob");
    EXPECT_EQ(bobRoom.value("room", ""), adaRoom.value("room", "?"));
    EXPECT_EQ(bobRoom.value("players", 0), 2);
    EXPECT_FALSE(fs::exists(DataOf("bob") / "server")) << "the second game started a server of its own";

    Json bobMatch = Event(bob, "match", 60s);
    Json adaMatch = Event(ada, "match", 30s);
    ASSERT_EQ(adaMatch.value("event", ""), "match") << adaMatch << ErrorsOf("ada");
    ASSERT_EQ(bobMatch.value("event", ""), "match") << bobMatch << ErrorsOf("bob");
    // Each plays the other with the teams the two chose, on the one pitch the room's maker drew,
    // in a match the room's maker owns.
    for (const Json* m : {&adaMatch, &bobMatch})
        EXPECT_EQ(m->value("gameType", ""), "Remote") << *m;
    EXPECT_EQ(adaMatch.value("home", ""), "tovo_club_Barcelona");
    EXPECT_EQ(bobMatch.value("home", ""), "tovo_flag_Argentina");
    EXPECT_EQ(adaMatch.value("away", ""), bobMatch.value("home", "?"));
    EXPECT_EQ(bobMatch.value("away", ""), adaMatch.value("home", "?"));
    EXPECT_FALSE(adaMatch.value("pitch", "").empty());
    EXPECT_EQ(adaMatch.value("pitch", ""), bobMatch.value("pitch", "?"));
    EXPECT_EQ(adaMatch.value("opponent", ""), bobMatch.value("player", "?"));
    EXPECT_EQ(bobMatch.value("opponent", ""), adaMatch.value("player", "?"));
    EXPECT_EQ(adaMatch.value("owner", ""), adaMatch.value("player", "?"));
    EXPECT_EQ(bobMatch.value("owner", ""), adaMatch.value("player", "?"));

    // The server runs on after the games have quit, for the next game on this machine.
    games.clear();
    EXPECT_EQ(::kill(server, 0), 0) << "the server ended with the game that started it";
}

} // namespace

TEST_F(OnlineGamesTest, AGameThatQuitsWhileWaitingInItsRoomLeavesItToNobody) {
    auto& carol = Start("carol", "Barcelona");
    Json carolRoom = Event(carol, "room", 60s);
    ASSERT_EQ(carolRoom.value("event", ""), "room") << carolRoom << ErrorsOf("carol");
    ASSERT_EQ(carolRoom.value("players", 0), 1);
    EXPECT_EQ(carol.Stop(), 0);
    // The next searcher finds no room with a player who is gone: it makes its own.
    auto& dave = Start("dave", "Argentina");
    Json daveRoom = Event(dave, "room", 60s);
    ASSERT_EQ(daveRoom.value("event", ""), "room") << daveRoom << ErrorsOf("dave");
    EXPECT_EQ(daveRoom.value("players", 0), 1);
    EXPECT_NE(daveRoom.value("room", ""), carolRoom.value("room", "?"));
}
