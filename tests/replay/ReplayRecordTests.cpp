/*
 * Saves a replay record to bytes and reads it back, and checks what both directions refuse. Sample
 * makes one valid record; the tests change a copy of it before encoding, or change the encoded
 * bytes before decoding. A refusal comes back as an empty result, and the decoder also fills a
 * DecodeError with a one-line message. The bytes open with a magic and a version and end with a
 * four-byte checksum, so a test that edits them by hand has to write that sum anew if the edited
 * file is meant to be accepted.
 */
#include "replay/ReplayRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

namespace {

using namespace Zolt::Replay;

ReplayRecord Sample() {
    ReplayRecord r;
    r.GameVersion = "1.2.3";
    r.BalanceDigest = 0xdeadbeef;
    r.RecordedAt = 1798000000;
    r.Player = "8A1C0E5F2B7D9034";
    r.Mode = 4;
    r.Autoplay = true;
    // Above 2147483647, so a trip through a signed 32-bit integer would bring it back negative.
    r.Seed = 4000000000u;
    r.Minutes = 8;
    r.Pitch = 2;
    r.Home = {"tovo_flag_Argentina", 7, 3, "1-2-2"};
    r.Away = {"tovo_club_Bayern", 10, 1, "2-1-2"};
    r.LoadTime = 12.345f;
    r.LoadFrameSeconds = 0.0166f;
    // Runs of three and of two equal frames stand beside single ones, and 0.02 returns at the end
    // as a run of its own.
    r.Frames = {0.02f, 0.02f, 0.02f, 0.0171f, 0.0, 0.0, 0.25f, 0.02f};
    r.Flicks = {{3, Side::User, FlickedBy::Person, 2, 30.5f, -4.25f, 0},
                {3, Side::Other, FlickedBy::Computer, 0, -32.8f, 1, 0},
                {7, Side::Other, FlickedBy::Person, 4, -1e-3f, 60, 0}};
    r.HomeGoals = 3;
    r.AwayGoals = 2;
    r.ResultLine = R"({"score":[3,2]})";
    return r;
}

TEST(ReplayRecord, EveryFieldComesBackAsItWasSaved) {
    ReplayRecord r = Sample();
    auto bytes = EncodeReplay(r);
    ASSERT_TRUE(bytes);
    DecodeError error;
    auto back = DecodeReplay(*bytes, &error);
    ASSERT_TRUE(back) << error.Message;
    EXPECT_EQ(*back, r);
    // The magic and version open the file.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "ZOLTRPLY");
    EXPECT_EQ((*bytes)[8], FormatVersion);
}

TEST(ReplayRecord, EqualFramesInARowTakeOneEntry) {
    ReplayRecord few = Sample(), many = Sample();
    few.Frames.assign(10, 0.02f);
    many.Frames.assign(60000, 0.02f);
    auto a = EncodeReplay(few), b = EncodeReplay(many);
    ASSERT_TRUE(a && b);
    // 60000 frames are one run of 65535 at most: a second run adds nothing here.
    EXPECT_EQ(a->size(), b->size());
    EXPECT_EQ(DecodeReplay(*b)->Frames.size(), 60000u);
}

TEST(ReplayRecord, ValuesBeyondTheLimitsAreNotSaved) {
    struct Case {
        const char* what;
        void (*spoil)(ReplayRecord&);
    };
    // A rating of 300 cut to one byte would come back as 44, and a NaN fails both "below 0" and
    // "above the limit", so a plain range check would let it through.
    const Case cases[] = {
        {"a long team name", [](ReplayRecord& r) { r.Home.Name.assign(MaxTextBytes + 1, 'x'); }},
        {"a long result line", [](ReplayRecord& r) { r.ResultLine.assign(MaxResultLineBytes + 1, 'x'); }},
        {"a frame of no number",
         [](ReplayRecord& r) { r.Frames[1] = std::numeric_limits<float>::quiet_NaN(); }},
        {"a frame longer than the engine's", [](ReplayRecord& r) { r.Frames[1] = 0.3f; }},
        {"a negative frame", [](ReplayRecord& r) { r.Frames[1] = -0.01f; }},
        {"an endless impulse", [](ReplayRecord& r) { r.Flicks[0].X = INFINITY; }},
        {"a rating beyond a byte", [](ReplayRecord& r) { r.Away.Power = 300; }},
        {"too many frames", [](ReplayRecord& r) { r.Frames.assign(MaxFrames + 1, 0.02f); }},
    };
    for (const Case& c : cases) {
        // A fresh valid record for each case, so the refusal can come from the spoilt field alone.
        ReplayRecord r = Sample();
        c.spoil(r);
        EXPECT_FALSE(EncodeReplay(r)) << c.what;
    }
}

TEST(ReplayRecord, DamagedBytesAreRefusedWithOneLine) {
    auto good = *EncodeReplay(Sample());
    // Every shorter file, and every file with one byte changed, is refused (the checksum covers
    // every byte; the version is read before it).
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        DecodeError error;
        EXPECT_FALSE(DecodeReplay(cut, &error)) << n;
        EXPECT_FALSE(error.Message.empty()) << n;
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        auto spoilt = good;
        // Flipping a bit changes the byte whatever it holds, which writing a fixed value would
        // not; version 2 becomes 66 here.
        spoilt[i] ^= 0x40;
        DecodeError error;
        EXPECT_FALSE(DecodeReplay(spoilt, &error)) << i;
        EXPECT_EQ(error.Message.find('\n'), std::string::npos);
    }
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(DecodeReplay(longer));
}

