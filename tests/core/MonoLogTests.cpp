/*
 * Checks which log calls produce a line, at which log type and in what form, depending on the
 * channels that are enabled. A test pushes channels onto the static list MonoLog::Channels, logs,
 * and compares the lines that TestWorld captured. The tests count on that list being empty when
 * they start. Two enumerations with the same name take part, the framework's and the game's, and
 * their members are mixed in one list.
 */
#include "support/TestWorld.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include <regex>

using Engine::LogType;
using Quarnix::Core::Args;
using Quarnix::Core::MonoLog;
namespace Fw = Quarnix::Core;

namespace {

class MonoLogTest : public ZoltTest::TestWorld {};

// With no channel enabled, messages, errors and exceptions are dropped, while a warning is written
// regardless of the list.
TEST_F(MonoLogTest, EmptyChannelsWriteOnlyWarnings) {
    MonoLog::Log(Fw::MonoLogChannel::Core, "info");
    MonoLog::LogError("error");
    MonoLog::LogException(std::runtime_error("boom"));
    MonoLog::LogException(Fw::MonoLogChannel::Core, std::runtime_error("boom"), "fmt");
    EXPECT_TRUE(AllLines().empty());
    MonoLog::LogWarning(Fw::MonoLogChannel::Core, "careful");
    EXPECT_EQ(Lines(LogType::Warning), (std::vector<std::string>{"[Core]: careful"}));
    EXPECT_EQ(MonoLog::All(), std::nullopt);
}

// The Exceptions channel lets a Core message through only when an exception comes with it. That
// call gives two lines: the text as an error under its own channel, and the exception itself. An
// error logged without a channel is labelled Exceptions.
TEST_F(MonoLogTest, OnlyExceptionsEnabled) {
    MonoLog::Channels.push_back(Zolt::MonoLogChannel::Exceptions);
    MonoLog::Log(Fw::MonoLogChannel::Core, "x");
    EXPECT_TRUE(AllLines().empty());
    MonoLog::Log(Fw::MonoLogChannel::Core, "x", std::runtime_error("bad"));
    ASSERT_EQ(AllLines().size(), 2u);
    EXPECT_NE(Lines(LogType::Exception).at(0).find("bad"), std::string::npos);
    EXPECT_EQ(Lines(LogType::Error).at(0), "[Core]: x");
    MonoLog::LogError("oops");
    EXPECT_EQ(Lines(LogType::Error).at(1), "[Exceptions]: oops");
}

// Comparing numbers would miss Scene here, as 7 is not 10; the names are what is compared.
TEST_F(MonoLogTest, ChannelsMatchByNameAcrossEnumerations) {
    // Scene is 7 in the framework's enumeration and 10 in the game's.
    MonoLog::Channels.push_back(Zolt::MonoLogChannel::Scene);
    MonoLog::Log(Fw::MonoLogChannel::Scene, "loaded");
    MonoLog::Log(Fw::MonoLogChannel::Plugins, "same number as the game's Error, other name");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"[Scene]: loaded"}));
    EXPECT_TRUE(MonoLog::IsChannelContains({Fw::MonoLogChannel::Scene}));
    EXPECT_FALSE(MonoLog::IsChannelContains({Fw::MonoLogChannel::Test}));
}

// All from the framework's enumeration also enables channels of the game's, such as Sound.
TEST_F(MonoLogTest, AllEnablesEveryChannel) {
    MonoLog::Channels.push_back(Fw::MonoLogChannel::All);
    MonoLog::Log(Zolt::MonoLogChannel::Sound, "music");
    MonoLog::LogFormat(Fw::MonoLogChannel::UI, "Open {0} at {1}", {std::string("Menu"), 3});
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"[Sound]: music", "[UI]: Open Menu at 3"}));
}

TEST_F(MonoLogTest, CountOnlyCacheKeepsOldNamesUntilTheLengthChanges) {
    MonoLog::Channels.push_back(Fw::MonoLogChannel::Core);
    // This call fills the name cache with Core; without it the replacement below would be seen at
    // once and the test would show nothing.
    EXPECT_TRUE(MonoLog::IsChannelContains({Fw::MonoLogChannel::Core}));
    MonoLog::Channels[0] = Fw::MonoLogChannel::UI; // same length: the cache is not rebuilt
    EXPECT_TRUE(MonoLog::IsChannelContains({Fw::MonoLogChannel::Core}));
    EXPECT_FALSE(MonoLog::IsChannelContains({Fw::MonoLogChannel::UI}));
    // The length goes from 1 to 2, so the names are read again: UI and Test are now in and Core is
    // gone.
    MonoLog::Channels.push_back(Fw::MonoLogChannel::Test);
    EXPECT_TRUE(MonoLog::IsChannelContains({Fw::MonoLogChannel::UI}));
    EXPECT_FALSE(MonoLog::IsChannelContains({Fw::MonoLogChannel::Core}));
}

