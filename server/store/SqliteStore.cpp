/*
 * Keeps accounts, tokens, players, sessions, user data, leaderboards, matches and replays in one
 * SQLite file, over a single connection. Store calls hold `_mutex` from start to end, and the
 * statements they prepare are locals, finalized before the lock is released. Calls with several
 * writes run them through InTransaction, so they take effect together or not at all. The
 * constructor brings the schema up to date through Migrate before the first call can touch a
 * table. Failures that may pass leave as StoreUnavailable, while a taken key makes CreateAccount
 * and CreatePlayer return false.
 */
#include "server/store/SqliteStore.h"

#include "server/store/Schema.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace Zolt::Server {

namespace {

/// A full disk, an I/O error or a locked database passes; anything else is a fault of ours.
[[noreturn]] void ThrowFailure(int rc, const std::string& why) {
    // The low byte is the primary result code; extended codes carry detail above it.
    // SQLITE_IOERR_READ is 266, for example, and 266 & 0xff gives 10, which is SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
        throw StoreUnavailable();
    default:
        throw std::runtime_error("store: query failed: " + why);
    }
}

} // namespace

/// One prepared statement; parameters are bound by position, from 1.
class SqliteStore::Statement {
public:
    // When preparing fails, SQLite leaves `_stmt` null, so nothing is left to finalize although
    // the destructor does not run for a constructor that throws.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("store: cannot prepare a query: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    // A copy would finalize the same sqlite3_stmt a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Each Bind fills the next position, so the order of the chained calls must follow the
    // parameters in the SQL. A numbered parameter such as ?1 is bound once, however often the
    // query uses it. SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before
    // Step runs.
    Statement& Bind(const std::string& text) {
        sqlite3_bind_text(_stmt, ++_bound, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        sqlite3_bind_int64(_stmt, ++_bound, value);
        return *this;
    }
    /// True while a row is there; raises on a failure other than a constraint.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // A constraint failure ends the statement without a row, just as a normal finish does; the
        // flag is what tells the two apart.
        if (rc == SQLITE_CONSTRAINT) {
            _constraint = true;
            return false;
        }
        ThrowFailure(rc, sqlite3_errmsg(_db));
    }
    bool ConstraintFailed() const { return _constraint; }
    // SQL NULL becomes an empty string. The text is fetched before its size because fetching may
    // convert the value, and the size must be that of the converted text. Using the size also
    // keeps zero bytes inside the value.
    std::string Text(int column) const {
        auto* p = sqlite3_column_text(_stmt, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    // SQL NULL reads as 0, which Migrate relies on for a new database.
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    int _bound = 0;
    bool _constraint = false;
};

// SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so `_mutex` has to keep
// two threads from using `_db` at the same time.
SqliteStore::SqliteStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite hands back a handle even for most failed opens, and it holds the error text, so
        // the message is copied before the close. The handle is null only when there was no memory
        // for it.
        std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("store: cannot open " + file.string() + ": " + why);
    }
    try {
        sqlite3_busy_timeout(_db, 2000);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        Migrate();
    } catch (...) {
        // A store that cannot be used (a database of a newer server, a full disk) closes its
        // database before it reports why: no destructor runs for it.
        sqlite3_close(_db);
        throw;
    }
}

// No statement outlives the call that prepared it, so none is left to make sqlite3_close refuse.
SqliteStore::~SqliteStore() {
    sqlite3_close(_db);
}

