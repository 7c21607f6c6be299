/*
 * Checks the wire format from both ends: what the encoders write must come back with the same
 * values, and bytes or bodies that break the rules must come back as an empty result, not an
 * exception. Requests take two steps, DecodeControl for the framing and ParseRequest for the
 * fields, and the tests keep them apart so that a refusal can be pinned to one of them. State
 * batches, pings and pongs are binary records with decoders of their own, so their tests work on
 * byte offsets.
 */
#include "net/wire/Bytes.h"
#include "net/wire/Control.h"
#include "net/wire/Records.h"
#include "net/wire/Requests.h"

#include <gtest/gtest.h>

#include <tuple>

namespace ZoltTest {

using namespace Zolt::Wire;
using Json = nlohmann::json;

namespace {
// An empty result can come from either decoding step, so callers assert on it before reading. They
// then use std::get, which throws if the bytes came back as another kind of request.
std::optional<Request> RoundTrip(const Request& r) {
    auto bytes = Encode(r);
    auto message = DecodeControl(bytes, 1 << 20);
    if (!message) return std::nullopt;
    return ParseRequest(*message);
}
} // namespace

TEST(WireRequests, EveryRequestSurvivesItsOwnEncoding) {
    RoomOptions options;
    options.MaxPlayers = 2;
    options.PlayerTtlMs = 15000;
    options.IsVisible = false;
    options.ExpectedUsers = {"A", "B"};
    auto create = RoundTrip(CreateRoom{"room", options, {{"Physics", "4"}}});
    ASSERT_TRUE(create);
    // A reference into the optional's own storage, so `create` has to outlive it.
    const auto& c = std::get<CreateRoom>(*create);
    EXPECT_EQ(c.Name, "room");
    EXPECT_EQ(c.Options.MaxPlayers, 2);
    EXPECT_EQ(c.Options.PlayerTtlMs, 15000);
    EXPECT_FALSE(c.Options.IsVisible);
    EXPECT_EQ(c.Options.ExpectedUsers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(c.Properties, (Json{{"Physics", "4"}}));

    auto raise = RoundTrip(RaiseEvent{10, {{"PlayerId", "X"}}, EventCaching::AddToRoomCache, Receivers::All});
    ASSERT_TRUE(raise);
    const auto& e = std::get<RaiseEvent>(*raise);
    EXPECT_EQ(e.Code, 10);
    EXPECT_EQ(e.Content, (Json{{"PlayerId", "X"}}));
    EXPECT_EQ(e.Caching, EventCaching::AddToRoomCache);
    EXPECT_EQ(e.To, Receivers::All);
    auto empty = RoundTrip(RaiseEvent{11, nullptr, EventCaching::DoNotCache, Receivers::Others});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(std::get<RaiseEvent>(*empty).Content.is_null());
    EXPECT_EQ(std::get<RaiseEvent>(*empty).Number, 0u) << "an event without a number stays without";
    // The upper end of the accepted numbers; the table of malformed requests tries 0 and 2^53,
    // which must fail.
    auto numbered =
        RoundTrip(RaiseEvent{12, nullptr, EventCaching::AddToRoomCache, Receivers::Others, MaxEventNumber});
    ASSERT_TRUE(numbered);
    EXPECT_EQ(std::get<RaiseEvent>(*numbered).Number, MaxEventNumber);
    auto received = RoundTrip(EventsReceived{3, 41});
    ASSERT_TRUE(received);
    EXPECT_EQ(std::get<EventsReceived>(*received).Sender, 3);
    EXPECT_EQ(std::get<EventsReceived>(*received).UpTo, 41u);

    // IsVisible is left unset on purpose: an absent field has to stay distinct from one sent as
    // false.
    SetRoomState state;
    state.IsOpen = false;
    auto s = RoundTrip(state);
    ASSERT_TRUE(s);
    EXPECT_EQ(std::get<SetRoomState>(*s).IsOpen, false);
    EXPECT_FALSE(std::get<SetRoomState>(*s).IsVisible.has_value()) << "what was not sent does not change";

    // 1000.25 has an exact binary form, so plain equality is enough here.
    auto call = RoundTrip(RemoteCall{100, "OnStartMatch", Json::array({1000.25})});
    ASSERT_TRUE(call);
    EXPECT_EQ(std::get<RemoteCall>(*call).Args[0].get<double>(), 1000.25);
    EXPECT_TRUE(RoundTrip(Authenticate{"P", "T", "1.0"}));
    EXPECT_TRUE(RoundTrip(TransferOwnership{7, 2}));

    auto report = RoundTrip(ReportResult{4, 3, 1, 1, MatchEnding::ShootOut});
    ASSERT_TRUE(report);
    const auto& r = std::get<ReportResult>(*report);
    EXPECT_EQ(std::make_tuple(r.Own, r.Other, r.OwnAtFullTime, r.OtherAtFullTime, r.Ending),
              std::make_tuple(4, 3, 1, 1, MatchEnding::ShootOut));
}

TEST(WireRequests, MalformedRequestsAreRefused) {
    // Codes go in as raw bytes so that the table can also hold 99, which is no operation.
    auto op = [](Op o) { return static_cast<std::uint8_t>(o); };
    struct Case {
        const char* What;
        std::uint8_t Code;
        Json Body;
    };
    // Bodies are written by hand because the typed requests could not express most of these
    // mistakes. Some sit right at a limit: event code 256 would turn into 0 if narrowed to a byte
    // unchecked, and from 2^53 on a double no longer tells neighbouring whole numbers apart.
    const Case cases[] = {
        {"unknown operation", 99, Json::object()},
        {"empty user", op(Op::Authenticate), {{"u", ""}, {"t", "x"}, {"v", "1"}}},
        {"long token", op(Op::Authenticate), {{"u", "P"}, {"t", std::string(600, 'x')}, {"v", "1"}}},
        {"room name a number", op(Op::JoinRoom), {{"n", 5}}},
        {"no room name", op(Op::JoinRoom), Json::object()},
        {"options missing", op(Op::CreateRoom), {{"n", "r"}, {"p", Json::object()}}},
        {"event code too big", op(Op::RaiseEvent), {{"c", 256}, {"cache", 0}, {"to", 0}}},
        {"unknown caching", op(Op::RaiseEvent), {{"c", 1}, {"cache", 3}, {"to", 0}}},
        {"event number 0", op(Op::RaiseEvent), {{"c", 1}, {"cache", 1}, {"to", 0}, {"i", 0}}},
        {"event number a text", op(Op::RaiseEvent), {{"c", 1}, {"cache", 1}, {"to", 0}, {"i", "7"}}},
        {"event number past 2^53",
         op(Op::RaiseEvent),
         {{"c", 1}, {"cache", 1}, {"to", 0}, {"i", std::uint64_t{1} << 53}}},
        {"received without sender", op(Op::EventsReceived), {{"i", 4}}},
        {"received up to 0", op(Op::EventsReceived), {{"s", 1}, {"i", 0}}},
        {"received negative sender", op(Op::EventsReceived), {{"s", -2}, {"i", 4}}},
        {"properties a list", op(Op::SetProperties), {{"p", Json::array()}}},
        {"open a text", op(Op::SetRoomState), {{"open", "yes"}}},
        {"negative view", op(Op::RemoteCall), {{"v", -1}, {"m", "OnMove"}, {"a", Json::array()}}},
        {"args not a list", op(Op::RemoteCall), {{"v", 1}, {"m", "OnMove"}, {"a", 3}}},
        {"no method", op(Op::RemoteCall), {{"v", 1}, {"m", ""}, {"a", Json::array()}}},
        {"owner a float", op(Op::TransferOwnership), {{"v", 1}, {"a", 1.5}}},
        {"negative goals", op(Op::ReportResult), {{"g", {-1, 0}}, {"ft", {0, 0}}, {"end", 0}}},
        {"three scores", op(Op::ReportResult), {{"g", {1, 0, 2}}, {"ft", {1, 0}}, {"end", 0}}},
        {"no full time", op(Op::ReportResult), {{"g", {1, 0}}, {"end", 0}}},
        {"unknown ending", op(Op::ReportResult), {{"g", {1, 0}}, {"ft", {1, 0}}, {"end", 3}}},
        {"goals as texts", op(Op::ReportResult), {{"g", {"1", "0"}}, {"ft", {1, 0}}, {"end", 0}}},
    };
    // The framing must decode first, which proves that the refusal comes from ParseRequest. A
    // failed ASSERT ends the whole test, and the trace names the row that was running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto message = DecodeControl(EncodeControl(c.Code, c.Body), 1 << 20);
        ASSERT_TRUE(message);
        EXPECT_FALSE(ParseRequest(*message));
    }
}

TEST(WireControl, BytesThatAreNoMessageAreRefusedWithoutThrowing) {
    // The 5001 bytes are complete and far below the size cap, so neither a short read nor the cap
    // explains a refusal. A recursive reader without a depth limit would go 5000 calls down.
    std::vector<std::uint8_t> deep(5000, 0x91); // an array in an array in ...
    deep.push_back(0x01);
    // The message itself is whole; only a check that the input is used up can refuse it.
    std::vector<std::uint8_t> trailing = EncodeControl(1, Json::object());
    trailing.push_back(0x00);
    // Both values would pass as valid bytes if cast unchecked: -1 becomes 255 and 300 becomes 44.
    std::vector<std::uint8_t> opSigned = Json::to_msgpack(Json{{"op", -1}});
    std::vector<std::uint8_t> opBig = Json::to_msgpack(Json{{"op", 300}});
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0xc1},
        {0x81},
        {0x92, 0x01},
        deep,
        trailing,
        Json::to_msgpack(Json::array({1})),
        opSigned,
        opBig,
        std::vector<std::uint8_t>{0xdb, 0xff, 0xff, 0xff, 0xff}, // a 4 GiB string, cut short
    };
    // An exception escaping from the decoder would fail the test as well.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(DecodeControl(cases[i], 1 << 20)) << i;
    // Well formed, but the text alone takes 100 bytes against a cap of 64.
    EXPECT_FALSE(DecodeControl(EncodeControl(1, {{"u", std::string(100, 'x')}}), 64)) << "over the size cap";

    // Fourteen arrays plus the object around them; the depth limit must leave room for this.
    std::vector<std::uint8_t> nested =
        Json::to_msgpack(Json{{"op", 8}, {"d", Json::parse("[[[[[[[[[[[[[[1]]]]]]]]]]]]]]")}});
    EXPECT_TRUE(DecodeControl(nested, 1 << 20)) << "fifteen levels are fine";
}

