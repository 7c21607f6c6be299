#pragma once

#include "server/common/HttpRouter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The one storage interface of zolt-server's services. Every engine behind it keeps the same
/// meaning; times are Unix seconds. Tokens and tickets are only ever stored as hashes.
namespace Zolt::Server {

struct AccountRecord {
    std::string Id;
    std::string Name;
    std::string PasswordHash; ///< Argon2id string of libsodium
    std::int64_t CreatedAt = 0;
};

struct TokenRecord {
    std::string AccountId;
    std::int64_t ExpiresAt = 0;
};

struct PlayerRecord {
    std::string Id;
    std::string AccountId;
    std::string DisplayName;
    std::string AvatarUrl;
    std::int64_t CreatedAt = 0;
    std::int64_t LastLoginAt = 0;
};

struct SessionRecord {
    std::string PlayerId;
    std::int64_t ExpiresAt = 0;
};

struct UserDataValue {
    std::string Value;
    std::int64_t UpdatedAt = 0;
};

struct LeaderboardRow {
    std::string PlayerId;
    std::string DisplayName;
    std::int64_t Value = 0;
    std::int64_t Position = 0; ///< 0 for the first place
    std::string AvatarUrl;
};

/// A match the server recorded.
struct MatchRow {
    std::string Room;
    std::string FirstPlayer;
    std::string SecondPlayer;
    int FirstGoals = 0; ///< shoot-out kicks included
    int SecondGoals = 0;
    int FirstAtFullTime = 0;
    int SecondAtFullTime = 0;
    bool ShootOut = false;
    std::string Decision; ///< "agreed", "disputed" or "forfeit"
    std::int64_t StartedAt = 0;
    std::int64_t EndedAt = 0;
};

/// A replay of a match against the computer that a player sent for checking. Each player sends
/// one replay per match seed: a second of the same seed is the same match again.
struct ReplayRow {
    std::string Player;
    std::int64_t Seed = 0;
    std::string State;  ///< "queued", "checking", "verified" or "refused"
    std::string Replay; ///< the replay's bytes in Base64, as sent
    std::string Reason; ///< why it was refused
    std::int64_t SubmittedAt = 0;
    std::int64_t ClaimedAt = 0; ///< when a verifier took it
    std::int64_t DecidedAt = 0;
};

/// An amount added to a player's value on a leaderboard (from 0 when it has none yet).
struct StatisticChange {
    std::string Leaderboard;
    std::string PlayerId;
    std::int64_t Delta = 0;
};

/// Raised by a store that cannot do the work now but will again: a full disk, a database that does
/// not answer or is locked. The HTTP services answer it 503 "unavailable"; what was stored stays
/// readable.
class StoreUnavailable : public Http::Unavailable {
public:
    StoreUnavailable()
        : Http::Unavailable("The service cannot save anything right now; try again in a minute") {}
};

class Store {
public:
    virtual ~Store() = default;

    // Accounts of the sign-in provider.
    /// False when the name is taken (names compare without case).
    virtual bool CreateAccount(const AccountRecord& account) = 0;
    virtual std::optional<AccountRecord> FindAccountByName(const std::string& name) = 0;
    virtual std::optional<AccountRecord> FindAccountById(const std::string& id) = 0;
    virtual void SaveAccessToken(const std::string& tokenHash, const TokenRecord& token) = 0;
    virtual std::optional<TokenRecord> FindAccessToken(const std::string& tokenHash) = 0;
    virtual void DeleteAccessToken(const std::string& tokenHash) = 0;

    // Players of the backend.
    /// False when the id or the account is already a player's.
    virtual bool CreatePlayer(const PlayerRecord& player) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& playerId) = 0;
    virtual std::optional<PlayerRecord> FindPlayerByAccount(const std::string& accountId) = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& name) = 0;
    virtual void SetAvatarUrl(const std::string& playerId, const std::string& url) = 0;
    virtual void SetLastLogin(const std::string& playerId, std::int64_t at) = 0;
    /// A log-in in one transaction: the player's last log-in time and the new session.
    virtual void OpenSession(const std::string& ticketHash, const SessionRecord& session,
                             std::int64_t loginAt) = 0;
    /// The players who logged in most recently, without `excludeId`; with `withAvatar`, only those
    /// that have a picture.
    virtual std::vector<PlayerRecord> RecentPlayers(std::size_t limit, const std::string& excludeId,
                                                    bool withAvatar) = 0;
    virtual void SaveSession(const std::string& ticketHash, const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& ticketHash) = 0;
    virtual void DeleteSession(const std::string& ticketHash) = 0;

    // User data (text to text per player).
    /// Every key of the player when `keys` is empty.
    virtual std::map<std::string, UserDataValue> GetUserData(const std::string& playerId,
                                                             const std::vector<std::string>& keys) = 0;
    virtual void UpdateUserData(const std::string& playerId, const std::map<std::string, std::string>& values,
                                const std::vector<std::string>& removed, std::int64_t at) = 0;
    virtual std::size_t UserDataCount(const std::string& playerId) = 0;

    // Leaderboards: one value per player and leaderboard; higher first, and among equal values
    // the one that reached it first.
    /// Sets the player's values on several leaderboards in one transaction.
    virtual void SetStatistics(const std::string& playerId,
                               const std::vector<std::pair<std::string, std::int64_t>>& values) = 0;
    void SetStatistic(const std::string& leaderboard, const std::string& playerId, std::int64_t value) {
        SetStatistics(playerId, {{leaderboard, value}});
    }
    virtual std::vector<LeaderboardRow> Leaderboard(const std::string& leaderboard, std::int64_t start,
                                                    std::int64_t count) = 0;
    /// The position of the player, none when it has no value on that leaderboard.
    virtual std::optional<std::int64_t> PositionOf(const std::string& leaderboard,
                                                   const std::string& playerId) = 0;

    // Matches.
    /// Records the match and applies the changes to the leaderboards, in one transaction.
    virtual void RecordMatch(const MatchRow& match, const std::vector<StatisticChange>& changes) = 0;
    /// The player's matches, the latest first.
    virtual std::vector<MatchRow> MatchesOf(const std::string& playerId, std::size_t limit) = 0;

    // Replays of matches against the computer, waiting for the verifier or decided.
    /// Keeps the replay as queued; false (and nothing changed) when the player already sent one of
    /// that seed.
    virtual bool QueueReplay(const ReplayRow& replay) = 0;
    /// The player's replay of that seed, without its bytes.
    virtual std::optional<ReplayRow> FindReplay(const std::string& player, std::int64_t seed) = 0;
    /// Takes the replay waiting longest for a verifier (or one taken before `staleBefore` whose
    /// verifier never decided it) and marks it as being checked since `now`.
    virtual std::optional<ReplayRow> ClaimReplay(std::int64_t now, std::int64_t staleBefore) = 0;
    /// Decides a replay being checked: its state and reason, and for a verified one its match and
    /// board changes, in one transaction. False (and nothing changed) when it is not being checked
    /// any more (another verifier decided it first).
    virtual bool DecideReplay(const ReplayRow& decided, const std::optional<MatchRow>& match,
                              const std::vector<StatisticChange>& changes) = 0;

    /// Drops expired tokens and sessions.
    virtual void Purge(std::int64_t now) = 0;
};

} // namespace Zolt::Server
