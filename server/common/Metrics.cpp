/*
 * Builds a metrics page in the Prometheus text format: the registry runs its stored writers in the
 * order added, and each puts samples into one MetricsText that joins them by name.
 */
#include "server/common/Metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zolt::Server {

void MetricsText::Counter(const std::string& name, const std::string& help, double value,
                          const std::string& labels) {
    Sample(name, "counter", help, value, labels);
}

void MetricsText::Gauge(const std::string& name, const std::string& help, double value,
                        const std::string& labels) {
    Sample(name, "gauge", help, value, labels);
}

void MetricsText::Sample(const std::string& name, const char* type, const std::string& help, double value,
                         const std::string& labels) {
    // A family's samples must stand together below one HELP and TYPE header, even when different
    // writers add them. The first call for a name fixes its help and type.
    auto family =
        std::find_if(_families.begin(), _families.end(), [&](const Family& f) { return f.Name == name; });
    if (family == _families.end()) {
        _families.push_back({name, "# HELP " + name + " " + help + "\n# TYPE " + name + " " + type + "\n"});
        family = _families.end() - 1;
    }
    char number[64];
    // Whole numbers below 1e15 print in full, 1234567 as "1234567"; others get six significant
    // digits, 1234.5678 as "1234.57".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(number, sizeof number, "%.0f", value);
    else
        std::snprintf(number, sizeof number, "%.6g", value);
    family->Lines += name + (labels.empty() ? std::string() : "{" + labels + "}") + " " + number + "\n";
}

std::string MetricsText::Text() const {
    std::string text;
    for (const Family& f : _families)
        text += f.Lines;
    return text;
}

void MetricsRegistry::Add(Writer writer) {
    std::lock_guard lock(_mutex);
    _writers.push_back(std::move(writer));
}

std::string MetricsRegistry::Render() {
    // Held while all writers run, so an Add from another thread waits for the page to end.
    std::lock_guard lock(_mutex);
    MetricsText text;
    for (const Writer& w : _writers)
        w(text);
    return text.Text();
}

} // namespace Zolt::Server