TEST(WireRecords, StateBatchesRoundTripAndBadOnesAreRefused) {
    // The second sequence is above 2^31, so reading it as signed would show, and its empty data
    // covers a record with nothing but the fixed part.
    std::vector<StateRecord> states = {{7, 1, 1000.5, {1, 2, 3}}, {8, 4000000000u, 2.25, {}}};
    auto bytes = EncodeStateBatch(states);
    // A 2-byte header, 18 fixed bytes for each record and 3 bytes of data make 41.
    EXPECT_EQ(bytes.size(), 2u + 2 * 18 + 3);
    auto back = DecodeStateBatch(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].ViewId, 7);
    EXPECT_EQ((*back)[0].Timestamp, 1000.5);
    EXPECT_EQ((*back)[0].Data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ((*back)[1].Sequence, 4000000000u);
    // Little-endian on the wire whatever the machine: view 7 is 07 00 00 00 after the header.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 6),
              (std::vector<std::uint8_t>{7, 0, 0, 0}));

    auto forwarded = DecodeForwardedStates(EncodeForwardedStates(3, states));
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->Actor, 3);
    EXPECT_EQ(forwarded->States.size(), 2u);

    // One byte short and one byte over: the length has to match the records exactly.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
    std::vector<std::uint8_t> extra = bytes;
    extra.push_back(0);
    // A header with no record after it.
    std::vector<std::uint8_t> none = {1, 0};
    std::vector<std::uint8_t> negativeView = bytes;
    // Bytes 2 to 5 hold the first view, lowest byte first, so this sets its sign bit: 7 becomes
    // -2147483641.
    negativeView[5] = 0x80;
    std::vector<std::uint8_t> notFinite = EncodeStateBatch(std::vector<StateRecord>{{1, 1, 0.0, {}}});
    // The time starts at byte 10, after the header, a 4-byte view and a 4-byte sequence. Changing
    // the record layout means changing these offsets.
    std::fill(notFinite.begin() + 10, notFinite.begin() + 18, 0xff); // NaN time
    for (const auto& bad : {cut, extra, none, negativeView, notFinite, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(DecodeStateBatch(bad));
    // One byte over the limit, passed as a pointer and a count of one.
    StateRecord big{1, 1, 0, std::vector<std::uint8_t>(MaxStateDataBytes + 1)};
    EXPECT_FALSE(DecodeStateBatch(EncodeStateBatch({&big, 1})));

    EXPECT_EQ(DecodePing(EncodePing(12.5)), 12.5);
    auto pong = DecodePong(EncodePong({1.5, 99.25}));
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->ServerTime, 99.25);
    EXPECT_FALSE(DecodePing(std::vector<std::uint8_t>{3, 0, 0}));
    // A ping must not be taken for a pong.
    EXPECT_FALSE(DecodePong(EncodePing(1)));
}

} // namespace ZoltTest
