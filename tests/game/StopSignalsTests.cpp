#include "game/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(StopSignals, AQuitSignalIsNotedForTheMainLoop) {
    Zolt::StopSignals::Install();
    EXPECT_FALSE(Zolt::StopSignals::Requested());
    EXPECT_EXIT(
        {
            std::raise(SIGINT);
            std::exit(Zolt::StopSignals::Requested() ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
}

TEST(StopSignals, AFrameThatNeverEndsCannotHoldOffAQuitSignal) {
    // The main loop never looks at the request again here: the process must end by itself.
    EXPECT_EXIT(
        {
            Zolt::StopSignals::Install();
            std::raise(SIGTERM);
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        },
        testing::ExitedWithCode(128 + SIGTERM), "");
}

} // namespace