// Runs `work` between BEGIN and COMMIT, and rolls back and passes the exception on when either
// `work` or the COMMIT throws. The caller must hold `_mutex` already, and `work` must not start
// another transaction, since SQLite does not nest BEGIN.
template <class F> void SqliteStore::InTransaction(F&& work) {
    // IMMEDIATE takes the write lock now, so what `work` reads cannot be changed by another
    // connection before it writes. This stands outside the try because a failed BEGIN leaves
    // nothing to roll back.
    Exec("BEGIN IMMEDIATE");
    try {
        work();
        Exec("COMMIT");
    } catch (...) {
        // After a failed write (a full disk) SQLite may have rolled back already: what matters
        // is the first failure, not this one.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Runs all pending steps in one transaction, so a failure in any of them leaves the database at
// its former version. A database at version 1 skips step 1, runs 2 and 3 and gains a row for each,
// after which MAX(version) is 3.
void SqliteStore::Migrate() {
    std::lock_guard lock(_mutex);
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // The version is read under the write lock: a second process opening the same file waits here,
    // then sees the steps as done and skips them.
    InTransaction([&] {
        std::int64_t version = 0;
        {
            // MAX over an empty table still yields one row, holding NULL, which Int turns into 0;
            // every step then runs.
            Statement s(_db, "SELECT MAX(version) FROM schema_version");
            if (s.Step()) version = s.Int(0);
        }
        if (version > Schema::CurrentVersion())
            throw std::runtime_error("store: the database has schema version " + std::to_string(version) +
                                     ", newer than this server's " +
                                     std::to_string(Schema::CurrentVersion()));
        for (const Schema::Step& step : Schema::Steps()) {
            if (step.Version <= version) continue;
            for (const char* sql : step.Sqlite)
                Exec(sql);
            Statement s(_db, "INSERT INTO schema_version (version) VALUES (?)");
            s.Bind(std::int64_t{step.Version});
            s.Step();
        }
    });
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        // The message belongs to SQLite and ThrowFailure does not return, so it is copied and
        // freed first.
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        ThrowFailure(rc, why);
    }
}

// Returns false when the id or the name is taken. The name column is NOCASE, so "Anna" and "ANNA"
// clash; only ASCII letters are folded.
bool SqliteStore::CreateAccount(const AccountRecord& a) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "INSERT INTO accounts (id, name, password_hash, created_at) VALUES (?, ?, ?, ?)");
    s.Bind(a.Id).Bind(a.Name).Bind(a.PasswordHash).Bind(a.CreatedAt);
    s.Step();
    return !s.ConstraintFailed();
}

namespace {
// Reads by position: id, name, password hash, creation time. Both account queries must select
// their columns in this order.
template <class S> AccountRecord AccountFrom(const S& s) {
    return AccountRecord{s.Text(0), s.Text(1), s.Text(2), s.Int(3)};
}
template <class S> PlayerRecord PlayerFrom(const S& s) {
    return PlayerRecord{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Int(5)};
}
// The order here must match the positions PlayerFrom reads. The trailing space lets callers append
// their WHERE clause directly.
constexpr const char* PlayerColumns =
    "SELECT id, account_id, display_name, avatar_url, created_at, last_login_at FROM players ";
} // namespace

// The comparison takes the column's NOCASE rule, so "anna" finds "Anna", and the record carries
// the name as it was stored.
std::optional<AccountRecord> SqliteStore::FindAccountByName(const std::string& name) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT id, name, password_hash, created_at FROM accounts WHERE name = ?");
    s.Bind(name);
    if (!s.Step()) return std::nullopt;
    return AccountFrom(s);
}

std::optional<AccountRecord> SqliteStore::FindAccountById(const std::string& id) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT id, name, password_hash, created_at FROM accounts WHERE id = ?");
    s.Bind(id);
    if (!s.Step()) return std::nullopt;
    return AccountFrom(s);
}

void SqliteStore::SaveAccessToken(const std::string& tokenHash, const TokenRecord& token) {
    std::lock_guard lock(_mutex);
    Statement s(_db,
                "INSERT OR REPLACE INTO access_tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)");
    s.Bind(tokenHash).Bind(token.AccountId).Bind(token.ExpiresAt);
    s.Step();
}

// The expiry is returned but not compared with the clock, so an expired token is still found until
// Purge deletes it. FindSession works the same way.
std::optional<TokenRecord> SqliteStore::FindAccessToken(const std::string& tokenHash) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT account_id, expires_at FROM access_tokens WHERE token_hash = ?");
    s.Bind(tokenHash);
    if (!s.Step()) return std::nullopt;
    return TokenRecord{s.Text(0), s.Int(1)};
}

void SqliteStore::DeleteAccessToken(const std::string& tokenHash) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "DELETE FROM access_tokens WHERE token_hash = ?");
    s.Bind(tokenHash);
    s.Step();
}

