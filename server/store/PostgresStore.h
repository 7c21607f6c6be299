#pragma once

#include "server/store/Store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zolt::Server {

/// The store in a PostgreSQL database, shared by every process of a cluster. Each call runs in one
/// transaction on a pooled connection, every query a statement prepared on that connection with
/// bound parameters. A connection found broken is dropped and the call tried once more on a new
/// one, so a restarted database costs at most the calls that were under way.
class PostgresStore : public Store {
public:
    /// Connects (`url`: a libpq URI such as postgresql://user@host:port/db) and brings the schema
    /// up to date; raises std::runtime_error when it cannot. At most `connections` at once.
    PostgresStore(std::string url, std::size_t connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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
    std::optional<ReplayRow> ClaimReplay(std::int64_t now, std::int64_t staleBefore) override;
    bool DecideReplay(const ReplayRow& decided, const std::optional<MatchRow>& match,
                      const std::vector<StatisticChange>& changes) override;
    void Purge(std::int64_t now) override;

private:
    struct Connection;
    class Lease;
    /// Runs `work(transaction)` in one transaction and commits it; once more on a fresh connection
    /// when the first one turns out broken.
    template <class F> auto Run(F&& work);
    std::unique_ptr<Connection> Connect();
    void Migrate();

    std::string _url;
    std::size_t _limit;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<Connection>> _idle;
    std::size_t _open = 0;
};

} // namespace Zolt::Server
