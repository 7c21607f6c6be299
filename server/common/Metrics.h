#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zolt::Server {

/// Prometheus' text exposition format, written by hand: each family once with its help and type
/// lines, then its samples.
class MetricsText {
public:
    void Counter(const std::string& name, const std::string& help, double value,
                 const std::string& labels = {});
    void Gauge(const std::string& name, const std::string& help, double value,
               const std::string& labels = {});
    /// Every family in the order it was first named, its samples together.
    std::string Text() const;

private:
    void Sample(const std::string& name, const char* type, const std::string& help, double value,
                const std::string& labels);
    struct Family {
        std::string Name;
        std::string Lines;
    };
    std::vector<Family> _families;
};

/// What one process reports on /metrics: each service adds a writer that reads its own numbers
/// (safely from any thread).
class MetricsRegistry {
public:
    using Writer = std::function<void(MetricsText&)>;
    void Add(Writer writer);
    std::string Render();

private:
    std::mutex _mutex;
    std::vector<Writer> _writers;
};

} // namespace Zolt::Server
