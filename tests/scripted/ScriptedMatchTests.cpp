#include "matchscene/MatchSceneFixture.h"

#include "match/scene/AIPlayerComponent.h"
#include "scripted/MatchRecorder.h"
#include "scripted/ScriptedMatch.h"
#include "scripted/ScriptedStrategy.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;

/// A match of the match scene with the scripted run laid over the modes.
class ScriptedMatchTest : public MatchSceneTest {
protected:
    void StartScripted(unsigned seed, int minutes, bool autoplay = true) {
        GameRandom::Seed(seed);
        auto run = std::make_shared<Scripted::ScriptedRun>();
        run->Autoplay = autoplay;
        run->Finished = [this](GameSceneController& c, const Scripted::MatchRecorder& r) {
            ++reports;
            line = ResultLine(c, r);
        };
        Scripted::InstallScriptedStrategies(run);
        Start(Zolt::Enums::GameType::Single, minutes);
    }
    /// Plays on until the result line came, at most `seconds` of game time.
    nlohmann::json PlayOut(float seconds) {
        EXPECT_TRUE(StepUntil([&] { return reports > 0; }, seconds)) << "no result";
        return line.empty() ? nlohmann::json::object() : nlohmann::json::parse(line);
    }

    int reports = 0;
    std::string line;
};

TEST_F(ScriptedMatchTest, AnAutoplayedMatchEndsByItselfAndReportsItsResultOnce) {
    StartScripted(3, 1);
    nlohmann::json result = PlayOut(60 + 240);
    ASSERT_TRUE(result.contains("score"));
    SCOPED_TRACE(line);
    int home = result["score"][0], away = result["score"][1];
    EXPECT_NE(home, away);
    EXPECT_EQ(result["winner"], home > away ? "home" : "away");
    EXPECT_GT(result["moves"].get<int>(), 4); // both sides flicked, turn after turn
    EXPECT_EQ(result["shootout"].get<bool>(), result["regular"][0] == result["regular"][1]);
    // The result pop-up stays until the user leaves: nothing is reported again.
    Steps(200);
    EXPECT_EQ(reports, 1);
}

TEST_F(ScriptedMatchTest, WithoutAutoplayTheUsersTurnWaitsForTheUser) {
    StartScripted(3, 1, false);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(2);
    EXPECT_TRUE(Local(0).CanShoot());
    int shots = 0;
    Controller()->AIPlayerComponent->OnMoveFinished.Add([&](const Zolt::Domain::MoveData&) { ++shots; });
    Steps(400); // 8 s: the computer's side does not shoot for the user
    EXPECT_TRUE(In<State::GameTurnState>());
    EXPECT_EQ(shots, 0);
}

} // namespace
