#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ZoltTest {

/// Runs a program to its end (no shell), as `user` when that is not empty and this process is
/// root; its output goes to `logFile`. Answers its exit code, -1 when it could not run.
int RunProgram(const std::vector<std::string>& args, const std::string& logFile,
               const std::string& user = {});

/// A real PostgreSQL server of Debian's packages for one test program: a new cluster in a
/// temporary folder (initdb, no fsync), listening on a free loopback port only, started and
/// stopped with pg_ctl. PostgreSQL refuses to run as root, so under root it runs as "nobody".
/// Raises std::runtime_error when it cannot start.
class PostgresProcess {
public:
    PostgresProcess();
    ~PostgresProcess();
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    /// Makes an empty database and answers its postgresql:// address.
    std::string NewDatabase();
    int Port() const { return _port; }
    /// The server's own log so far.
    std::string Log() const;
    /// pg_ctl stop and start again on the same port and data (a restart of the database).
    void Restart();

private:
    void Start();
    std::string Bin(const std::string& program) const;

    TempFolder _temp;
    std::string _bin;
    std::string _user;
    int _port = 0;
    int _databases = 0;
};

/// One PostgreSQL server for the whole test program, started on first use.
PostgresProcess& TestPostgres();

/// A secrets file that every process of a test program's cluster shares.
std::string TestSecretsFile();

/// The zolt-server flags that put its store on `engine`: none for "sqlite" (its file in the data
/// folder), a new database of TestPostgres() for "postgresql" (a cluster's store, so with the
/// shared secrets file too).
std::vector<std::string> StoreArgs(const std::string& engine);

/// A real redis-server on a free loopback port, its files in a temporary folder, no persistence.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    int Port() const { return _port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(_port); }

private:
    TempFolder _temp;
    int _port = 0;
    std::unique_ptr<ChildProcess> _child;
};

} // namespace ZoltTest