TEST(ReplayRecord, TheLineSaysWhatIsWrong) {
    auto good = *EncodeReplay(Sample());
    DecodeError error;

    std::vector<std::uint8_t> other(good.begin(), good.end());
    // The checksum is now wrong as well, yet the message names the format: the version has to be
    // judged first, or a newer file would be called damaged.
    other[8] = 9; // a later format
    EXPECT_FALSE(DecodeReplay(other, &error));
    EXPECT_EQ(error.Message,
              "This replay was saved in format 9; this version of Zolt plays formats 1 to 2 only.");

    std::string png = "\x89PNG\r\n\x1a\n and more";
    EXPECT_FALSE(
        DecodeReplay(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), &error));
    EXPECT_EQ(error.Message, "This file is not a Zolt replay.");

    auto flipped = good;
    flipped[flipped.size() / 2] ^= 1;
    EXPECT_FALSE(DecodeReplay(flipped, &error));
    EXPECT_EQ(error.Message, "This replay is damaged: its checksum does not match.");
}

TEST(ReplayRecord, AFileOfTheFirstFormatIsReadWithoutAPlayer) {
    // The first format is the second without the player's text (after the recording time).
    ReplayRecord r = Sample();
    r.Player.clear();
    auto bytes = *EncodeReplay(r);
    // Magic 8, version 2, text length 2, "1.2.3" 5, digest 4 and recording time 8 put the player's
    // text at byte 29. Being empty, it is just its two length bytes, both zero.
    std::size_t player = 8 + 2 + 2 + r.GameVersion.size() + 4 + 8;
    ASSERT_EQ(bytes[player], 0);
    ASSERT_EQ(bytes[player + 1], 0);
    bytes.erase(bytes.begin() + static_cast<long>(player), bytes.begin() + static_cast<long>(player) + 2);
    bytes[8] = 1;
    bytes.resize(bytes.size() - 4);
    // The sum covers what stands before it, so the old one is cut off first; the new one is
    // appended low byte first.
    std::uint32_t sum = Fnv1a(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    DecodeError error;
    auto back = DecodeReplay(bytes, &error);
    ASSERT_TRUE(back) << error.Message;
    EXPECT_EQ(*back, r);
}

TEST(ReplayRecord, FlicksOutOfOrderAreRefused) {
    ReplayRecord r = Sample();
    r.Flicks[2].Frame = 1; // before the flicks of frame 3
    // Encoding does not check the order, so these bytes carry a matching checksum and the refusal
    // comes from the frames running 3, 3, 1.
    auto bytes = EncodeReplay(r);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(DecodeReplay(*bytes));
}

} // namespace
