/*
 * Turns the command line and an optional JSON settings file into one filled ServerOptions, and
 * refuses combinations of roles and addresses that could not run. The parser writes straight into
 * the struct where a field can take the value as typed; a few flags land in local strings first
 * and are converted once parsing has succeeded. Entries of the settings file pass through the same
 * option definitions as flags, so both sources meet the same range checks. InCluster reads the
 * role fields that ParseOptions settles, so it gives a meaningful answer only afterwards. The
 * struct counts as complete only when ParseOptions returns -1.
 */
#include "server/main/Options.h"

#include "server/common/ClientAddress.h"
#include "server/directory/RedisLink.h"
#include "server/store/OpenStore.h"

#include <CLI/CLI.hpp>
#include <ZoltVersion.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace Zolt::Server {

namespace {

/// Settings files are JSON objects whose keys are the long flag names without the dashes.
class JsonConfig : public CLI::Config {
public:
    // Values go out as JSON texts, numbers and flags included: a given --identity-port 7350
    // becomes "identity-port": "7350". from_config takes a text for any setting, so this form can
    // be read back. An option that was not given appears only if defaultAlso is set and it has a
    // default to show.
    std::string to_config(const CLI::App* app, bool defaultAlso, bool, std::string) const override {
        nlohmann::json out = nlohmann::json::object();
        for (const CLI::Option* opt : app->get_options({})) {
            // The long name is the key in the file, so an option without one has nowhere to go.
            // Options marked as not configurable, such as --help, are not settings and are left
            // out.
            if (opt->get_lnames().empty() || !opt->get_configurable()) continue;
            std::string name = opt->get_lnames()[0];
            if (opt->count() > 0)
                out[name] = opt->as<std::string>();
            else if (defaultAlso && !opt->get_default_str().empty())
                out[name] = opt->get_default_str();
        }
        return out.dump(2);
    }

    // Turns each key of the object into one ConfigItem holding a single text, as if the value had
    // been typed after the flag. {"identity-port": 8000, "quiet": true} gives the items
    // identity-port with "8000" and quiet with "true". The parser then converts and checks them as
    // it does flags. The ConversionErrors thrown here are ParseErrors, so ParseOptions prints them
    // and returns 2.
    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
        std::stringstream text;
        text << input.rdbuf();
        // The last argument turns exceptions off: broken JSON gives a discarded value instead of a
        // throw, so the test below reports bad syntax and a wrong top-level type with the same
        // message. An empty file is not valid JSON and is refused too.
        auto values = nlohmann::json::parse(text.str(), nullptr, false);
        if (values.is_discarded() || !values.is_object())
            throw CLI::ConversionError("the settings file must hold one JSON object");
        std::vector<CLI::ConfigItem> items;
        for (const auto& [key, value] : values.items()) {
            CLI::ConfigItem item;
            item.name = key;
            // A text is taken without its quotes, which dump() would keep; a number goes through
            // dump(), so 0.5 becomes "0.5". Null, arrays and nested objects have no flag form and
            // are refused with the key named, rather than dropped unnoticed.
            if (value.is_string())
                item.inputs = {value.get<std::string>()};
            else if (value.is_boolean())
                item.inputs = {value.get<bool>() ? "true" : "false"};
            else if (value.is_number())
                item.inputs = {value.dump()};
            else
                throw CLI::ConversionError("setting \"" + key + "\" must be a text, a number or true/false");
            items.push_back(std::move(item));
        }
        return items;
    }
};

// Tries XDG_DATA_HOME, then HOME, and treats a variable that is set but empty like one that is not
// set. With HOME=/srv/zolt and no XDG_DATA_HOME the result is /srv/zolt/.local/share/zolt-server.
// With neither, the path is relative, so it depends on the folder the process was started in.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zolt-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/zolt-server";
    return "zolt-server-data";
}

} // namespace

// RunVerifier is left out of the test on purpose of the keys: --role identity,backend,relay is
// still a process on its own, while --role identity,backend is part of a cluster. LoadSecrets uses
// the answer to decide whether it may generate keys.
bool InCluster(const ServerOptions& o) {
    return StoreKind(o.Store) == "postgresql" || !o.Directory.empty() ||
           !(o.RunIdentity && o.RunBackend && o.RunRelay);
}

