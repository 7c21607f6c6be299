#pragma once

#include "net/FriendMatch.h"

#include <functional>
#include <optional>
#include <string>

namespace Zolt::Scripted {

/// Signs in with this account instead of the sign-in pop-up, making it first when the sign-in
/// provider has none of that name (`--account NAME:PASSWORD`). Empty name: the pop-up again.
void UseAccount(const std::string& name, const std::string& password);

/// Signs in with this account (made when missing) at the sign-in provider and the backend, as the
/// menu's sign-in does, then calls `then` with whether it worked. For a scripted match against
/// the computer, whose replay is sent to the server to be counted.
void SignInThen(const std::string& name, const std::string& password, std::function<void(bool)> then);

/// How a scripted online run goes on once it is in the match.
struct RemoteRunOptions {
    /// The computer flicks for the user, through the online turn like the user's own.
    bool Autoplay = false;
    /// Quit once the result is reported and the totals have reached the backend (or the run came
    /// back to the menu).
    bool ExitAtEnd = false;
    /// A connection cut this many seconds into the match (negative: none), lasting `CutFor` seconds.
    double CutAt = -1;
    double CutFor = 0;
    /// The user's team and formation chosen on the configuration screen before the search (empty:
    /// the screen's own choice). A team is named in full or without its "tovo_club_"/"tovo_flag_".
    std::string Home;
    std::string HomeFormation;
    /// The match's length in minutes (0: the online mode's own). Both devices must ask for the same.
    int Minutes = 0;
    /// A friend met by a code instead of a random opponent: the code is reported as
    /// {"event":"code","code":…} while the room waits, a refused code as {"event":"refused","line":…}.
    std::optional<Net::FriendMatch> Friend;
    /// After the match, offer a rematch and play it once the other accepts ({"event":"rematch",…}
    /// when it starts, {"event":"rematch-off","line":…} when the other declines or leaves).
    bool Rematch = false;
};

/// Goes online as soon as the menu is reached (once): the sign-in, the configuration scene for an
/// online match with its defaults, the search, and whatever the search finds, then plays the
/// match. `report` hears one JSON line when the search has a room ({"event":"room",...}), one when
/// the match scene is loaded ({"event":"match","gameType":…,"home":…,"away":…,"pitch":…,"owner":…,
/// "opponent":…}), {"event":"rejoined","room":…} when a game started again is back in the match it
/// was stopped in (before its result line), the result line when the match ends ({"mode":"remote"
/// or "remoteai", "score":…,"room":…,"player":…,"opponent":…,...}), and {"event":"menu"} when the
/// run came back to the menu before a match (a failure). In the match, {"event":"flickable","on":…,
/// "unix":…,"clock":…} whenever this device's discs become flickable or stop being so, with the
/// wall clock and the shared clock of that frame.
void StartScriptedRemoteMatch(std::function<void(const std::string&)> report,
                              const RemoteRunOptions& options);

} // namespace Zolt::Scripted
