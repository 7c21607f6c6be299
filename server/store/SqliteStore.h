/*
 * Puts the whole Store interface on one SQLite connection, with a single handle and a single mutex
 * for accounts, players, sessions, boards, matches and replays alike. Callers see only the plain
 * records of Store.h. The SQLite handle and the Statement type are merely declared here, so
 * including this header does not pull in SQLite's own.
 */
#pragma once

#include "server/store/Store.h"

#include <filesystem>
#include <memory>
#include <mutex>

struct sqlite3;

namespace Zolt::Server {

/// The store in one SQLite file (write-ahead log), every query a prepared statement with bound
/// parameters. Safe to use from several threads: calls are serialised. The schema is brought up to
/// date at opening.
class SqliteStore : public Store {
public:
    /// Opens or creates the file and its tables; raises std::runtime_error when it cannot.
    explicit SqliteStore(const std::filesystem::path& file);
    // Does not run when the constructor raises, so cleaning up after a failed opening cannot be
    // left to it.
    ~SqliteStore() override;
    // A copy would hold the same raw handle as its source, leaving two owners of one connection.
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool CreateAccount(const AccountRecord& account) override;
    std::optional<AccountRecord> FindAccountByName(const std::string& name) override;
    std::optional<AccountRecord> FindAccountById(const std::string& id) override;
    void SaveAccessToken(const std::string& tokenHash, const TokenRecord& token) override;
    std::optional<TokenRecord> FindAccessToken(const std::string& tokenHash) override;
    void DeleteAccessToken(const std::string& tokenHash) override;

    bool CreatePlayer(const PlayerRecord& player) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playerId) override;
    std::optional<PlayerRecord> FindPlayerByAccount(const std::string& accountId) override;
    void SetDisplayName(const std::string& playerId, const std::string& name) override;
    void SetAvatarUrl(const std::string& playerId, const std::string& url) override;
    void SetLastLogin(const std::string& playerId, std::int64_t at) override;
    // Joins what SetLastLogin and SaveSession do singly, so a failure cannot leave one stored
    // without the other.
    void OpenSession(const std::string& ticketHash, const SessionRecord& session,
                     std::int64_t loginAt) override;
    std::vector<PlayerRecord> RecentPlayers(std::size_t limit, const std::string& excludeId,
                                            bool withAvatar) override;
    void SaveSession(const std::string& ticketHash, const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(const std::string& ticketHash) override;
    void DeleteSession(const std::string& ticketHash) override;

    std::map<std::string, UserDataValue> GetUserData(const std::string& playerId,
                                                     const std::vector<std::string>& keys) override;
    void UpdateUserData(const std::string& playerId, const std::map<std::string, std::string>& values,
                        const std::vector<std::string>& removed, std::int64_t at) override;
    std::size_t UserDataCount(const std::string& playerId) override;

    // The inherited SetStatistic comes here too, with a list of one pair.
    void SetStatistics(const std::string& playerId,
                       const std::vector<std::pair<std::string, std::int64_t>>& values) override;
    std::vector<LeaderboardRow> Leaderboard(const std::string& leaderboard, std::int64_t start,
                                            std::int64_t count) override;
    std::optional<std::int64_t> PositionOf(const std::string& leaderboard,
                                           const std::string& playerId) override;

    void RecordMatch(const MatchRow& match, const std::vector<StatisticChange>& changes) override;
    std::vector<MatchRow> MatchesOf(const std::string& playerId, std::size_t limit) override;
    bool QueueReplay(const ReplayRow& replay) override;
    std::optional<ReplayRow> FindReplay(const std::string& player, std::int64_t seed) override;
    // With `staleBefore` 400, a replay claimed at 399 and still undecided can be taken again, one
    // claimed at 400 cannot.
    std::optional<ReplayRow> ClaimReplay(std::int64_t now, std::int64_t staleBefore) override;
    // A stale replay claimed again may have two verifiers at work; the false result keeps the
    // later one from adding the board changes twice.
    bool DecideReplay(const ReplayRow& decided, const std::optional<MatchRow>& match,
                      const std::vector<StatisticChange>& changes) override;
    void Purge(std::int64_t now) override;

private:
    class Statement;
    // Takes bare SQL with no place for bound values, so callers' values belong in a Statement.
    void Exec(const char* sql);
    void Migrate();
    /// Runs `work` inside BEGIN IMMEDIATE ... COMMIT, rolled back when it raises.
    template <class F> void InTransaction(F&& work);
    /// The match's row and its board changes; inside a transaction.
    void InsertMatch(const MatchRow& match, const std::vector<StatisticChange>& changes);

    // Not recursive: a method holding it must not call another that locks it, or the thread
    // deadlocks.
    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

} // namespace Zolt::Server