// Binds each flag to its field, parses once, then does the work that needs more than one flag or a
// conversion: roles, the identity address, proxies, data folder and hash cost. Those later steps
// return 2 themselves, after the parser has already written to the struct, so a caller must not
// use the options unless it gets -1.
int ParseOptions(int argc, char** argv, ServerOptions& o) {
    CLI::App app{
        "zolt-server: the sign-in provider, the backend and the realtime relay of Zolt, in one process.\n"
        "Prints one line per service with its address, then \"zolt-server ready\"."};
    // Has to be set before parse(), which reads the settings file through this formatter. A flag
    // on the command line wins over the same key in the file, because the parser applies file
    // values only to options that were not given.
    app.config_formatter(std::make_shared<JsonConfig>());
    app.set_config("--settings", "", "JSON settings file: an object whose keys are these flags' long names");

    // These three texts have no field of their own type: the folder gets a computed default, the
    // cost becomes an enum and the proxies become a list. They are converted at the end, once
    // parsing has succeeded.
    std::string dataDir;
    std::string hashCost = "interactive";
    std::string trustedProxies;
    // capture_default_str records the field's value at this moment for --help, so the defaults
    // shown are the initialisers of ServerOptions and need no second copy here.
    app.add_option("--host", o.Host, "IP address that every service listens on")->capture_default_str();
    // The field is 16 bits wide and the parser refuses a number that does not fit, so 70000 is an
    // error even without a range check.
    app.add_option("--identity-port", o.IdentityPort,
                   "TCP port of the sign-in provider (0: the system picks one)")
        ->capture_default_str();
    app.add_option("--backend-port", o.BackendPort, "TCP port of the backend (0: the system picks one)")
        ->capture_default_str();
    app.add_option("--relay-port", o.RelayPort, "UDP port of the realtime relay (0: the system picks one)")
        ->capture_default_str();
    app.add_option("--data-dir", dataDir,
                   "folder of the store and the generated secrets (default $XDG_DATA_HOME/zolt-server)");
    // A check returns an empty text to accept and a message to refuse. It runs only on a value
    // that was given, so leaving the flag out keeps the empty default that stands for SQLite in
    // the data folder.
    app.add_option("--store", o.Store,
                   "sqlite:PATH (default: zolt.db in the data folder) or postgresql://USER@HOST:PORT/DB")
        ->check([](const std::string& location) {
            return StoreKind(location).empty() ? std::string("must be sqlite:PATH or postgresql://...")
                                               : std::string();
        });
    // The default names all four services, so a process started without --role runs everything.
    // The text is split and checked after parsing.
    std::string roles = "identity,backend,relay,verifier";
    app.add_option(
           "--role", roles,
           "the services of this process, comma-separated: identity, backend, relay, verifier (re-plays "
           "the replays of matches against the computer that the backend queued)")
        ->capture_default_str();
    app.add_option("--verify-workers", o.VerifyWorkers,
                   "replays of the verifier played again at once, each in a process of its own")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--verify-time-limit", o.VerifyTimeLimit,
                   "seconds one re-play may take before it is stopped and its replay refused")
        ->check(CLI::Range(1.0, 3600.0))
        ->capture_default_str();
    app.add_option("--replay-checker", o.ReplayChecker,
                   "the game's replay checker program (default: zolt-replay-check beside zolt-server, or in "
                   "lib/zolt-server of its installation)");
    app.add_option("--secrets", o.SecretsFile,
                   "the cluster's shared secrets file (JSON with RealtimeTokenKey); without it a cluster "
                   "process reads ZOLT_REALTIME_TOKEN_KEY");
    // This field is an int, not a 16-bit number, so the range is checked here; main later casts it
    // to 16 bits and relies on it fitting.
    app.add_option("--metrics-port", o.MetricsPort,
                   "TCP port of /metrics (Prometheus text) and /healthz (0: the system picks one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--directory", o.Directory, "redis://HOST:PORT of the cluster's room directory")
        ->check([](const std::string& url) {
            return IsRedisUrl(url) ? std::string() : std::string("must be redis://HOST:PORT");
        });
    app.add_option("--identity-url", o.PublicIdentityUrl,
                   "http://HOST:PORT/ that clients reach the sign-in provider at (default: its own address)");
    app.add_option("--backend-url", o.PublicBackendUrl,
                   "http://HOST:PORT/ that clients reach the backend at (default: its own address)");
    app.add_option("--relay-address", o.RelayAddress,
                   "HOST:PORT that clients reach this relay at (default: --host and its port)");
    app.add_option("--relay-id", o.RelayId, "this relay's name in the directory (default: its address)");
    app.add_option("--store-connections", o.StoreConnections, "PostgreSQL connections at most")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--http-threads", o.HttpThreads, "handler threads of each HTTP service")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--http-queue", o.HttpQueue, "requests that may wait for a handler thread (then 503)")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--http-head-timeout", o.HttpHeadTimeout,
                   "seconds from a request's first byte to the end of its head (then closed)")
        ->check(CLI::Range(0.05, 600.0))
        ->capture_default_str();
    app.add_option("--http-idle-timeout", o.HttpIdleTimeout,
                   "seconds a keep-alive connection may stay idle between requests")
        ->check(CLI::Range(0.05, 3600.0))
        ->capture_default_str();
    app.add_option("--http-min-body-rate", o.HttpMinBodyRate,
                   "bytes a second a request body must come at least (then closed)")
        ->check(CLI::Range(1.0, 1e9))
        ->capture_default_str();
    app.add_option("--http-max-connections-per-address", o.HttpMaxConnectionsPerAddress,
                   "open HTTP connections from one address at most, per service (0: no cap; behind a "
                   "load balancer every connection comes from its address)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    // Only collected as text here. ParseAddressList splits and checks it after parsing, so a bad
    // entry is reported by the code further down and not by the parser.
    app.add_option("--trusted-proxies", trustedProxies,
                   "comma-separated addresses of the load balancers in front of the HTTP services: only "
                   "for a connection from one of them is the client the last X-Forwarded-For address, "
                   "for sign-in throttling and the log (empty: every client is its socket's address)");
    app.add_option("--http-max-connections", o.HttpMaxConnections,
                   "open HTTP connections at most, per service")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    // The upper bound 16 << 20 is 16,777,216 bytes. HttpSettings gives the replay submission route
    // a limit of its own, which this flag does not change.
    app.add_option("--max-request-bytes", o.MaxRequestBytes, "largest HTTP request body")
        ->check(CLI::Range(256, 16 << 20))
        ->capture_default_str();
    app.add_option("--backend-rate", o.BackendRate, "backend calls a second per player (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--backend-burst", o.BackendBurst, "backend calls a player may make at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_flag("--quiet", o.Quiet, "log failures only");

    // Both bounds are written as 64-bit numbers because Range needs them to have one type, and the
    // product is then computed in 64 bits as well: 400 * 24 * 3600 is 34,560,000 seconds.
    app.add_option("--access-token-ttl", o.Identity.AccessTokenTtl, "seconds a sign-in access token lives")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{400} * 24 * 3600))
        ->capture_default_str();
    // IsMember limits the text to these three words, which is why the conversion at the end can
    // treat whatever is neither minimum nor moderate as interactive.
    app.add_option("--password-hash-cost", hashCost,
                   "Argon2id cost: interactive, moderate, or minimum (tests only)")
        ->check(CLI::IsMember({"interactive", "moderate", "minimum"}))
        ->capture_default_str();
    // Slots multiply memory: by the 64 MiB of the help text, 8 slots can take 512 MiB at once.
    // Sign-ins beyond the slots fall under --hash-queue and --hash-wait.
    app.add_option("--hash-slots", o.Identity.HashSlots,
                   "password hashes at once (each takes 64 MiB at the shipped cost; 0: one per core)")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    app.add_option("--hash-queue", o.Identity.HashQueue,
                   "sign-ins that may wait for a hashing slot; beyond it they are answered 503")
        ->check(CLI::Range(0, 100000))
        ->capture_default_str();
    app.add_option("--hash-wait", o.Identity.HashWaitSeconds,
                   "seconds a sign-in may wait for a hashing slot before it is answered 503")
        ->check(CLI::Range(0.0, 600.0))
        ->capture_default_str();
    // Counts failures for one account from one address; the next flag counts failures from one
    // address over all names. Guessing one password against many accounts shows up only in the
    // second count.
    app.add_option(
           "--login-free-failures", o.Identity.FreeFailures,
           "wrong passwords in a row from one address before its logins of that account are slowed down")
        ->check(CLI::Range(1, 100))
        ->capture_default_str();
    app.add_option("--login-address-free-failures", o.Identity.AddressFreeFailures,
                   "failed logins from one address, for any names, before all its logins are slowed down")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--login-max-delay", o.Identity.MaxFailureDelay,
                   "longest wait in seconds after repeated wrong passwords")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();

    app.add_option("--title-id", o.Backend.TitleId, "the game's title id that logins must name")
        ->capture_default_str();
    app.add_option("--app-id", o.Backend.ApplicationId,
                   "the realtime application id that token requests must name")
        ->capture_default_str();
    app.add_option("--cloud-id", o.Backend.CloudId, "the fixed identifier in the cloud functions' parameters")
        ->capture_default_str();
    app.add_option("--session-ttl", o.Backend.SessionTtl, "seconds a backend session ticket lives")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{30} * 24 * 3600))
        ->capture_default_str();
    app.add_option("--realtime-token-ttl", o.Backend.RealtimeTokenTtl, "seconds a realtime token lives")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{24} * 3600))
        ->capture_default_str();

    app.add_option("--goals-leaderboard", o.Backend.Boards.GoalsDifference,
                   "the leaderboard of the goals difference, written from recorded matches")
        ->capture_default_str();
    app.add_option("--wins-leaderboard", o.Backend.Boards.WinsDifference,
                   "the leaderboard of the wins difference, written from recorded matches")
        ->capture_default_str();

    // An alias and not a copy: the options below write through it into o.Relay, and so does the
    // correction of RateBurst at the end.
    auto& r = o.Relay;
    // 4,095 is the most peers one ENet host can have. Refusing a client politely takes a peer as
    // well, hence the 4,079 of the help text: 4,079 + 16 = 4,095. A higher setting leaves fewer
    // than 16 for that answer.
    app.add_option("--max-clients", r.MaxClients,
                   "relay connections at most (ENet serves 4,095 peers; up to 4,079 leaves 16 to say "
                   "\"full\" at once)")
        ->check(CLI::Range(1, 4095))
        ->capture_default_str();
    app.add_option("--relay-max-peers-per-address", r.MaxPeersPerAddress,
                   "relay peers from one IP address at most, handshakes included (0: no cap)")
        ->check(CLI::Range(0, 4095))
        ->capture_default_str();
    app.add_option("--relay-max-handshakes-per-address", r.MaxHandshakesPerAddress,
                   "relay clients from one IP address that have not authenticated yet, at most (0: no cap)")
        ->check(CLI::Range(0, 4095))
        ->capture_default_str();
    app.add_option("--max-rooms", r.MaxRooms, "relay rooms at most")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-players-per-room", r.MaxPlayersPerRoom, "players in one room at most")
        ->check(CLI::Range(1, 255))
        ->capture_default_str();
    app.add_option("--max-message-bytes", r.MaxMessageBytes, "largest relay control message")
        ->check(CLI::Range(256, 1 << 20))
        ->capture_default_str();
    app.add_option("--max-properties-bytes", r.MaxPropertiesBytes,
                   "largest custom properties of one room (encoded)")
        ->check(CLI::Range(256, 16 << 20))
        ->capture_default_str();
    app.add_option("--max-cache-bytes", r.MaxCacheBytes, "largest event cache of one room (encoded)")
        ->check(CLI::Range(256, 64 << 20))
        ->capture_default_str();
    app.add_option("--max-cached-events", r.MaxCachedEvents, "events in one room's cache at most")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--relay-rate", r.RateMessages, "relay messages a second per client (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--relay-burst", r.RateBurst, "relay messages a client may send at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--auth-timeout", r.AuthTimeoutSeconds, "seconds a new relay client has to authenticate")
        ->check(CLI::Range(0.05, 600.0))
        ->capture_default_str();
    app.add_option("--peer-timeout-ms", r.PeerTimeoutMs,
                   "milliseconds of silence after which a relay client counts as dropped")
        ->check(CLI::Range(200, 600000))
        ->capture_default_str();
    // Each of these two durations is checked against its own range and not against the other, so
    // whoever sets them must keep --seat-ttl-ms at least as large as this one.
    app.add_option("--absence-tolerance-ms", r.AbsenceToleranceMs,
                   "milliseconds the game lets a player be away from a match before the other is given it "
                   "(seats should live at least this long)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{3600000}))
        ->capture_default_str();
    app.add_option("--seat-ttl-ms", r.SeatTtlMs,
                   "milliseconds a dropped relay player's seat is kept for its return (0: given up at once)")
        ->check(CLI::Range(0, 3600000))
        ->capture_default_str();
    app.add_option("--code-tries-per-player", r.CodeTries.PerPlayer,
                   "wrong private-room codes one player may try in a window before its codes are refused")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--code-tries-per-address", r.CodeTries.PerAddress,
                   "wrong private-room codes one address may try in a window (all its players together)")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--stats-interval", r.StatsIntervalSeconds,
                   "seconds between counter lines in the log (0: none)")
        ->check(CLI::Range(0, 86400))
        ->capture_default_str();

    // The parser delivers this text by throwing CallForVersion, whose what() is the line to print.
    app.set_version_flag("--version",
                         std::string("zolt-server ") + Zolt::Version::Number + " (commit " +
                             Zolt::Version::Commit + ")",
                         "Print the version and the commit this program was built from");

    // Help and version requests arrive as exceptions that also derive from ParseError. Their
    // handlers must stay above the general one, or --help would be reported as an error with exit
    // code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "zolt-server: " << e.what() << "\n";
        return 2;
    }
    // The fields start as true in ServerOptions, so they are cleared before the list is read;
    // otherwise a role could not be switched off by leaving it out.
    o.RunIdentity = o.RunBackend = o.RunRelay = o.RunVerifier = false;
    std::stringstream list(roles);
    // Names must match exactly and spaces are not trimmed: "identity, backend" fails on "
    // backend". A doubled comma gives an empty name and is refused, a comma at the very end gives
    // none, and a name listed twice changes nothing.
    for (std::string role; std::getline(list, role, ',');) {
        if (role == "identity")
            o.RunIdentity = true;
        else if (role == "backend")
            o.RunBackend = true;
        else if (role == "relay")
            o.RunRelay = true;
        else if (role == "verifier")
            o.RunVerifier = true;
        else {
            std::cerr << "zolt-server: --role: \"" << role
                      << "\" is none of identity, backend, relay, verifier\n";
            return 2;
        }
    }
    // Reached when the list holds no name at all, as with an empty --role, because the loop above
    // then never runs.
    if (!o.RunIdentity && !o.RunBackend && !o.RunRelay && !o.RunVerifier) {
        std::cerr << "zolt-server: --role names no service\n";
        return 2;
    }
    // The backend hands clients the address of the sign-in provider. Without that role here no
    // port is opened for it, so main could not build a usable URL by itself.
    if (o.RunBackend && !o.RunIdentity && o.PublicIdentityUrl.empty()) {
        std::cerr << "zolt-server: a backend without the identity role needs --identity-url\n";
        return 2;
    }
    std::string badProxy;
    // badProxy is the second result: it stays empty when the whole list was understood and
    // otherwise holds the text to print.
    o.TrustedProxies = Http::ParseAddressList(trustedProxies, badProxy);
    if (!badProxy.empty()) {
        std::cerr << "zolt-server: --trusted-proxies: " << badProxy << "\n";
        return 2;
    }
    // The default is worked out only now, so a folder named by flag or settings file wins and the
    // environment is not even read.
    o.DataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    o.Identity.PasswordCost = hashCost == "minimum"    ? Crypto::HashCost::Minimum
                              : hashCost == "moderate" ? Crypto::HashCost::Moderate
                                                       : Crypto::HashCost::Interactive;
    // The check on --relay-burst asks only for more than 0. A value below one, such as 0.5, is
    // lifted here to one whole message.
    if (r.RateBurst < 1) r.RateBurst = 1;
    return -1;
}

} // namespace Zolt::Server
