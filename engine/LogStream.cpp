/*
 * Sends each log line to stderr, if the settings allow it, and then to every registered listener.
 * One mutex guards the settings and the listener list, but it is held only while they are read or
 * changed, not during output.
 */
#include "engine/LogStream.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogStream::Listener>> listeners;
    int nextId = 1;
    bool stderrEnabled = true;
    bool verbose = false; // the product's <NAME>_VERBOSE=1, read by Application::SetProductName
};
// Built on first use, and C++ makes that initialisation thread-safe.
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

void LogStream::Write(LogType type, const std::string& line) {
    // Listeners are copied under the lock and called after it is released. The mutex is not
    // recursive, so a listener that logs or removes itself would otherwise deadlock. A listener
    // removed meanwhile can still receive this one line.
    std::vector<Listener> listeners;
    bool toStderr;
    {
        std::lock_guard lock(State().mutex);
        toStderr = State().stderrEnabled && (type != LogType::Info || State().verbose);
        for (auto& [id, l] : State().listeners)
            listeners.push_back(l);
    }
    if (toStderr) {
        const char* prefix =
            type == LogType::Warning ? "warning: " : (type == LogType::Info ? "" : "error: ");
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    for (auto& l : listeners)
        l(type, line);
}

int LogStream::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused after a removal.
    int id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void LogStream::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& ls = State().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, so the loop must end here. An unknown id falls
            // through and changes nothing.
            ls.erase(it);
            return;
        }
}

void LogStream::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

bool LogStream::IsVerbose() {
    std::lock_guard lock(State().mutex);
    return State().verbose;
}

void LogStream::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

} // namespace Engine
