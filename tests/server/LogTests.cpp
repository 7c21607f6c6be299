#include "server/common/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Zolt::Server::Log;

/// What one Log made now writes for an information and a failure line, with JOURNAL_STREAM naming
/// stderr (as systemd does for a service) or not.
std::string Written(bool journal) {
    testing::internal::CaptureStderr();
    struct stat info {};
    EXPECT_EQ(::fstat(STDERR_FILENO, &info), 0);
    const std::string stream =
        std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino + (journal ? 0 : 1));
    ::setenv("JOURNAL_STREAM", stream.c_str(), 1);
    {
        Log log;
        log.Info("relay", "room 7 opened");
        log.Failure("backend", "the store is full");
    }
    ::unsetenv("JOURNAL_STREAM");
    return testing::internal::GetCapturedStderr();
}

TEST(LogTest, UnderTheJournalEachLineCarriesItsLevelAndNoStampOfItsOwn) {
    EXPECT_EQ(Written(true), "<6>relay: room 7 opened\n<3>backend: the store is full\n");
}

TEST(LogTest, ElsewhereEachLineIsStampedAndNamesItsLevel) {
    const std::string text = Written(false);
    EXPECT_NE(text.find("Z info relay: room 7 opened\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z fail backend: the store is full\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
}

} // namespace
