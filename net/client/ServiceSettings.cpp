/*
 * Builds the settings from a JSON object by starting with the defaults declared in the struct and
 * overwriting a field just when its lookup yields a value.
 */
#include "net/client/ServiceSettings.h"

#include "net/wire/Fields.h"

namespace Zolt::Online {

ServiceSettings ServiceSettings::FromJson(const nlohmann::json& values) {
    ServiceSettings s;
    if (auto v = Wire::StringField(values, "ServiceHost")) s.Host = *v;
    // The bounds passed are what a 16-bit port can hold, leaving out 0, so the cast has nothing to
    // cut off.
    if (auto v = Wire::IntField(values, "IdentityPort", 1, 65535))
        s.IdentityPort = static_cast<std::uint16_t>(*v);
    if (auto v = Wire::IntField(values, "BackendPort", 1, 65535))
        s.BackendPort = static_cast<std::uint16_t>(*v);
    if (auto v = Wire::IntField(values, "RelayPort", 1, 65535)) s.RelayPort = static_cast<std::uint16_t>(*v);
    if (auto v = Wire::StringField(values, "TitleId")) s.TitleId = *v;
    if (auto v = Wire::StringField(values, "RealtimeAppId")) s.RealtimeAppId = *v;
    if (auto v = Wire::StringField(values, "CloudId")) s.CloudId = *v;
    // Zero, negative and NaN values all fail `> 0`, leaving the 10 second default.
    if (auto v = Wire::NumberField(values, "RequestTimeoutSeconds"); v && *v > 0)
        s.RequestTimeoutSeconds = *v;
    return s;
}

} // namespace Zolt::Online
