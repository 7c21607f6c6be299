/*
 * Feeds argument lists to the game's command line parser and checks what it makes of them. The
 * helper Parse builds an argv, runs CommandLine::Parse with both output streams captured, and
 * returns the exit code and the text as an Outcome. One parameterised test runs over a table of
 * refused inputs, and plain tests cover accepted flags, repeated switches and help. The table
 * looks for exact words in the messages, so a change of wording in the parser has to be matched
 * here.
 */
#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// No exit code means the arguments were accepted and the program goes on; a value means it should
// stop with that code.
struct Outcome {
    std::optional<int> exitCode;
    // Standard error followed by standard output, so a test sees a message whichever stream it
    // went to.
    std::string err;
};

Outcome Parse(std::vector<std::string> args, Zolt::CommandLine& cli) {
    // The program name takes the place of argv[0]. It goes in before the pointers are taken,
    // because an insertion afterwards could move the strings and leave argv dangling.
    args.insert(args.begin(), "zolt");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // Both captures run until the matching GetCaptured calls, which also end them. A return in
    // between would leave one running, and GoogleTest aborts when the same stream is captured a
    // second time.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Outcome o;
    o.exitCode = cli.Parse(static_cast<int>(argv.size()), argv.data());
    o.err = testing::internal::GetCapturedStderr();
    o.err += testing::internal::GetCapturedStdout();
    return o;
}

struct BadFlag {
    // Becomes part of the test's name, so it must be unique in the table and free of spaces and
    // punctuation.
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> mentions; // the flag, the value and what is allowed
};

class BadFlags : public testing::TestWithParam<BadFlag> {};

TEST_P(BadFlags, GiveOneReadableLineAndExitCodeTwo) {
    const BadFlag& c = GetParam();
    Zolt::CommandLine cli;
    Outcome o = Parse(c.args, cli);
    // Ends the test if the flags were accepted, since the next line reads the optional.
    ASSERT_TRUE(o.exitCode.has_value()) << "accepted: " << c.name;
    EXPECT_EQ(*o.exitCode, 2);
    // The newline is counted over both streams, so a usage text printed after the message would
    // fail here.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_LT(o.err.size(), 600u) << o.err;
    for (const auto& m : c.mentions)
        EXPECT_NE(o.err.find(m), std::string::npos) << "'" << m << "' missing from: " << o.err;
    EXPECT_EQ(o.err.find("required but received"), std::string::npos) << "the parser's own words: " << o.err;
    // The game's own names of pictures are no names for people.
    EXPECT_EQ(o.err.find("tovo_"), std::string::npos) << o.err;
}

