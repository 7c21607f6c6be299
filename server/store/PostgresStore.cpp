/*
 * Serves the store's calls from a bounded pool of PostgreSQL connections. The constructor migrates
 * the schema; after that each call goes through Run, which takes a connection by a Lease, gives
 * the work a transaction, commits it and hands the connection back. The SQL sits in one table of
 * named prepared statements, while the methods bind parameters and read columns by position, so a
 * statement and its callers must change together. The idle list and the open count are shared
 * between threads under one mutex.
 */
#include "server/store/PostgresStore.h"

#include "server/store/Schema.h"

#include <pqxx/pqxx>

#include <stdexcept>
#include <utility>

namespace Zolt::Server {

namespace {

/// Every statement the store runs, prepared on each connection as it opens.
const std::vector<std::pair<const char*, const char*>>& Statements() {
    // Built once, on first use. A wrong name or parameter count in a caller shows only when that
    // call runs. The inserts with ON CONFLICT DO NOTHING report a duplicate as zero affected rows
    // instead of an error, and CreateAccount, CreatePlayer and QueueReplay build their answers on
    // that. Account names are compared through lower() on both sides, so a lookup ignores letter
    // case.
    static const std::vector<std::pair<const char*, const char*>> statements = {
        {"create_account",
         "INSERT INTO accounts (id, name, password_hash, created_at) VALUES ($1, $2, $3, $4)"
         " ON CONFLICT DO NOTHING"},
        {"account_by_name",
         "SELECT id, name, password_hash, created_at FROM accounts WHERE lower(name) = lower($1)"},
        {"account_by_id", "SELECT id, name, password_hash, created_at FROM accounts WHERE id = $1"},
        {"save_token", "INSERT INTO access_tokens (token_hash, account_id, expires_at) VALUES ($1, $2, $3)"
                       " ON CONFLICT (token_hash) DO UPDATE SET account_id = excluded.account_id,"
                       " expires_at = excluded.expires_at"},
        {"find_token", "SELECT account_id, expires_at FROM access_tokens WHERE token_hash = $1"},
        {"delete_token", "DELETE FROM access_tokens WHERE token_hash = $1"},
        {"create_player",
         "INSERT INTO players (id, account_id, display_name, avatar_url, created_at, last_login_at)"
         " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING"},
        {"player_by_id", "SELECT id, account_id, display_name, avatar_url, created_at, last_login_at"
                         " FROM players WHERE id = $1"},
        {"player_by_account", "SELECT id, account_id, display_name, avatar_url, created_at, last_login_at"
                              " FROM players WHERE account_id = $1"},
        {"set_display_name", "UPDATE players SET display_name = $1 WHERE id = $2"},
        {"set_avatar_url", "UPDATE players SET avatar_url = $1 WHERE id = $2"},
        {"set_last_login", "UPDATE players SET last_login_at = $1 WHERE id = $2"},
        {"recent_players",
         "SELECT id, account_id, display_name, avatar_url, created_at, last_login_at FROM players"
         " WHERE id <> $1 AND ($2 = 0 OR avatar_url <> '')"
         " ORDER BY last_login_at DESC, id COLLATE \"C\" LIMIT $3"},
        {"save_session", "INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES ($1, $2, $3)"
                         " ON CONFLICT (ticket_hash) DO UPDATE SET player_id = excluded.player_id,"
                         " expires_at = excluded.expires_at"},
        {"find_session", "SELECT player_id, expires_at FROM sessions WHERE ticket_hash = $1"},
        {"delete_session", "DELETE FROM sessions WHERE ticket_hash = $1"},
        {"all_user_data", "SELECT key, value, updated_at FROM user_data WHERE player_id = $1"},
        {"user_data", "SELECT value, updated_at FROM user_data WHERE player_id = $1 AND key = $2"},
        {"put_user_data", "INSERT INTO user_data (player_id, key, value, updated_at) VALUES ($1, $2, $3, $4)"
                          " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value,"
                          " updated_at = excluded.updated_at"},
        {"remove_user_data", "DELETE FROM user_data WHERE player_id = $1 AND key = $2"},
        {"count_user_data", "SELECT COUNT(*) FROM user_data WHERE player_id = $1"},
        // The sequence only moves when the value changes, so an unchanged report keeps the place.
        {"set_statistic",
         "INSERT INTO statistics (leaderboard, player_id, value, seq) VALUES ($1, $2, $3, "
         "nextval('statistics_seq'))"
         " ON CONFLICT (leaderboard, player_id) DO UPDATE SET value = excluded.value,"
         " seq = CASE WHEN statistics.value = excluded.value THEN statistics.seq ELSE excluded.seq END"},
        {"leaderboard", "SELECT st.player_id, COALESCE(p.display_name, ''), st.value,"
                        " ROW_NUMBER() OVER (ORDER BY st.value DESC, st.seq ASC) - 1 AS position,"
                        " COALESCE(p.avatar_url, '')"
                        " FROM statistics st LEFT JOIN players p ON p.id = st.player_id"
                        " WHERE st.leaderboard = $1 ORDER BY position LIMIT $2 OFFSET $3"},
        {"position_of", "SELECT (SELECT COUNT(*) FROM statistics o WHERE o.leaderboard = me.leaderboard AND"
                        " (o.value > me.value OR (o.value = me.value AND o.seq < me.seq)))"
                        " FROM statistics me WHERE me.leaderboard = $1 AND me.player_id = $2"},
        {"record_match",
         "INSERT INTO matches (room, first_player, second_player, first_goals, second_goals, first_full_time,"
         " second_full_time, shoot_out, decision, started_at, ended_at)"
         " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"},
        {"add_statistic",
         "INSERT INTO statistics (leaderboard, player_id, value, seq) VALUES ($1, $2, $3, "
         "nextval('statistics_seq'))"
         " ON CONFLICT (leaderboard, player_id) DO UPDATE SET value = statistics.value + excluded.value,"
         " seq = CASE WHEN excluded.value = 0 THEN statistics.seq ELSE excluded.seq END"},
        {"matches_of", "SELECT room, first_player, second_player, first_goals, second_goals, first_full_time,"
                       " second_full_time, shoot_out, decision, started_at, ended_at FROM matches"
                       " WHERE first_player = $1 OR second_player = $1 ORDER BY id DESC LIMIT $2"},
        {"queue_replay",
         "INSERT INTO replays (player, seed, state, replay, reason, submitted_at, claimed_at, decided_at)"
         " VALUES ($1, $2, $3, $4, $5, $6, 0, 0) ON CONFLICT (player, seed) DO NOTHING"},
        {"find_replay", "SELECT state, reason, submitted_at, claimed_at, decided_at FROM replays"
                        " WHERE player = $1 AND seed = $2"},
        // Several verifiers take replays at once: each skips the rows another holds.
        {"claim_replay", "UPDATE replays SET state = 'checking', claimed_at = $1 WHERE (player, seed) ="
                         " (SELECT player, seed FROM replays WHERE state = 'queued' OR (state = 'checking' "
                         "AND claimed_at < $2)"
                         " ORDER BY submitted_at LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING player, seed, "
                         "replay, submitted_at"},
        {"decide_replay", "UPDATE replays SET state = $1, reason = $2, decided_at = $3"
                          " WHERE player = $4 AND seed = $5 AND state = 'checking'"},
        {"purge_tokens", "DELETE FROM access_tokens WHERE expires_at < $1"},
        {"purge_sessions", "DELETE FROM sessions WHERE expires_at < $1"},
    };
    return statements;
}

// Columns are read by position, so a SELECT that feeds this must list id, name, password_hash and
// created_at in that order.
AccountRecord AccountFrom(const pqxx::row& r) {
    return AccountRecord{r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::string>(),
                         r[3].as<std::int64_t>()};
}

PlayerRecord PlayerFrom(const pqxx::row& r) {
    return PlayerRecord{r[0].as<std::string>(), r[1].as<std::string>(),  r[2].as<std::string>(),
                        r[3].as<std::string>(), r[4].as<std::int64_t>(), r[5].as<std::int64_t>()};
}

/// The match's row and its board changes, in `w`'s transaction.
void InsertMatch(pqxx::work& w, const MatchRow& m, const std::vector<StatisticChange>& changes) {
    // Works in the caller's transaction instead of opening one, so that the match, its board
    // changes and, in DecideReplay, the verdict are committed or dropped together.
    w.exec_prepared("record_match", m.Room, m.FirstPlayer, m.SecondPlayer, m.FirstGoals, m.SecondGoals,
                    m.FirstAtFullTime, m.SecondAtFullTime, m.ShootOut, m.Decision, m.StartedAt, m.EndedAt);
    // The delta is added to the stored value, and a player new to the board starts at the delta
    // itself. From 5, a delta of -2 leaves 3 with a new sequence number, which places the player
    // behind those already at 3; a delta of 0 keeps the old number.
    for (const StatisticChange& c : changes)
        w.exec_prepared("add_statistic", c.Leaderboard, c.PlayerId, c.Delta);
}

/// Any number that every process of a cluster agrees on: the lock that lets one of them migrate.
constexpr std::int64_t MigrationLock = 0x5a6f6c74;

} // namespace

struct PostgresStore::Connection {
    explicit Connection(const std::string& url) : Link(url) {}
    pqxx::connection Link;
};

/// One pooled connection for the length of a call; handed back at the end unless it broke.
class PostgresStore::Lease {
public:
    // Waits without a time limit until a connection is idle or another may be opened. The open
    // count covers connections in use as well as idle ones, so with a limit of 4 and all 4 in use,
    // a fifth caller sleeps until a lease ends.
    explicit Lease(PostgresStore& store) : _store(store) {
        std::unique_lock lock(store._mutex);
        store._returned.wait(lock, [&] { return !store._idle.empty() || store._open < store._limit; });
        if (!store._idle.empty()) {
            _connection = std::move(store._idle.back());
            store._idle.pop_back();
            return;
        }
        // The place is counted before the lock is released, so no other thread can take it while
        // this one connects. Connecting can be slow and runs without the lock, which lets others
        // use idle connections meanwhile.
        ++store._open;
        lock.unlock();
        try {
            _connection = store.Connect();
        } catch (...) {
            Broken();
            throw;
        }
    }
    ~Lease() {
        // An empty `_connection` means that the lease was marked broken, so its place is freed for
        // a fresh connection. Either way exactly one place becomes available, and waking one
        // waiter is enough.
        std::lock_guard lock(_store._mutex);
        if (_connection)
            _store._idle.push_back(std::move(_connection));
        else
            --_store._open;
        _store._returned.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    pqxx::connection& Link() { return _connection->Link; }
    /// Drops the connection instead of handing it back.
    void Broken() { _connection.reset(); }

private:
    PostgresStore& _store;
    std::unique_ptr<Connection> _connection;
};

// A limit of zero is raised to one, since otherwise no lease could be granted and Migrate would
// wait forever. Failing to connect or to migrate throws out of the constructor.
PostgresStore::PostgresStore(std::string url, std::size_t connections)
    : _url(std::move(url)), _limit(connections < 1 ? 1 : connections) {
    Migrate();
}

// Defaulted here, after Connection is defined, because destroying the pooled pointers needs the
// complete type.
PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore::Connection> PostgresStore::Connect() {
    std::unique_ptr<Connection> c;
    try {
        c = std::make_unique<Connection>(_url);
    } catch (const std::exception& e) {
        // libpq's message names the host and port, never the password of the URL.
        throw std::runtime_error(std::string("store: cannot connect to PostgreSQL: ") + e.what());
    }
    // PostgreSQL keeps prepared statements per connection, so each new connection needs the full
    // set.
    for (const auto& [name, sql] : Statements())
        c->Link.prepare(name, sql);
    return c;
}

// Runs `work` in a transaction and returns its answer after the commit. The work may be called
// twice, so it has to build its result afresh each time, as the callers do by declaring `out`
// inside the lambda. It must use only the transaction it is given: calling another store method
// from inside would wait for a second connection, which never comes when the limit is one. The
// return type is deduced, so this definition must stand above its callers.
template <class F> auto PostgresStore::Run(F&& work) {
    for (int attempt = 0;; ++attempt) {
        // The lease lives inside the loop, so a broken connection is given up before the second
        // attempt asks for another. The transaction lives inside the try block and therefore ends
        // before the lease does.
        Lease lease(*this);
        try {
            pqxx::work transaction(lease.Link());
            if constexpr (std::is_void_v<decltype(work(transaction))>) {
                work(transaction);
                transaction.commit();
                return;
            } else {
                // The answer is held back until the commit succeeds, so a true from CreateAccount
                // means that the row is really stored.
                auto answer = work(transaction);
                transaction.commit();
                return answer;
            }
        } catch (const pqxx::broken_connection&) {
            // A pooled connection may have died while idle, for example when the database
            // restarted, so one loss is retried on another lease. The transaction had not been
            // committed, so the repeat cannot apply the work twice.
            lease.Broken();
            if (attempt > 0) throw StoreUnavailable(); // the database is down: it will be back
        } catch (const pqxx::in_doubt_error&) {
            // The link was lost during the commit, and it is unknown whether the commit took
            // effect. Running the work again could add a match's differences to the boards twice,
            // so the error goes to the caller instead.
            lease.Broken();
            throw std::runtime_error("store: PostgreSQL went away while committing");
        } catch (const pqxx::sql_error& e) {
            // Class 53 (a full disk, out of memory or connections) and 57 (shutting down) pass.
            std::string state = e.sqlstate();
            // This tests the first two characters only: "53300" becomes StoreUnavailable, while
            // "23505" is thrown on unchanged. Neither is retried here.
            if (state.rfind("53", 0) == 0 || state.rfind("57", 0) == 0) throw StoreUnavailable();
            throw;
        }
    }
}

void PostgresStore::Migrate() {
    Lease lease(*this);
    pqxx::work w(lease.Link());
    // Processes starting together wait here for the first one to finish migrating.
    w.exec("SELECT pg_advisory_xact_lock(" + std::to_string(MigrationLock) + ")");
    // Created under the lock, because two processes creating the same table at once can collide
    // even with IF NOT EXISTS.
    w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Read after the lock is granted, so a process that had to wait sees the versions the first
    // one recorded. An empty table gives 0.
    auto row = w.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    int version = row[0].as<int>();
    if (version > Schema::CurrentVersion())
        throw std::runtime_error("store: the database has schema version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(Schema::CurrentVersion()));
    lease.Link().prepare("record_version", "INSERT INTO schema_version (version) VALUES ($1)");
    for (const Schema::Step& step : Schema::Steps()) {
        // Steps are compared with the highest version stored: with 2 recorded, steps 1 and 2 are
        // skipped and 3 runs. A new step therefore needs a number above all earlier ones, as a
        // lower one would never run on a database already past it.
        if (step.Version <= version) continue;
        for (const char* sql : step.Postgres)
            w.exec(sql);
        w.exec_prepared("record_version", step.Version);
    }
    // Schema changes are transactional in PostgreSQL, so the steps and their version rows appear
    // together, or not at all if one fails. The commit also releases the advisory lock and lets
    // the next process go on.
    w.commit();
    lease.Link().unprepare("record_version");
}

// False means that the insert met an existing row. A conflict on any unique constraint of the
// table counts, so the caller does not learn which value was taken.
bool PostgresStore::CreateAccount(const AccountRecord& a) {
    return Run([&](pqxx::work& w) {
        return w.exec_prepared("create_account", a.Id, a.Name, a.PasswordHash, a.CreatedAt).affected_rows() ==
               1;
    });
}

std::optional<AccountRecord> PostgresStore::FindAccountByName(const std::string& name) {
    // The return type is written out because nullopt and a record are different types, from which
    // none could be deduced. The other lookups do the same.
    return Run([&](pqxx::work& w) -> std::optional<AccountRecord> {
        auto r = w.exec_prepared("account_by_name", name);
        if (r.empty()) return std::nullopt;
        return AccountFrom(r[0]);
    });
}

std::optional<AccountRecord> PostgresStore::FindAccountById(const std::string& id) {
    return Run([&](pqxx::work& w) -> std::optional<AccountRecord> {
        auto r = w.exec_prepared("account_by_id", id);
        if (r.empty()) return std::nullopt;
        return AccountFrom(r[0]);
    });
}

void PostgresStore::SaveAccessToken(const std::string& tokenHash, const TokenRecord& token) {
    Run([&](pqxx::work& w) { w.exec_prepared("save_token", tokenHash, token.AccountId, token.ExpiresAt); });
}

// The expiry is returned but not compared with the time, so a token past it is still found until
// Purge removes it. The caller has to check ExpiresAt; FindSession works the same way.
std::optional<TokenRecord> PostgresStore::FindAccessToken(const std::string& tokenHash) {
    return Run([&](pqxx::work& w) -> std::optional<TokenRecord> {
        auto r = w.exec_prepared("find_token", tokenHash);
        if (r.empty()) return std::nullopt;
        return TokenRecord{r[0][0].as<std::string>(), r[0][1].as<std::int64_t>()};
    });
}

void PostgresStore::DeleteAccessToken(const std::string& tokenHash) {
    Run([&](pqxx::work& w) { w.exec_prepared("delete_token", tokenHash); });
}

bool PostgresStore::CreatePlayer(const PlayerRecord& p) {
    return Run([&](pqxx::work& w) {
        return w.exec_prepared("create_player", p.Id, p.AccountId, p.DisplayName, p.AvatarUrl, p.CreatedAt,
                               p.LastLoginAt)
                   .affected_rows() == 1;
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& playerId) {
    return Run([&](pqxx::work& w) -> std::optional<PlayerRecord> {
        auto r = w.exec_prepared("player_by_id", playerId);
        if (r.empty()) return std::nullopt;
        return PlayerFrom(r[0]);
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayerByAccount(const std::string& accountId) {
    return Run([&](pqxx::work& w) -> std::optional<PlayerRecord> {
        auto r = w.exec_prepared("player_by_account", accountId);
        if (r.empty()) return std::nullopt;
        return PlayerFrom(r[0]);
    });
}

// An unknown player id matches no row, and the update then changes nothing without an error.
// SetAvatarUrl and SetLastLogin behave alike.
void PostgresStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    Run([&](pqxx::work& w) { w.exec_prepared("set_display_name", name, playerId); });
}

void PostgresStore::SetAvatarUrl(const std::string& playerId, const std::string& url) {
    Run([&](pqxx::work& w) { w.exec_prepared("set_avatar_url", url, playerId); });
}

void PostgresStore::SetLastLogin(const std::string& playerId, std::int64_t at) {
    Run([&](pqxx::work& w) { w.exec_prepared("set_last_login", at, playerId); });
}

void PostgresStore::OpenSession(const std::string& ticketHash, const SessionRecord& session,
                                std::int64_t loginAt) {
    // Both writes share one transaction, so the login time is never kept without its session, nor
    // the session without the login time.
    Run([&](pqxx::work& w) {
        w.exec_prepared("set_last_login", loginAt, session.PlayerId);
        w.exec_prepared("save_session", ticketHash, session.PlayerId, session.ExpiresAt);
    });
}

std::vector<PlayerRecord> PostgresStore::RecentPlayers(std::size_t limit, const std::string& excludeId,
                                                       bool withAvatar) {
    return Run([&](pqxx::work& w) {
        std::vector<PlayerRecord> out;
        // The flag is sent as 1 or 0 because the statement tests `$2 = 0` to let players without
        // an avatar through. Equal login times are ordered by id in byte order, so the order does
        // not depend on the database's locale.
        for (const auto& row : w.exec_prepared("recent_players", excludeId, withAvatar ? 1 : 0,
                                               static_cast<std::int64_t>(limit)))
            out.push_back(PlayerFrom(row));
        return out;
    });
}

void PostgresStore::SaveSession(const std::string& ticketHash, const SessionRecord& session) {
    Run([&](pqxx::work& w) {
        w.exec_prepared("save_session", ticketHash, session.PlayerId, session.ExpiresAt);
    });
}

std::optional<SessionRecord> PostgresStore::FindSession(const std::string& ticketHash) {
    return Run([&](pqxx::work& w) -> std::optional<SessionRecord> {
        auto r = w.exec_prepared("find_session", ticketHash);
        if (r.empty()) return std::nullopt;
        return SessionRecord{r[0][0].as<std::string>(), r[0][1].as<std::int64_t>()};
    });
}

void PostgresStore::DeleteSession(const std::string& ticketHash) {
    Run([&](pqxx::work& w) { w.exec_prepared("delete_session", ticketHash); });
}

std::map<std::string, UserDataValue> PostgresStore::GetUserData(const std::string& playerId,
                                                                const std::vector<std::string>& keys) {
    return Run([&](pqxx::work& w) {
        std::map<std::string, UserDataValue> out;
        // An empty key list asks for everything. With keys given, those without a row are left out
        // of the map, and a repeated key fills the same entry again.
        if (keys.empty()) {
            for (const auto& row : w.exec_prepared("all_user_data", playerId))
                out[row[0].as<std::string>()] =
                    UserDataValue{row[1].as<std::string>(), row[2].as<std::int64_t>()};
            return out;
        }
        for (const std::string& key : keys) {
            auto r = w.exec_prepared("user_data", playerId, key);
            if (!r.empty()) out[key] = UserDataValue{r[0][0].as<std::string>(), r[0][1].as<std::int64_t>()};
        }
        return out;
    });
}

void PostgresStore::UpdateUserData(const std::string& playerId,
                                   const std::map<std::string, std::string>& values,
                                   const std::vector<std::string>& removed, std::int64_t at) {
    Run([&](pqxx::work& w) {
        // Values are written before removals, so a key present in both ends up removed.
        for (const auto& [key, value] : values)
            w.exec_prepared("put_user_data", playerId, key, value, at);
        for (const std::string& key : removed)
            w.exec_prepared("remove_user_data", playerId, key);
    });
}

std::size_t PostgresStore::UserDataCount(const std::string& playerId) {
    return Run([&](pqxx::work& w) {
        return static_cast<std::size_t>(
            w.exec_prepared("count_user_data", playerId)[0][0].as<std::int64_t>());
    });
}

void PostgresStore::SetStatistics(const std::string& playerId,
                                  const std::vector<std::pair<std::string, std::int64_t>>& values) {
    Run([&](pqxx::work& w) {
        // The values land together or not at all. If a board is named twice, the last value stays.
        for (const auto& [leaderboard, value] : values)
            w.exec_prepared("set_statistic", leaderboard, playerId, value);
    });
}

void PostgresStore::RecordMatch(const MatchRow& m, const std::vector<StatisticChange>& changes) {
    Run([&](pqxx::work& w) { InsertMatch(w, m, changes); });
}

bool PostgresStore::QueueReplay(const ReplayRow& r) {
    return Run([&](pqxx::work& w) {
        // One replay is kept per player and seed: a second is dropped and answered with false,
        // whatever state the first is in.
        return w.exec_prepared("queue_replay", r.Player, r.Seed, r.State, r.Replay, r.Reason, r.SubmittedAt)
                   .affected_rows() == 1;
    });
}

std::optional<ReplayRow> PostgresStore::FindReplay(const std::string& player, std::int64_t seed) {
    return Run([&](pqxx::work& w) -> std::optional<ReplayRow> {
        auto r = w.exec_prepared("find_replay", player, seed);
        if (r.empty()) return std::nullopt;
        // The statement does not select the replay's content, so that field is left empty in the
        // answer.
        return ReplayRow{player,
                         seed,
                         r[0][0].as<std::string>(),
                         "",
                         r[0][1].as<std::string>(),
                         r[0][2].as<std::int64_t>(),
                         r[0][3].as<std::int64_t>(),
                         r[0][4].as<std::int64_t>()};
    });
}

std::optional<ReplayRow> PostgresStore::ClaimReplay(std::int64_t now, std::int64_t staleBefore) {
    return Run([&](pqxx::work& w) -> std::optional<ReplayRow> {
        // Takes the earliest submitted replay among the queued ones and those whose claim is older
        // than `staleBefore`. With `staleBefore` 1000, a claim made at 900 is taken over and one
        // made at 1000 is left alone. The row's claim time becomes `now`, so it is not handed out
        // again until this claim is stale too.
        auto r = w.exec_prepared("claim_replay", now, staleBefore);
        if (r.empty()) return std::nullopt;
        return ReplayRow{r[0][0].as<std::string>(),
                         r[0][1].as<std::int64_t>(),
                         "checking",
                         r[0][2].as<std::string>(),
                         "",
                         r[0][3].as<std::int64_t>(),
                         now,
                         0};
    });
}

bool PostgresStore::DecideReplay(const ReplayRow& d, const std::optional<MatchRow>& match,
                                 const std::vector<StatisticChange>& changes) {
    return Run([&](pqxx::work& w) {
        // Only a row still in 'checking' can be decided. If a stale claim was taken over and both
        // verifiers answer, the first verdict moves the row on and the second gets false, so the
        // match and its board changes are added once.
        bool decided = w.exec_prepared("decide_replay", d.State, d.Reason, d.DecidedAt, d.Player, d.Seed)
                           .affected_rows() == 1;
        if (decided && match) InsertMatch(w, *match, changes);
        return decided;
    });
}

std::vector<MatchRow> PostgresStore::MatchesOf(const std::string& playerId, std::size_t limit) {
    return Run([&](pqxx::work& w) {
        std::vector<MatchRow> out;
        // Rows come newest first by their id, not by their end time. The limit is cast because
        // PostgreSQL's integers are signed.
        for (const auto& r : w.exec_prepared("matches_of", playerId, static_cast<std::int64_t>(limit)))
            out.push_back(MatchRow{r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::string>(),
                                   r[3].as<int>(), r[4].as<int>(), r[5].as<int>(), r[6].as<int>(),
                                   r[7].as<bool>(), r[8].as<std::string>(), r[9].as<std::int64_t>(),
                                   r[10].as<std::int64_t>()});
        return out;
    });
}

std::vector<LeaderboardRow> PostgresStore::Leaderboard(const std::string& leaderboard, std::int64_t start,
                                                       std::int64_t count) {
    return Run([&](pqxx::work& w) {
        std::vector<LeaderboardRow> out;
        // The statement has LIMIT as $2 and OFFSET as $3, so `count` goes before `start`, unlike
        // in this method's own parameters. Positions count from 0 over the whole board before
        // paging, so a `start` of 10 begins at position 10. An entry without a players row gets an
        // empty name and avatar.
        for (const auto& row : w.exec_prepared("leaderboard", leaderboard, count, start))
            out.push_back(LeaderboardRow{row[0].as<std::string>(), row[1].as<std::string>(),
                                         row[2].as<std::int64_t>(), row[3].as<std::int64_t>(),
                                         row[4].as<std::string>()});
        return out;
    });
}

std::optional<std::int64_t> PostgresStore::PositionOf(const std::string& leaderboard,
                                                      const std::string& playerId) {
    return Run([&](pqxx::work& w) -> std::optional<std::int64_t> {
        // Counts the entries ahead: a higher value, or the same value with a lower sequence
        // number. With 9, 7 and 7, the later seven gets 2, as in Leaderboard. A player who is not
        // on the board gets nothing rather than a last place.
        auto r = w.exec_prepared("position_of", leaderboard, playerId);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::int64_t>();
    });
}

void PostgresStore::Purge(std::int64_t now) {
    Run([&](pqxx::work& w) {
        // The comparison is strict: a row that expires exactly at `now` stays until a later purge.
        w.exec_prepared("purge_tokens", now);
        w.exec_prepared("purge_sessions", now);
    });
}

} // namespace Zolt::Server