TEST_F(MonoLogTest, UntypedLogForms) {
    MonoLog::Channels.push_back(Fw::MonoLogChannel::Test);
    struct Case {
        Args args;
        std::string expected;
    };
    // A first argument without placeholders is joined to the rest by commas. One with placeholders
    // is used as the format. When formatting fails, through an unclosed brace or an index beyond
    // the arguments, the text is written as it stands and the arguments are dropped, so even the
    // valid {0} stays unfilled.
    std::vector<Case> cases = {
        {{std::string("plain"), 5}, "[Test]: plain,5"},
        {{std::string("score {0}:{1}"), 2, 1}, "[Test]: score 2:1"},
        {{std::string("broken {x"), 2}, "[Test]: broken {x"},
        {{std::string("only")}, "[Test]: only"},
        {{std::string("{0} missing {5}"), 1}, "[Test]: {0} missing {5}"},
    };
    for (auto& c : cases) {
        ClearLog();
        MonoLog::Log(c.args);
        ASSERT_EQ(AllLines().size(), 1u);
        EXPECT_EQ(AllLines()[0], c.expected);
    }
    ClearLog();
    MonoLog::LogNull();
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"[Test]: "}));
}

// The second registration adds nothing, so the list keeps 12 entries. Test() then gives the member
// of the registered game enumeration and not the framework's member of that name.
TEST_F(MonoLogTest, RegisterTwiceAddsEachMemberOnce) {
    MonoLog::RegisterLogChannels<Zolt::MonoLogChannel>();
    MonoLog::RegisterLogChannels<Zolt::MonoLogChannel>();
    EXPECT_EQ(MonoLog::Channels.size(), 12u);
    EXPECT_EQ(MonoLog::Channels.front().Name(), "All");
    EXPECT_EQ(MonoLog::Test()->Type(), &Fw::EnumTypeFor<Zolt::MonoLogChannel>());
}

// The type is checked at run time: the call compiles for int and throws, with the type's name in
// the message.
TEST_F(MonoLogTest, RegisterANonEnumerationIsAnArgumentError) {
    try {
        MonoLog::RegisterLogChannels<int>();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'int' must be an enumerated type");
    }
}

TEST_F(MonoLogTest, HeaderWithAndWithoutTime) {
    MonoLog::Channels.push_back(Fw::MonoLogChannel::All);
    MonoLog::Header = "Zolt ";
    MonoLog::Log(Fw::MonoLogChannel::Core, "a");
    ASSERT_FALSE(AllLines().empty());
    EXPECT_EQ(AllLines().back(), "Zolt [Core]: a");
    MonoLog::IsUseTimeFormat = true;
    MonoLog::Log(Fw::MonoLogChannel::Core, "b");
    // The fraction of a second loses its trailing zeros and disappears when it is zero: 500 ms
    // reads ".5", 250 ms ".25", 125 ms ".125" and 0 ms nothing. That is why the last digit may not
    // be 0.
    EXPECT_TRUE(std::regex_match(AllLines().back(),
                                 std::regex(R"(Zolt \d\d:\d\d:\d\d(\.\d{1,2}[1-9]|\.[1-9]|) \[Core\]: b)")))
        << AllLines().back();
}

// The formatted text comes first, as an error line; the exception follows with its type name and
// message. The second line is searched and not compared whole, as it may hold more than this part.
TEST_F(MonoLogTest, LogExceptionWritesErrorThenWrappedException) {
    MonoLog::Channels.push_back(Fw::MonoLogChannel::Exceptions);
    MonoLog::LogException(Fw::MonoLogChannel::Core, std::runtime_error("inner text"), "Unable to execute {0}",
                          {std::string("Thing")});
    auto all = AllLines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], "[Core]: Unable to execute Thing");
    EXPECT_NE(all[1].find("[Core]:  stacktrace: runtime_error: inner text"), std::string::npos) << all[1];
}

} // namespace
