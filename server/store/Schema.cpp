/*
 * Holds the database layout as a list of numbered steps, each with one list of SQL statements for
 * SQLite and one for PostgreSQL. A store reads the version its database has reached, compares it
 * with CurrentVersion() and runs the statements of the later steps in list order.
 * SqliteStore::Migrate does so and adds one version row per step. Both lists of a step build the
 * same tables with the same column names, so the two stores can hold the same records; only types,
 * keys and some indexes differ.
 */
#include "server/store/Schema.h"

namespace Zolt::Server::Schema {

// The fields are filled by position: version, SQLite, PostgreSQL. Both lists have the same type,
// so swapping them would still compile and send each engine the other's SQL. A database at version
// 3 skips steps 1 to 3, so an edit to one of them never reaches it; a change of layout needs a new
// step 4 at the end. Times are BIGINT for PostgreSQL, whose INTEGER has 32 bits, while SQLite's
// INTEGER holds 64. The index `statistics_order` follows the ranking: highest value first, then
// lowest `seq`.
const std::vector<Step>& Steps() {
    // Version 1: accounts, tokens, players, sessions, user data and leaderboards. The SQLite
    // statements keep "IF NOT EXISTS" because files made before the schema had a version already
    // hold these tables.
    static const std::vector<Step> steps = {
        {1,
         {"CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE "
          "NOCASE,"
          " password_hash TEXT NOT NULL, created_at INTEGER NOT NULL)",
          "CREATE TABLE IF NOT EXISTS access_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL,"
          " expires_at INTEGER NOT NULL)",
          "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, account_id TEXT NOT NULL UNIQUE,"
          " display_name TEXT NOT NULL, avatar_url TEXT NOT NULL, created_at INTEGER NOT NULL,"
          " last_login_at INTEGER NOT NULL)",
          "CREATE INDEX IF NOT EXISTS players_by_login ON players (last_login_at DESC)",
          "CREATE TABLE IF NOT EXISTS sessions (ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL,"
          " expires_at INTEGER NOT NULL)",
          "CREATE TABLE IF NOT EXISTS user_data (player_id TEXT NOT NULL, key TEXT NOT NULL,"
          " value TEXT NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (player_id, key))",
          "CREATE TABLE IF NOT EXISTS statistics (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL,"
          " value INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (leaderboard, player_id))",
          "CREATE INDEX IF NOT EXISTS statistics_order ON statistics (leaderboard, value DESC, seq ASC)"},
         {"CREATE TABLE accounts (id TEXT PRIMARY KEY, name TEXT NOT NULL, password_hash TEXT NOT NULL,"
          " created_at BIGINT NOT NULL)",
          // Names compare without case, as SQLite's NOCASE does.
          "CREATE UNIQUE INDEX accounts_by_name ON accounts (lower(name))",
          "CREATE TABLE access_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL,"
          " expires_at BIGINT NOT NULL)",
          "CREATE INDEX access_tokens_by_expiry ON access_tokens (expires_at)",
          "CREATE TABLE players (id TEXT PRIMARY KEY, account_id TEXT NOT NULL UNIQUE,"
          " display_name TEXT NOT NULL, avatar_url TEXT NOT NULL, created_at BIGINT NOT NULL,"
          " last_login_at BIGINT NOT NULL)",
          "CREATE INDEX players_by_login ON players (last_login_at DESC)",
          "CREATE TABLE sessions (ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL,"
          " expires_at BIGINT NOT NULL)",
          "CREATE INDEX sessions_by_expiry ON sessions (expires_at)",
          "CREATE TABLE user_data (player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
          " updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, key))",
          "CREATE SEQUENCE statistics_seq",
          "CREATE TABLE statistics (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL,"
          " value BIGINT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (leaderboard, player_id))",
          "CREATE INDEX statistics_order ON statistics (leaderboard, value DESC, seq ASC)"}},
        // Version 2: the matches the server recorded (decision: agreed, disputed or forfeit).
        {2,
         {"CREATE TABLE matches (id INTEGER PRIMARY KEY AUTOINCREMENT, room TEXT NOT NULL,"
          " first_player TEXT NOT NULL, second_player TEXT NOT NULL, first_goals INTEGER NOT NULL,"
          " second_goals INTEGER NOT NULL, first_full_time INTEGER NOT NULL, second_full_time INTEGER NOT "
          "NULL,"
          " shoot_out INTEGER NOT NULL, decision TEXT NOT NULL, started_at INTEGER NOT NULL,"
          " ended_at INTEGER NOT NULL)",
          "CREATE INDEX matches_by_first ON matches (first_player, id)",
          "CREATE INDEX matches_by_second ON matches (second_player, id)"},
         {"CREATE TABLE matches (id BIGSERIAL PRIMARY KEY, room TEXT NOT NULL,"
          " first_player TEXT NOT NULL, second_player TEXT NOT NULL, first_goals INTEGER NOT NULL,"
          " second_goals INTEGER NOT NULL, first_full_time INTEGER NOT NULL, second_full_time INTEGER NOT "
          "NULL,"
          " shoot_out BOOLEAN NOT NULL, decision TEXT NOT NULL, started_at BIGINT NOT NULL,"
          " ended_at BIGINT NOT NULL)",
          "CREATE INDEX matches_by_first ON matches (first_player, id)",
          "CREATE INDEX matches_by_second ON matches (second_player, id)"}},
        // Version 3: replays of matches against the computer, one per player and match seed.
        {3,
         {"CREATE TABLE replays (player TEXT NOT NULL, seed INTEGER NOT NULL, state TEXT NOT NULL,"
          " replay TEXT NOT NULL, reason TEXT NOT NULL, submitted_at INTEGER NOT NULL,"
          " claimed_at INTEGER NOT NULL, decided_at INTEGER NOT NULL, PRIMARY KEY (player, seed))",
          "CREATE INDEX replays_waiting ON replays (state, submitted_at)"},
         {"CREATE TABLE replays (player TEXT NOT NULL, seed BIGINT NOT NULL, state TEXT NOT NULL,"
          " replay TEXT NOT NULL, reason TEXT NOT NULL, submitted_at BIGINT NOT NULL,"
          " claimed_at BIGINT NOT NULL, decided_at BIGINT NOT NULL, PRIMARY KEY (player, seed))",
          "CREATE INDEX replays_waiting ON replays (state, submitted_at)"}},
    };
    // The list is a function-local static, built on the first call even when several threads
    // arrive at once, and it lives until the program ends, so callers may keep the reference.
    return steps;
}

// Takes the number from the last entry, so it rises by itself when a step is appended. This holds
// only while the list is not empty and its versions rise; a step put in out of order would make
// up-to-date databases look too new or too old.
int CurrentVersion() {
    return Steps().back().Version;
}

} // namespace Zolt::Server::Schema