// Returns false when the player id is taken or the account already has a player, as `account_id`
// is unique.
bool SqliteStore::CreatePlayer(const PlayerRecord& p) {
    std::lock_guard lock(_mutex);
    Statement s(_db,
                "INSERT INTO players (id, account_id, display_name, avatar_url, created_at, last_login_at)"
                " VALUES (?, ?, ?, ?, ?, ?)");
    s.Bind(p.Id)
        .Bind(p.AccountId)
        .Bind(p.DisplayName)
        .Bind(p.AvatarUrl)
        .Bind(p.CreatedAt)
        .Bind(p.LastLoginAt);
    s.Step();
    return !s.ConstraintFailed();
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    // The joined string is a temporary that lives until this declaration ends, which is long
    // enough because SQLite keeps no pointer to it after preparing.
    Statement s(_db, (std::string(PlayerColumns) + "WHERE id = ?").c_str());
    s.Bind(playerId);
    if (!s.Step()) return std::nullopt;
    return PlayerFrom(s);
}

std::optional<PlayerRecord> SqliteStore::FindPlayerByAccount(const std::string& accountId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, (std::string(PlayerColumns) + "WHERE account_id = ?").c_str());
    s.Bind(accountId);
    if (!s.Step()) return std::nullopt;
    return PlayerFrom(s);
}

// An unknown id matches no row and raises nothing; SetAvatarUrl and SetLastLogin behave alike.
void SqliteStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "UPDATE players SET display_name = ? WHERE id = ?");
    s.Bind(name).Bind(playerId);
    s.Step();
}

void SqliteStore::SetAvatarUrl(const std::string& playerId, const std::string& url) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "UPDATE players SET avatar_url = ? WHERE id = ?");
    s.Bind(url).Bind(playerId);
    s.Step();
}

void SqliteStore::SetLastLogin(const std::string& playerId, std::int64_t at) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "UPDATE players SET last_login_at = ? WHERE id = ?");
    s.Bind(at).Bind(playerId);
    s.Step();
}

// Writes the login time and the session together, so neither is stored without the other. It has
// its own statements because SetLastLogin and SaveSession lock `_mutex` themselves, and it is held
// here already.
void SqliteStore::OpenSession(const std::string& ticketHash, const SessionRecord& session,
                              std::int64_t loginAt) {
    std::lock_guard lock(_mutex);
    InTransaction([&] {
        Statement login(_db, "UPDATE players SET last_login_at = ? WHERE id = ?");
        login.Bind(loginAt).Bind(session.PlayerId);
        login.Step();
        Statement save(
            _db, "INSERT OR REPLACE INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)");
        save.Bind(ticketHash).Bind(session.PlayerId).Bind(session.ExpiresAt);
        save.Step();
    });
}

// Newest login first, with the id settling equal times so that the order is stable. The second
// parameter is a switch: bound as 0 it makes the avatar condition true for every row, bound as 1
// it leaves only players whose avatar URL is not empty.
std::vector<PlayerRecord> SqliteStore::RecentPlayers(std::size_t limit, const std::string& excludeId,
                                                     bool withAvatar) {
    std::lock_guard lock(_mutex);
    Statement s(_db, (std::string(PlayerColumns) +
                      "WHERE id <> ? AND (? = 0 OR avatar_url <> '') ORDER BY last_login_at DESC, id LIMIT ?")
                         .c_str());
    s.Bind(excludeId).Bind(std::int64_t{withAvatar ? 1 : 0}).Bind(static_cast<std::int64_t>(limit));
    std::vector<PlayerRecord> out;
    while (s.Step())
        out.push_back(PlayerFrom(s));
    return out;
}

void SqliteStore::SaveSession(const std::string& ticketHash, const SessionRecord& session) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "INSERT OR REPLACE INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)");
    s.Bind(ticketHash).Bind(session.PlayerId).Bind(session.ExpiresAt);
    s.Step();
}

std::optional<SessionRecord> SqliteStore::FindSession(const std::string& ticketHash) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT player_id, expires_at FROM sessions WHERE ticket_hash = ?");
    s.Bind(ticketHash);
    if (!s.Step()) return std::nullopt;
    return SessionRecord{s.Text(0), s.Int(1)};
}

