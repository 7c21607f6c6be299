/*
 * Puts invalid UTF-8 and an embedded zero byte into the two team names and checks that ResultLine
 * still yields text that parses as JSON.
 */
#include "matchscene/MatchSceneFixture.h"

#include "scripted/MatchRecorder.h"
#include "scripted/ScriptedMatch.h"

#include <nlohmann/json.hpp>

namespace {

using namespace ZoltTest;

TEST_F(MatchSceneTest, TheResultLineIsJsonWhateverBytesATeamNameHolds) {
    Start();
    Controller()->StartArgs.LocalTeam.Team.Name = "Caf\xC3\xA9 \xFF\xFE";
    Controller()->StartArgs.OpponentTeam.Team.Name = std::string("nul\0led", 7);
    auto* recorder =
        Engine::GameObject::Create("Recorder")->AddComponent<Zolt::UI::Game::Scripted::MatchRecorder>();
    std::string line;
    ASSERT_NO_THROW(line = Zolt::UI::Game::ResultLine(*Controller(), *recorder));
    nlohmann::json j = nlohmann::json::parse(line);
    // Each of the two invalid bytes becomes U+FFFD, while the valid é is kept.
    EXPECT_EQ(j["home"], "Caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(j["away"].get<std::string>().size(), 7u);
}

} // namespace
