/*
 * Runs the init commands of a single game and of a cup match inside a running match, with argument
 * lists that hold no InitArgs. Each row of a table goes through the live controller's state
 * machine, and the command's outcome, the log and the model are checked together.
 */
#include "matchscene/MatchSceneFixture.h"

#include "modes/SingleGameCommands.h"
#include "modes/TournamentGameCommands.h"

#include <any>
#include <functional>
#include <string>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
namespace S = Zolt::UI::Game::Strategy::Commands::Single;
namespace TO = Zolt::UI::Game::Strategy::Commands::Tournament;

/// The offline init commands without the match's arguments fail, say which command it was, and
/// leave the match as it is.
TEST_F(MatchSceneTest, AnOfflineInitWithoutTheMatchsArgumentsFailsAndNamesItself) {
    struct Case {
        const char* Name;
        Quarnix::Core::Args Args;
        std::function<Quarnix::Core::MonoCommand*(GameSceneController&, const Quarnix::Core::Args&)> Execute;
    };
    // Execute is a template over the command type, so each lambda fixes one type and the table can
    // hold both behind one signature.
    auto single = [](GameSceneController& c, const Quarnix::Core::Args& a) -> Quarnix::Core::MonoCommand* {
        return c.StateMachine.Execute<S::SingleGameInitCommand>(a);
    };
    auto cup = [](GameSceneController& c, const Quarnix::Core::Args& a) -> Quarnix::Core::MonoCommand* {
        return c.StateMachine.Execute<TO::TournamentGameInitCommand>(a);
    };
    const Case cases[] = {
        {"SingleGameInitCommand", {}, single},
        {"SingleGameInitCommand", {std::any(3)}, single},
        {"TournamentGameInitCommand", {}, cup},
        {"TournamentGameInitCommand", {std::any(std::string("teams"))}, cup},
    };
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    EnableAllLogChannels();
    auto model = Controller()->Model;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " with " + std::to_string(c.Args.size()) + " arguments");
        const std::string said = std::string(c.Name) + " needs the match's InitArgs";
        // Two rows share each command and so each message. The count is therefore compared with
        // the one taken just before the call: the second single row may find 1 already and then
        // needs 2.
        size_t before = CountLogged(said);
        Quarnix::Core::MonoCommand* command = c.Execute(*Controller(), c.Args);
        ASSERT_NE(command, nullptr);
        Steps(2);
        EXPECT_FALSE(command->IsRunning());
        EXPECT_FALSE(command->FinishedWithSuccess());
        EXPECT_EQ(CountLogged(said), before + 1);
        EXPECT_EQ(Controller()->Model, model);
    }
}

} // namespace