void SqliteStore::DeleteSession(const std::string& ticketHash) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "DELETE FROM sessions WHERE ticket_hash = ?");
    s.Bind(ticketHash);
    s.Step();
}

// An empty `keys` means all of the player's data. Otherwise keys that are not stored are simply
// absent from the result, and a key listed twice gives one entry.
std::map<std::string, UserDataValue> SqliteStore::GetUserData(const std::string& playerId,
                                                              const std::vector<std::string>& keys) {
    std::lock_guard lock(_mutex);
    std::map<std::string, UserDataValue> out;
    if (keys.empty()) {
        Statement s(_db, "SELECT key, value, updated_at FROM user_data WHERE player_id = ?");
        s.Bind(playerId);
        while (s.Step())
            out[s.Text(0)] = UserDataValue{s.Text(1), s.Int(2)};
        return out;
    }
    for (const std::string& key : keys) {
        Statement s(_db, "SELECT value, updated_at FROM user_data WHERE player_id = ? AND key = ?");
        s.Bind(playerId).Bind(key);
        if (s.Step()) out[key] = UserDataValue{s.Text(0), s.Int(1)};
    }
    return out;
}

void SqliteStore::UpdateUserData(const std::string& playerId,
                                 const std::map<std::string, std::string>& values,
                                 const std::vector<std::string>& removed, std::int64_t at) {
    std::lock_guard lock(_mutex);
    InTransaction([&] {
        for (const auto& [key, value] : values) {
            Statement s(
                _db,
                "INSERT OR REPLACE INTO user_data (player_id, key, value, updated_at) VALUES (?, ?, ?, ?)");
            s.Bind(playerId).Bind(key).Bind(value).Bind(at);
            s.Step();
        }
        // Removals come after the writes, so a key found in both `values` and `removed` ends up
        // deleted.
        for (const std::string& key : removed) {
            Statement s(_db, "DELETE FROM user_data WHERE player_id = ? AND key = ?");
            s.Bind(playerId).Bind(key);
            s.Step();
        }
    });
}

std::size_t SqliteStore::UserDataCount(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT COUNT(*) FROM user_data WHERE player_id = ?");
    s.Bind(playerId);
    return s.Step() ? static_cast<std::size_t>(s.Int(0)) : 0;
}

// Sets absolute values, where InsertMatch adds to them. `seq` settles ties, lower first: if A
// reaches 50 with seq 1 and B with seq 2, A leads. If A then goes to 60 and back to 50, its seq
// becomes 3, then 4, and B leads.
void SqliteStore::SetStatistics(const std::string& playerId,
                                const std::vector<std::pair<std::string, std::int64_t>>& values) {
    std::lock_guard lock(_mutex);
    InTransaction([&] {
        for (const auto& [leaderboard, value] : values) {
            // The sequence only moves when the value changes, so an unchanged report keeps the place.
            Statement s(_db, "INSERT INTO statistics (leaderboard, player_id, value, seq)"
                             " VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(seq), 0) + 1 FROM statistics))"
                             " ON CONFLICT (leaderboard, player_id) DO UPDATE SET value = excluded.value,"
                             " seq = CASE WHEN statistics.value = excluded.value THEN statistics.seq ELSE "
                             "excluded.seq END");
            s.Bind(leaderboard).Bind(playerId).Bind(value);
            s.Step();
        }
    });
}

// Positions count from 0 and are numbered before LIMIT and OFFSET cut the list, so `start` 10 with
// `count` 5 gives positions 10 to 14. The LEFT JOIN keeps entries that have no player row, with an
// empty name and avatar.
std::vector<LeaderboardRow> SqliteStore::Leaderboard(const std::string& leaderboard, std::int64_t start,
                                                     std::int64_t count) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT st.player_id, COALESCE(p.display_name, ''), st.value,"
                     " ROW_NUMBER() OVER (ORDER BY st.value DESC, st.seq ASC) - 1 AS position,"
                     " COALESCE(p.avatar_url, '')"
                     " FROM statistics st LEFT JOIN players p ON p.id = st.player_id"
                     " WHERE st.leaderboard = ? ORDER BY position LIMIT ? OFFSET ?");
    s.Bind(leaderboard).Bind(count).Bind(start);
    std::vector<LeaderboardRow> out;
    while (s.Step())
        out.push_back(LeaderboardRow{s.Text(0), s.Text(1), s.Int(2), s.Int(3), s.Text(4)});
    return out;
}

