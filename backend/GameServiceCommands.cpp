/*
 * Runs the game service requests as commands that finish with success or failure. A request first
 * checks and keeps its arguments, then executes the authenticate command, and its own work starts
 * in OnSignedIn once that succeeds. Client requests finish from the client's answer, while the two
 * screen commands finish as soon as the screen has been called. Callbacks hold a Ref to their
 * command and test it before use, as the command may be gone when the answer arrives.
 */
#include "backend/GameServiceCommands.h"

#include "backend/BackendSession.h"
#include "backend/GameServiceManager.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include <any>
#include <charconv>
#include <optional>

namespace Quarnix::Social::GameService {

namespace {

using Core::MonoLog;
using Core::MonoLogChannel;
using Zolt::Online::Result;

// The pointer form of any_cast gives nullptr on a type mismatch and converts nothing: an int
// argument is not found as a float. A missing index gives nullptr too, so callers need a single
// test.
template <class T> const T* ArgAt(const Core::Args& args, std::size_t index) {
    return index < args.size() ? std::any_cast<T>(&args[index]) : nullptr;
}

// Accepts a std::string or a C string; a null C string counts as empty text, while another type
// gives no value.
std::optional<std::string> TextArg(const Core::Args& args, std::size_t index) {
    if (const auto* s = ArgAt<std::string>(args, index)) return *s;
    if (const auto* c = ArgAt<const char*>(args, index)) return *c ? std::string(*c) : std::string();
    return std::nullopt;
}

void LogRefused(const std::string& what, const Zolt::Online::ServiceError& error) {
    MonoLog::Log(MonoLogChannel::Core, what + " was refused: " + error.Message);
}

} // namespace

void GameServiceAuthenticateCommand::OnStart(const Core::Args& args) {
    StateCommand::OnStart(args);
    if (BackendSession::IsSignedIn()) {
        FinishCommand(true);
        return;
    }
    // A missing first argument, or one that is not a bool, leaves the prompt allowed; an explicit
    // false forbids it.
    const bool* interactive = ArgAt<bool>(args, 0);
    const auto& prompt = GameServiceManager::GetSignInPrompt();
    if ((interactive && !*interactive) || !prompt) {
        FinishCommand(false);
        return;
    }
    Engine::Ref<GameServiceAuthenticateCommand> self(this);
    // The prompt's own answer is ignored: success depends on whether a logged-in client is
    // installed by now.
    prompt([self](bool) {
        if (self) self->FinishCommand(BackendSession::IsSignedIn());
    });
}

void GameServiceRequestCommand::OnStart(const Core::Args& args) {
    StateCommand::OnStart(args);
    if (!KeepArguments(args)) {
        FinishCommand(false);
        return;
    }
    // An explicit false keeps the sign-in silent for requests that must not bring up the prompt.
    auto* auth = Execute<GameServiceAuthenticateCommand>(AsksToSignIn() ? Core::Args{} : Core::Args{false});
    Engine::Ref<GameServiceRequestCommand> self(this);
    auth->AsyncToken.AddResponder(Core::Responder<Core::StateCommand>(
        [self](Core::StateCommand*) {
            if (self) self->OnSignedIn();
        },
        [self](Core::StateCommand*) {
            if (self) self->FinishCommand(false);
        }));
}

bool GameServicePostScoreCommand::KeepArguments(const Core::Args& args) {
    auto id = TextArg(args, 0);
    const int* score = ArgAt<int>(args, 1);
    // The score must be exactly an int, and an empty id is refused before any sign-in is tried.
    if (args.size() != 2 || !id || id->empty() || !score) return false;
    _leaderboardId = *id;
    _score = *score;
    return true;
}

void GameServicePostScoreCommand::OnSignedIn() {
    // Fetched again after the sign-in, since the session may hold no client at this point.
    auto client = BackendSession::Client();
    if (!client) return FinishCommand(false);
    Engine::Ref<GameServicePostScoreCommand> self(this);
    std::string id = _leaderboardId;
    client->UpdateStatistic(_leaderboardId, _score, [self, id](const Result<Zolt::Online::Done>& r) {
        // Logged before self is tested, so a refusal is reported even if the command is gone; that
        // is why the id is captured by value.
        if (!r.Ok) LogRefused("The score for " + id, r.Error);
        if (self) self->FinishCommand(r.Ok);
    });
}

bool GameServiceReportProgressCommand::KeepArguments(const Core::Args& args) {
    auto id = TextArg(args, 0);
    // Either floating type is accepted, but an int such as 50 is refused.
    const float* progress = ArgAt<float>(args, 1);
    const double* precise = ArgAt<double>(args, 1);
    if (args.size() != 2 || !id || id->empty() || !(progress || precise)) return false;
    _achievementId = *id;
    _progress = progress ? *progress : static_cast<float>(*precise);
    return true;
}

void GameServiceReportProgressCommand::OnSignedIn() {
    auto client = BackendSession::Client();
    if (!client) return FinishCommand(false);
    Engine::Ref<GameServiceReportProgressCommand> self(this);
    std::string id = _achievementId;
    // Stored as text under the prefixed id, 50 as "50.000000"; the load command below strips the
    // same prefix and parses the number back.
    client->UpdateUserData({{kKeyPrefix + _achievementId, std::to_string(_progress)}},
                           [self, id](const Result<Zolt::Online::Done>& r) {
                               if (!r.Ok) LogRefused("The progress of " + id, r.Error);
                               if (self) self->FinishCommand(r.Ok);
                           });
}

void GameServiceLoadAchievementsCommand::OnSignedIn() {
    auto client = BackendSession::Client();
    if (!client) return FinishCommand(false);
    Engine::Ref<GameServiceLoadAchievementsCommand> self(this);
    client->GetUserData({}, [self](const Result<std::map<std::string, std::string>>& r) {
        if (!self) return;
        if (!r.Ok) {
            LogRefused("Loading the achievements", r.Error);
            return self->FinishCommand(false);
        }
        const std::string prefix = GameServiceReportProgressCommand::kKeyPrefix;
        for (const auto& [key, value] : r.Value) {
            // Other user data shares this map: keys that do not start with the prefix, or have no
            // id after it, are skipped.
            if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size()) continue;
            float progress = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), progress);
            // A value that does not start with a number is left out without failing the whole
            // load.
            if (error != std::errc()) continue;
            self->Achievements.push_back({key.substr(prefix.size()), progress});
        }
        self->FinishCommand(true);
    });
}

// The id is optional: without arguments the screen gets _leaderboardId as it stands.
bool GameServiceShowLeaderboardCommand::KeepArguments(const Core::Args& args) {
    if (args.empty()) return true;
    auto id = TextArg(args, 0);
    if (args.size() != 1 || !id) return false;
    _leaderboardId = *id;
    return true;
}

void GameServiceShowLeaderboardCommand::OnSignedIn() {
    const auto& screen = GameServiceManager::GetLeaderboardScreen();
    if (!screen) {
        MonoLog::Log(MonoLogChannel::Core, "There is no leaderboard screen");
        return FinishCommand(false);
    }
    screen(_leaderboardId);
    // Nothing waits for the screen to close.
    FinishCommand(true);
}

void GameServiceShowAchievementsCommand::OnSignedIn() {
    // A missing screen fails the command; it is looked up after the sign-in.
    const auto& screen = GameServiceManager::GetAchievementsScreen();
    if (!screen) {
        MonoLog::Log(MonoLogChannel::Core, "There is no achievements screen");
        return FinishCommand(false);
    }
    screen();
    FinishCommand(true);
}

} // namespace Quarnix::Social::GameService
