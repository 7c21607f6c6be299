#pragma once

#include "engine/LogStream.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZoltTest {

/// A fresh engine world per test, its log captured instead of printed, and frames stepped
/// with a fixed duration.
class TestWorld : public ::testing::Test {
protected:
    static constexpr float FrameDt = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1, float dt = FrameDt);
    /// Every captured line of that type, in order.
    std::vector<std::string> Lines(Engine::LogType type) const;
    std::vector<std::string> AllLines() const;
    bool Logged(const std::string& fragment) const;
    size_t CountLogged(const std::string& fragment) const;
    void ClearLog() { _log.clear(); }

    std::unique_ptr<Engine::World> world;

private:
    std::vector<std::pair<Engine::LogType, std::string>> _log;
    int _listener = 0;
};

/// Enables every channel name in the log for the duration of a test.
void EnableAllLogChannels();

} // namespace ZoltTest