// Counts the entries ranked ahead, by the same order as Leaderboard: a higher value, or an equal
// value with a lower `seq`. With two entries ahead the result is 2, the third place.
std::optional<std::int64_t> SqliteStore::PositionOf(const std::string& leaderboard,
                                                    const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT COUNT(*) FROM statistics o, statistics me WHERE me.leaderboard = ?1 AND"
                     " me.player_id = ?2 AND o.leaderboard = ?1 AND"
                     " (o.value > me.value OR (o.value = me.value AND o.seq < me.seq))");
    s.Bind(leaderboard).Bind(playerId);
    // For a player without an entry the count would be 0, the same as for the leader, so the
    // entry's existence is checked first.
    Statement exists(_db, "SELECT 1 FROM statistics WHERE leaderboard = ? AND player_id = ?");
    exists.Bind(leaderboard).Bind(playerId);
    if (!exists.Step()) return std::nullopt;
    return s.Step() ? std::optional<std::int64_t>(s.Int(0)) : std::nullopt;
}

// Takes neither the lock nor a transaction; RecordMatch and DecideReplay supply both, so the match
// and its statistics are stored together.
void SqliteStore::InsertMatch(const MatchRow& m, const std::vector<StatisticChange>& changes) {
    Statement s(_db, "INSERT INTO matches (room, first_player, second_player, first_goals, second_goals,"
                     " first_full_time, second_full_time, shoot_out, decision, started_at, ended_at)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(m.Room).Bind(m.FirstPlayer).Bind(m.SecondPlayer).Bind(std::int64_t{m.FirstGoals});
    s.Bind(std::int64_t{m.SecondGoals}).Bind(std::int64_t{m.FirstAtFullTime});
    s.Bind(std::int64_t{m.SecondAtFullTime}).Bind(std::int64_t{m.ShootOut ? 1 : 0});
    s.Bind(m.Decision).Bind(m.StartedAt).Bind(m.EndedAt);
    s.Step();
    for (const StatisticChange& c : changes) {
        // Here `excluded.value` is the change, not the new total: a stored 10 with a delta of 3
        // becomes 13 and gets a new `seq`. A delta of 0 keeps the place, and a missing entry
        // starts at the delta itself.
        Statement add(_db, "INSERT INTO statistics (leaderboard, player_id, value, seq)"
                           " VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(seq), 0) + 1 FROM statistics))"
                           " ON CONFLICT (leaderboard, player_id) DO UPDATE SET"
                           " value = statistics.value + excluded.value,"
                           " seq = CASE WHEN excluded.value = 0 THEN statistics.seq ELSE excluded.seq END");
        add.Bind(c.Leaderboard).Bind(c.PlayerId).Bind(c.Delta);
        add.Step();
    }
}

void SqliteStore::RecordMatch(const MatchRow& m, const std::vector<StatisticChange>& changes) {
    std::lock_guard lock(_mutex);
    InTransaction([&] { InsertMatch(m, changes); });
}

// Sorted by the rising row id, so the match recorded last comes first, whatever its start and end
// times.
std::vector<MatchRow> SqliteStore::MatchesOf(const std::string& playerId, std::size_t limit) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT room, first_player, second_player, first_goals, second_goals, first_full_time,"
                     " second_full_time, shoot_out, decision, started_at, ended_at FROM matches"
                     " WHERE first_player = ?1 OR second_player = ?1 ORDER BY id DESC LIMIT ?2");
    s.Bind(playerId).Bind(static_cast<std::int64_t>(limit));
    std::vector<MatchRow> out;
    while (s.Step())
        out.push_back(MatchRow{s.Text(0), s.Text(1), s.Text(2), static_cast<int>(s.Int(3)),
                               static_cast<int>(s.Int(4)), static_cast<int>(s.Int(5)),
                               static_cast<int>(s.Int(6)), s.Int(7) != 0, s.Text(8), s.Int(9), s.Int(10)});
    return out;
}

