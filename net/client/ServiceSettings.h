#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Zolt::Online {

/// Where the online services are and which ids the game names to them. Read from the game's
/// deployment settings ("ServiceHost", "IdentityPort", "BackendPort", "RelayPort", "TitleId",
/// "RealtimeAppId", "CloudId"); every missing key keeps its default.
struct ServiceSettings {
    std::string Host = "127.0.0.1";
    std::uint16_t IdentityPort = 7350;
    std::uint16_t BackendPort = 7351;
    std::uint16_t RelayPort = 7352;
    std::string TitleId = "ZOLT";
    std::string RealtimeAppId = "zolt-relay";
    std::string CloudId = "5A4F4C5400000001";
    double RequestTimeoutSeconds = 10;

    static ServiceSettings FromJson(const nlohmann::json& values);
    /// "http://host:port/" of the sign-in provider and of the backend.
    std::string IdentityUrl() const { return "http://" + Host + ":" + std::to_string(IdentityPort) + "/"; }
    std::string BackendUrl() const { return "http://" + Host + ":" + std::to_string(BackendPort) + "/"; }
};

} // namespace Zolt::Online