const std::vector<std::string> match = {"--match", "single"};
// Puts a valid --match single in front, so that the flag under test is the only thing to object
// to. Flags such as --minutes are refused without a match.
std::vector<std::string> InMatch(std::vector<std::string> more) {
    std::vector<std::string> args = match;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Several values sit just past a limit: 4294967296 is one more than the largest 32-bit unsigned
// number, and 1e309 is beyond the range of a double. nan compares false with any bound, so a check
// written as value <= 0 would let it through. 0.02s begins with a valid number, which a reader
// that stops at the first bad character would accept. Where an input has two faults, the expected
// words settle which one is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFlags,
    testing::Values(
        BadFlag{"MinutesZero", InMatch({"--minutes", "0"}), {"--minutes", "0", "1 to 90"}},
        BadFlag{"MinutesNotANumber", InMatch({"--minutes", "three"}), {"--minutes", "three", "1 to 90"}},
        BadFlag{"MinutesFraction", InMatch({"--minutes", "2.5"}), {"--minutes", "2.5", "1 to 90"}},
        BadFlag{"FramesZero", {"--frames", "0"}, {"--frames", "0", "at least 1"}},
        BadFlag{"FramesNegative", {"--frames", "-5"}, {"--frames", "-5", "at least 1"}},
        BadFlag{"FixedDtZero", {"--fixed-dt", "0"}, {"--fixed-dt", "0", "more than 0", "at most 1"}},
        BadFlag{"FixedDtNan", {"--fixed-dt", "nan"}, {"--fixed-dt", "nan", "more than 0"}},
        BadFlag{"FixedDtInfinity", {"--fixed-dt", "inf"}, {"--fixed-dt", "inf"}},
        BadFlag{"FixedDtMinusInfinity", {"--fixed-dt", "-inf"}, {"--fixed-dt", "-inf"}},
        BadFlag{"FixedDtHuge", {"--fixed-dt", "1e309"}, {"--fixed-dt", "1e309"}},
        BadFlag{"FixedDtTrailingText", {"--fixed-dt", "0.02s"}, {"--fixed-dt", "0.02s"}},
        BadFlag{"SeedNan", {"--seed", "nan"}, {"--seed", "nan", "0 to 4294967295"}},
        BadFlag{"SeedNegative", {"--seed", "-1"}, {"--seed", "-1", "0 to 4294967295"}},
        BadFlag{"SeedTooLarge", {"--seed", "4294967296"}, {"--seed", "4294967296"}},
        BadFlag{"UnknownHomeTeam",
                InMatch({"--home", "Nonexistent"}),
                {"--home", "Nonexistent", "Brazil", "Barcelona", "ManchesterCity", "GoldenBall", "IronFist"}},
        BadFlag{"UnknownAwayTeam", InMatch({"--away", "Atlantis"}), {"--away", "Atlantis", "Spain"}},
        BadFlag{"BadHomeFormation",
                InMatch({"--home-formation", "9-9-9"}),
                {"--home-formation", "9-9-9", "1-2-2", "1-4-0"}},
        BadFlag{"EmptyAwayFormation", InMatch({"--away-formation", ""}), {"--away-formation", "1-3-1"}},
        BadFlag{"UnknownPitch", InMatch({"--pitch", "Lava"}), {"--pitch", "Lava", "Regular", "Neon"}},
        BadFlag{"UnknownMatch", {"--match", "football"}, {"--match", "football", "single", "penalty"}},
        BadFlag{"MinutesWithoutMatch", {"--minutes", "4"}, {"--minutes", "--match"}},
        BadFlag{"PitchWithoutMatch", {"--pitch", "Mud"}, {"--pitch", "--match"}},
        BadFlag{"HomeWithoutMatch", {"--home", "Brazil"}, {"--home", "--match"}},
        BadFlag{"AutoplayWithoutMatch", {"--autoplay"}, {"--autoplay", "--match"}},
        // A bad value is named before the missing --match.
        BadFlag{"MinutesNotANumberWithoutMatch", {"--minutes", "abc"}, {"--minutes", "abc", "1 to 90"}},
        BadFlag{"UnknownPitchWithoutMatch", {"--pitch", "Lava"}, {"--pitch", "Lava", "Regular"}},
        BadFlag{"BadFormationWithoutMatch",
                {"--away-formation", "9-9-9"},
                {"--away-formation", "9-9-9", "1-2-2"}},
        // A value given twice: which one was meant cannot be told.
        BadFlag{"MinutesTwice", InMatch({"--minutes", "3", "--minutes", "5"}), {"--minutes", "3, 5", "once"}},
        BadFlag{"MatchTwice", {"--match", "single", "--match=two"}, {"--match", "single, two", "once"}},
        BadFlag{"SeedThreeTimes",
                {"--seed", "1", "--seed", "2", "--seed", "3"},
                {"--seed", "3 times", "1, 2, 3", "once"}},
        BadFlag{"EmptyDataDir", {"--data-dir", ""}, {"--data-dir", "empty"}},
        BadFlag{"EmptyScreenshot", {"--screenshot", ""}, {"--screenshot", "empty"}},
        BadFlag{"ScreenshotInAMissingFolder",
                {"--screenshot", "/nonexistent-folder/x.png"},
                {"--screenshot", "/nonexistent-folder/x.png"}},
        BadFlag{"CutOutsideAnOnlineMatch",
                InMatch({"--cut-at", "5", "--cut-for", "5"}),
                {"--cut-at", "--match remote"}},
        BadFlag{"CutAtAlone", {"--match", "remote", "--cut-at", "5"}, {"--cut-at", "--cut-for", "together"}},
        BadFlag{"CutForZero",
                {"--match", "remote", "--cut-at", "5", "--cut-for", "0"},
                {"--cut-for", "0", "more than 0"}},
        BadFlag{"CutAtNegative",
                {"--match", "remote", "--cut-at", "-1", "--cut-for", "5"},
                {"--cut-at", "-1", "0 or more"}},
        BadFlag{"UnknownFlag", {"--colour", "red"}, {"--colour"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CommandLine, GoodFlagsAreTaken) {
    Zolt::CommandLine cli;
    // 4294967295 is the top of the seed's range, one below the value the table refuses. The away
    // team is given with the tovo_ prefix, which is accepted as input although error messages must
    // not show it.
    Outcome o = Parse({"--headless",
                       "--frames",
                       "10",
                       "--fixed-dt",
                       "0.02",
                       "--seed",
                       "4294967295",
                       "--match",
                       "penalty",
                       "--home",
                       "Brazil",
                       "--away",
                       "tovo_club_Barcelona",
                       "--home-formation",
                       "1-3-1",
                       "--away-formation",
                       "1-1-1-1-1",
                       "--minutes",
                       "5",
                       "--pitch",
                       "Neon",
                       "--autoplay",
                       "--exit-at-end"},
                      cli);
    EXPECT_FALSE(o.exitCode.has_value()) << o.err;
    // Accepted flags print nothing on either stream.
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(cli.Frames, 10);
    EXPECT_DOUBLE_EQ(*cli.FixedDt, 0.02);
    EXPECT_EQ(cli.Seed, 4294967295u);
    EXPECT_EQ(cli.Minutes, 5);
    EXPECT_EQ(cli.Home, "Brazil");
    EXPECT_EQ(cli.Pitch, "Neon");
    EXPECT_TRUE(cli.Autoplay);
}

TEST(CommandLine, ARepeatedSwitchMeansTheSameAsOne) {
    Zolt::CommandLine cli;
    // A switch carries no value, so giving it twice leaves no doubt about what was meant, unlike
    // --minutes 3 --minutes 5, which is refused.
    Outcome o = Parse({"--headless", "--headless", "--match", "single", "--autoplay", "--autoplay"}, cli);
    EXPECT_FALSE(o.exitCode.has_value()) << o.err;
    EXPECT_TRUE(cli.Headless);
    EXPECT_TRUE(cli.Autoplay);
}

TEST(CommandLine, HelpIsNoError) {
    Zolt::CommandLine cli;
    Outcome o = Parse({"--help"}, cli);
    ASSERT_TRUE(o.exitCode.has_value());
    // Help also ends the program, so there is an exit code, but it is 0 where a refused flag gives
    // 2.
    EXPECT_EQ(*o.exitCode, 0);
    EXPECT_NE(o.err.find("--match"), std::string::npos);
}

} // namespace
