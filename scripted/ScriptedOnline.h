#pragma once

#include <functional>
#include <string>

namespace Zolt::Scripted {

/// Signs in with this account instead of the sign-in pop-up, making it first when the sign-in
/// provider has none of that name (`--account NAME:PASSWORD`). Empty name: the pop-up again.
void UseAccount(const std::string& name, const std::string& password);

/// Goes online as soon as the menu is reached (once): the sign-in, the configuration scene for an
/// online match with its defaults, the search, and whatever the search finds. `report` hears one
/// JSON line when the search has a room ({"event":"room",...}) and one when the match scene is
/// loaded ({"event":"match","gameType":…,"home":…,"away":…,"pitch":…,"owner":…,"opponent":…}), and
/// {"event":"menu"} when the run came back to the menu instead (a failure). With `exitAfter`, the
/// run quits a few frames after the match scene loaded or the menu came back.
void StartScriptedRemoteMatch(std::function<void(const std::string&)> report, bool exitAfter);

} // namespace Zolt::Scripted