// Returns false and leaves the stored row as it is when this player already has a replay for the
// seed, whatever its state.
bool SqliteStore::QueueReplay(const ReplayRow& r) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "INSERT INTO replays (player, seed, state, replay, reason, submitted_at, claimed_at,"
                     " decided_at) VALUES (?, ?, ?, ?, ?, ?, 0, 0) ON CONFLICT (player, seed) DO NOTHING");
    s.Bind(r.Player).Bind(r.Seed).Bind(r.State).Bind(r.Replay).Bind(r.Reason).Bind(r.SubmittedAt);
    s.Step();
    // The count belongs to the connection's latest write, so it must be read before the lock is
    // released.
    return sqlite3_changes(_db) == 1;
}

std::optional<ReplayRow> SqliteStore::FindReplay(const std::string& player, std::int64_t seed) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT state, reason, submitted_at, claimed_at, decided_at FROM replays"
                     " WHERE player = ? AND seed = ?");
    s.Bind(player).Bind(seed);
    if (!s.Step()) return std::nullopt;
    // The replay text is not selected, and its field is left empty.
    return ReplayRow{player, seed, s.Text(0), "", s.Text(1), s.Int(2), s.Int(3), s.Int(4)};
}

// Hands out the oldest waiting replay and marks it as taken in the same transaction, so two
// callers cannot get the same one. A claim left undecided becomes available again: with
// `staleBefore` 1000, one claimed at 999 is handed out and one claimed at 1000 is not.
std::optional<ReplayRow> SqliteStore::ClaimReplay(std::int64_t now, std::int64_t staleBefore) {
    std::lock_guard lock(_mutex);
    std::optional<ReplayRow> out;
    InTransaction([&] {
        Statement s(_db, "SELECT player, seed, replay, submitted_at FROM replays WHERE state = 'queued'"
                         " OR (state = 'checking' AND claimed_at < ?) ORDER BY submitted_at LIMIT 1");
        s.Bind(staleBefore);
        // Leaves only the lambda; the transaction commits without a change and `out` stays empty.
        if (!s.Step()) return;
        out = ReplayRow{s.Text(0), s.Int(1), "checking", s.Text(2), "", s.Int(3), now, 0};
        Statement claim(
            _db, "UPDATE replays SET state = 'checking', claimed_at = ? WHERE player = ? AND seed = ?");
        claim.Bind(now).Bind(out->Player).Bind(out->Seed);
        claim.Step();
    });
    return out;
}

// Only a replay in state 'checking' can be decided, and deciding should move it on to another
// state. When a stale claim was handed out again, the first decision counts; a later one finds no
// row to update and returns false.
bool SqliteStore::DecideReplay(const ReplayRow& d, const std::optional<MatchRow>& match,
                               const std::vector<StatisticChange>& changes) {
    std::lock_guard lock(_mutex);
    bool decided = false;
    InTransaction([&] {
        Statement s(_db, "UPDATE replays SET state = ?, reason = ?, decided_at = ?"
                         " WHERE player = ? AND seed = ? AND state = 'checking'");
        s.Bind(d.State).Bind(d.Reason).Bind(d.DecidedAt).Bind(d.Player).Bind(d.Seed);
        s.Step();
        // Read before InsertMatch, whose own writes would replace the count.
        decided = sqlite3_changes(_db) == 1;
        // Without a match `changes` is not applied, and a decision that came too late adds nothing
        // to the statistics.
        if (decided && match) InsertMatch(*match, changes);
    });
    return decided;
}

// The comparison is strict: with `now` 1000, an entry that expires at 999 goes and one that
// expires at 1000 stays.
void SqliteStore::Purge(std::int64_t now) {
    std::lock_guard lock(_mutex);
    InTransaction([&] {
        Statement tokens(_db, "DELETE FROM access_tokens WHERE expires_at < ?");
        tokens.Bind(now);
        tokens.Step();
        Statement sessions(_db, "DELETE FROM sessions WHERE expires_at < ?");
        sessions.Bind(now);
        sessions.Step();
    });
}

} // namespace Zolt::Server
