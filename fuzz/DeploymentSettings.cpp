// The deployment settings file: refused only with DataException; what is accepted is a JSON
// object whose settings read back the same after writing it out again.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using Quarnix::Data::DeploymentSettings;
    nlohmann::json values;
    try {
        values = DeploymentSettings::Parse(ZoltFuzz::Text(data, size), "settings.json");
    } catch (const Quarnix::Data::DataException&) {
        return 0;
    }
    if (!values.is_object()) ZoltFuzz::Finding("accepted settings that are no object", values.dump(), "");
    std::string written = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    nlohmann::json again;
    try {
        again = DeploymentSettings::Parse(written, "settings.json");
    } catch (const Quarnix::Data::DataException& e) {
        ZoltFuzz::Finding(e.what(), written, "");
    }
    std::string rewritten = again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (rewritten != written) ZoltFuzz::Finding("the settings read back differ", written, rewritten);
    return 0;
}
