/*
 * Gathers what the two devices and the relay say about one match and turns it into an outcome.
 * Goals, reports and presence arrive separately; Settle then weighs them and judges the two
 * reports, awards a forfeit or leaves the match open. Disputed is the default verdict, so reported
 * scores count as agreed only after every check in Decide has passed.
 */
#include "server/results/MatchRecord.h"

namespace Zolt::Server::Results {

const char* NameOf(Decision decision) {
    switch (decision) {
    case Decision::Agreed:
        return "agreed";
    case Decision::Disputed:
        return "disputed";
    case Decision::Forfeit:
        return "forfeit";
    }
    return "";
}

const char* NameOf(Ending ending) {
    switch (ending) {
    case Ending::FullTime:
        return "full time";
    case Ending::ShootOut:
        return "shoot-out";
    case Ending::Forfeit:
        return "forfeit";
    }
    return "";
}

MatchRecord::MatchRecord(std::string room, std::string first, std::string second, std::int64_t startedAt)
    : _room(std::move(room)), _first(std::move(first)), _second(std::move(second)), _startedAt(startedAt) {}

void MatchRecord::AddGoal(const std::string& sender, bool forSender, bool foul, std::int64_t at) {
    if (!IsPlayer(sender)) return;
    _goals.push_back(GoalEvent{sender, forSender, foul, at});
}

bool MatchRecord::Report(const std::string& player, const DeviceReport& report) {
    // For a stranger this picks the second slot, but the IsPlayer test returns before anything is
    // written to it. A filled slot is never replaced, so the first report stands.
    auto& slot = player == _first ? _firstReport : _secondReport;
    if (!IsPlayer(player) || slot) return false;
    slot = report;
    return true;
}

bool MatchRecord::HasReported(const std::string& player) const {
    return player == _first ? _firstReport.has_value() : player == _second && _secondReport.has_value();
}

int MatchRecord::CountedFor(const std::string& player) const {
    int count = 0;
    // A goal counts for the player who claimed it for their own side, or whose opponent sent it as
    // conceded. If the second player sends ForSender false, the first player gets the goal.
    for (const GoalEvent& g : _goals)
        if (!g.Foul && (g.Sender == player) == g.ForSender) ++count;
    return count;
}

Outcome MatchRecord::Decide() const {
    Outcome o;
    if (!BothReported()) {
        o.Why = "not both devices reported";
        return o;
    }
    const DeviceReport& a = *_firstReport;
    const DeviceReport& b = *_secondReport;
    // The numbers come from the first player's report before any comparison, so a disputed outcome
    // still carries a score to record.
    o.FirstGoals = a.Own;
    o.SecondGoals = a.Other;
    o.FirstAtFullTime = a.OwnAtFullTime;
    o.SecondAtFullTime = a.OtherAtFullTime;
    o.ShootOut = a.HowEnded == Ending::ShootOut;
    auto score = [](int own, int other) { return std::to_string(own) + ":" + std::to_string(other); };
    if (a.Own != b.Other || a.Other != b.Own || a.OwnAtFullTime != b.OtherAtFullTime ||
        a.OtherAtFullTime != b.OwnAtFullTime) {
        o.Why = _first + " reported " + score(a.Own, a.Other) + " (" +
                score(a.OwnAtFullTime, a.OtherAtFullTime) + " at full time), " + _second + " " +
                score(b.Other, b.Own) + " (" + score(b.OtherAtFullTime, b.OwnAtFullTime) + ")";
        return o;
    }
    if (a.HowEnded != b.HowEnded) {
        o.Why = std::string("one device reported the end as ") + NameOf(a.HowEnded) + ", the other as " +
                NameOf(b.HowEnded);
        return o;
    }
    if (a.HowEnded == Ending::Forfeit) {
        o.Why = "a forfeit is the server's to decide";
        return o;
    }
    int first = CountedFor(_first), second = CountedFor(_second);
    if (first != a.Own || second != a.Other) {
        o.Why = "both reported " + score(a.Own, a.Other) + " but the relay counted " + score(first, second);
        return o;
    }
    // There must be a winner, and a shoot-out must follow a level score at full time. 3:2 after
    // 2:2 passes as a shoot-out; 2:1 after 1:1 reported as full time fails, because `level` is
    // true and ShootOut is false.
    bool level = a.OwnAtFullTime == a.OtherAtFullTime;
    bool decided = a.Own != a.Other;
    if (!decided || level != o.ShootOut || a.OwnAtFullTime > a.Own || a.OtherAtFullTime > a.Other ||
        (!o.ShootOut && (a.OwnAtFullTime != a.Own || a.OtherAtFullTime != a.Other))) {
        o.Why = "the reported result " + score(a.Own, a.Other) + " (" +
                score(a.OwnAtFullTime, a.OtherAtFullTime) + " at full time) is no possible end of a match";
        return o;
    }
    o.Verdict = Decision::Agreed;
    return o;
}

Outcome MatchRecord::Forfeit(const std::string& absent) const {
    Outcome o;
    o.Verdict = Decision::Forfeit;
    // Any name but the first player's is taken as the second player being absent, so callers must
    // pass one of the two.
    bool firstAway = absent == _first;
    o.FirstGoals = o.FirstAtFullTime = firstAway ? 0 : 3;
    o.SecondGoals = o.SecondAtFullTime = firstAway ? 3 : 0;
    return o;
}

std::string MatchRecord::AgreedForfeitLoser() const {
    if (!BothReported()) return {};
    const DeviceReport& a = *_firstReport;
    const DeviceReport& b = *_secondReport;
    if (a.HowEnded != Ending::Forfeit || b.HowEnded != Ending::Forfeit) return {};
    // The reports have to mirror each other, each from its own side: 0:3 from the first device and
    // 3:0 from the second make the first player the loser.
    if (a.Own == 0 && a.Other == 3 && b.Own == 3 && b.Other == 0) return _first;
    if (a.Own == 3 && a.Other == 0 && b.Own == 0 && b.Other == 3) return _second;
    return {};
}

const std::optional<DeviceReport>& MatchRecord::ReportOf(const std::string& player) const {
    // The answer is a reference, so the empty one for a stranger needs static life.
    static const std::optional<DeviceReport> none;
    return player == _first ? _firstReport : player == _second ? _secondReport : none;
}

void MatchRecord::SetPresence(const std::string& player, Presence presence) {
    if (player == _first) _firstPresence = presence;
    if (player == _second) _secondPresence = presence;
}

Presence MatchRecord::PresenceOf(const std::string& player) const {
    return player == _first ? _firstPresence : player == _second ? _secondPresence : Presence::Gone;
}

std::optional<Outcome> MatchRecord::Settle(bool closing) const {
    if (BothReported()) {
        // Two forfeit reports that do not agree on the same 0:3 end in Decide, which disputes
        // them.
        std::string loser = AgreedForfeitLoser();
        return loser.empty() ? Decide() : Forfeit(loser);
    }
    auto gone = [&](const std::string& p) {
        // A player who reported and then left is not gone in this sense and cannot lose by
        // absence.
        Presence where = PresenceOf(p);
        return !HasReported(p) && (where == Presence::Gone || (closing && where == Presence::Held));
    };
    auto stood = [&](const std::string& p) { return PresenceOf(p) == Presence::In || HasReported(p); };
    // If both are gone without a report, neither one stood, and there is no outcome even when
    // closing.
    if (gone(_first) && stood(_second)) return Forfeit(_first);
    if (gone(_second) && stood(_first)) return Forfeit(_second);
    return std::nullopt;
}

} // namespace Zolt::Server::Results
