/*
 * Sets up and clears the process-wide log state around a test, so that lines and channels from one
 * test do not reach the next. The listener added in SetUp fills _log, which the line queries
 * search.
 */
#include "support/TestWorld.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

namespace ZoltTest {

void TestWorld::SetUp() {
    Engine::LogStream::SetStderrEnabled(false);
    // The listener captures this, so TearDown has to remove it before the fixture goes.
    _listener = Engine::LogStream::AddListener(
        [this](Engine::LogType t, const std::string& l) { _log.emplace_back(t, l); });
    Quarnix::Core::MonoLog::Header.clear();
    Quarnix::Core::MonoLog::IsUseTimeFormat = false;
    Quarnix::Core::MonoLog::Channels.clear();
    // The channel-name cache is rebuilt only when the list's length changes: an empty list
    // against the previous test's cache rebuilds it now.
    (void)Quarnix::Core::MonoLog::IsChannelContains({});
    world = std::make_unique<Engine::World>();
}

void TestWorld::TearDown() {
    // The world goes while the listener is still attached, so lines logged during its destruction
    // are captured, not printed.
    world.reset();
    Engine::LogStream::RemoveListener(_listener);
    Engine::LogStream::SetStderrEnabled(true);
    Quarnix::Core::MonoLog::Channels.clear();
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        world->Step(dt);
}

std::vector<std::string> TestWorld::Lines(Engine::LogType type) const {
    std::vector<std::string> out;
    for (auto& [t, l] : _log)
        if (t == type) out.push_back(l);
    return out;
}

std::vector<std::string> TestWorld::AllLines() const {
    std::vector<std::string> out;
    for (auto& [t, l] : _log)
        out.push_back(l);
    return out;
}

bool TestWorld::Logged(const std::string& fragment) const {
    return CountLogged(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice counts once.
size_t TestWorld::CountLogged(const std::string& fragment) const {
    size_t n = 0;
    for (auto& [t, l] : _log)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void EnableAllLogChannels() {
    // Starting from an empty list keeps a repeated call from adding to earlier entries.
    Quarnix::Core::MonoLog::Channels.clear();
    Quarnix::Core::MonoLog::RegisterLogChannels<Quarnix::Core::MonoLogChannel>();
}

} // namespace ZoltTest
