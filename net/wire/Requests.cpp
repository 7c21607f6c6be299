/*
 * Turns typed requests into MessagePack control messages and back, with both directions kept side
 * by side because they share the same short field keys. Encode picks a body builder by the
 * request's type and hands the body to EncodeControl, which adds the operation code under "op".
 * ParseRequest goes the other way: it switches on that code, reads the body field by field, and
 * yields a request or none. Size and range limits are checked while parsing, not while encoding.
 * No state is kept between calls, so a key or range changed on one side has to be changed on the
 * other.
 */
#include "net/wire/Requests.h"

#include "net/wire/Fields.h"

namespace Zolt::Wire {

namespace {

using Json = nlohmann::json;

// Merges the call operators of several lambdas into one object, so std::visit chooses the lambda
// by the request's type. A request type added to the variant without a lambda here stops the
// build.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

std::uint8_t CodeOf(Op op) {
    return static_cast<std::uint8_t>(op);
}

} // namespace

// The options are written flat, not nested: CreateRoom adds "n" and "p" to this same map and
// EncodeControl adds "op", so an option must not use one of those keys.
Json RoomOptionsJson(const RoomOptions& o) {
    return Json{{"max", o.MaxPlayers},    {"pub", o.PublishUserId}, {"vis", o.IsVisible},
                {"open", o.IsOpen},       {"pttl", o.PlayerTtlMs},  {"ettl", o.EmptyRoomTtlMs},
                {"exp", o.ExpectedUsers}, {"pri", o.Private}};
}

// All or nothing: one missing or unacceptable field among the seven required ones refuses the
// whole set, so a caller never gets half-read options.
std::optional<RoomOptions> ParseRoomOptions(const Json& body) {
    RoomOptions o;
    auto max = IntField(body, "max", 0, 255);
    auto pub = BoolField(body, "pub");
    auto vis = BoolField(body, "vis");
    auto open = BoolField(body, "open");
    auto pttl = IntField(body, "pttl", 0, MaxTtlMs);
    auto ettl = IntField(body, "ettl", 0, MaxTtlMs);
    auto exp = StringListField(body, "exp", MaxExpectedUsers, MaxUserIdLength);
    if (!max || !pub || !vis || !open || !pttl || !ettl || !exp) return std::nullopt;
    o.MaxPlayers = static_cast<int>(*max);
    o.PublishUserId = *pub;
    o.IsVisible = *vis;
    o.IsOpen = *open;
    o.PlayerTtlMs = *pttl;
    o.EmptyRoomTtlMs = *ettl;
    o.ExpectedUsers = std::move(*exp);
    // "pri" may be absent, which keeps the default of RoomOptions; when present it must be a
    // boolean, or the options are refused.
    if (FindField(body, "pri")) {
        auto priv = BoolField(body, "pri");
        if (!priv) return std::nullopt;
        o.Private = *priv;
    }
    return o;
}

namespace {

// The upper bound is the largest int32, so the narrowing cast cannot change the value. Actor
// numbers are read through this too ("a" in TransferOwnership, "s" in EventsReceived).
std::optional<std::int32_t> ViewIdField(const Json& body, const char* key) {
    auto v = IntField(body, key, 0, std::numeric_limits<std::int32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

} // namespace

std::vector<std::uint8_t> Encode(const Request& request) {
    return std::visit(
        Overloaded{
            [](const Authenticate& r) {
                return EncodeControl(CodeOf(Op::Authenticate),
                                     {{"u", r.UserId}, {"t", r.Token}, {"v", r.AppVersion}});
            },
            [](const JoinRandomRoom&) { return EncodeControl(CodeOf(Op::JoinRandomRoom), Json::object()); },
            [](const CreateRoom& r) {
                Json body = RoomOptionsJson(r.Options);
                body["n"] = r.Name;
                // Properties that are not a map, such as null, go out as an empty map, because
                // ParseRequest refuses a CreateRoom whose "p" is not one.
                body["p"] = r.Properties.is_object() ? r.Properties : Json::object();
                return EncodeControl(CodeOf(Op::CreateRoom), std::move(body));
            },
            [](const JoinRoom& r) {
                return EncodeControl(CodeOf(Op::JoinRoom), {{"n", r.Name}});
            },
            [](const JoinByCode& r) {
                return EncodeControl(CodeOf(Op::JoinByCode), {{"k", r.Code}});
            },
            [](const LeaveRoom&) { return EncodeControl(CodeOf(Op::LeaveRoom), Json::object()); },
            [](const SetProperties& r) {
                return EncodeControl(CodeOf(Op::SetProperties), {{"p", r.Properties}});
            },
            [](const SetRoomState& r) {
                // Tests whether each optional is set, not its value: IsOpen = false alone gives
                // {"open": false}, while an unset field leaves its key out. Starting from an
                // object keeps the body a map even when nothing is set.
                Json body = Json::object();
                if (r.IsOpen) body["open"] = *r.IsOpen;
                if (r.IsVisible) body["vis"] = *r.IsVisible;
                if (r.ExpectedUsers) body["exp"] = *r.ExpectedUsers;
                return EncodeControl(CodeOf(Op::SetRoomState), std::move(body));
            },
            [](const RaiseEvent& r) {
                Json body{
                    {"c", r.Code}, {"cache", static_cast<int>(r.Caching)}, {"to", static_cast<int>(r.To)}};
                // Null content and number 0 are expressed by leaving the key out. The parser
                // restores both from the absence, and it would refuse a written 0 because its
                // range for "i" starts at 1.
                if (!r.Content.is_null()) body["d"] = r.Content;
                if (r.Number != 0) body["i"] = r.Number;
                return EncodeControl(CodeOf(Op::RaiseEvent), std::move(body));
            },
            [](const RemoteCall& r) {
                Json body{
                    {"v", r.ViewId}, {"m", r.Method}, {"a", r.Args.is_array() ? r.Args : Json::array()}};
                if (r.Expected.is_object() && !r.Expected.empty()) body["e"] = r.Expected;
                return EncodeControl(CodeOf(Op::RemoteCall), std::move(body));
            },
            [](const RequestOwnership& r) {
                return EncodeControl(CodeOf(Op::RequestOwnership), {{"v", r.ViewId}});
            },
            [](const TransferOwnership& r) {
                return EncodeControl(CodeOf(Op::TransferOwnership), {{"v", r.ViewId}, {"a", r.NewOwner}});
            },
            [](const ReportResult& r) {
                // Order matters in both pairs: the sender's own goals come first. A 2:1 win after
                // 1:1 at full time gives "g" [2, 1] and "ft" [1, 1].
                return EncodeControl(CodeOf(Op::ReportResult),
                                     {{"g", Json::array({r.Own, r.Other})},
                                      {"ft", Json::array({r.OwnAtFullTime, r.OtherAtFullTime})},
                                      {"end", static_cast<int>(r.Ending)}});
            },
            [](const EventsReceived& r) {
                return EncodeControl(CodeOf(Op::EventsReceived), {{"s", r.Sender}, {"i", r.UpTo}});
            },
        },
        request);
}

// Op has a fixed 8-bit underlying type, so casting any received code is well defined; a code that
// matches no case falls through to the final return and gives none.
std::optional<Request> ParseRequest(const ControlMessage& message) {
    const Json& b = message.Body;
    switch (static_cast<Op>(message.Code)) {
    case Op::Authenticate: {
        auto user = StringField(b, "u", MaxUserIdLength);
        auto token = StringField(b, "t", MaxTokenLength);
        auto version = StringField(b, "v", 64);
        if (!user || !token || !version || user->empty()) return std::nullopt;
        return Authenticate{*user, *token, *version};
    }
    case Op::JoinRandomRoom:
        return JoinRandomRoom{};
    case Op::CreateRoom: {
        // An empty room name gets past the check below, unlike in JoinRoom, which needs a name to
        // look for.
        auto name = StringField(b, "n", MaxRoomNameLength);
        auto options = ParseRoomOptions(b);
        const Json* props = FindField(b, "p");
        if (!name || !options || !props || !props->is_object()) return std::nullopt;
        return CreateRoom{*name, std::move(*options), *props};
    }
    case Op::JoinRoom: {
        auto name = StringField(b, "n", MaxRoomNameLength);
        if (!name || name->empty()) return std::nullopt;
        return JoinRoom{*name};
    }
    case Op::JoinByCode: {
        auto code = StringField(b, "k", MaxTypedCodeLength);
        if (!code) return std::nullopt;
        return JoinByCode{*code};
    }
    case Op::LeaveRoom:
        return LeaveRoom{};
    case Op::SetProperties: {
        const Json* props = FindField(b, "p");
        if (!props || !props->is_object()) return std::nullopt;
        return SetProperties{*props};
    }
    case Op::SetRoomState: {
        SetRoomState r;
        // Presence is tested before reading because BoolField gives none for a bad value: an
        // absent key leaves the setting unset, a bad one refuses the request. A body with none of
        // the three keys is still accepted.
        if (FindField(b, "open")) {
            r.IsOpen = BoolField(b, "open");
            if (!r.IsOpen) return std::nullopt;
        }
        if (FindField(b, "vis")) {
            r.IsVisible = BoolField(b, "vis");
            if (!r.IsVisible) return std::nullopt;
        }
        if (FindField(b, "exp")) {
            r.ExpectedUsers = StringListField(b, "exp", MaxExpectedUsers, MaxUserIdLength);
            if (!r.ExpectedUsers) return std::nullopt;
        }
        return r;
    }
    case Op::RaiseEvent: {
        auto code = IntField(b, "c", 0, 255);
        // The ranges of "cache" and "to" match the enumerators 0 to 2 of EventCaching and
        // Receivers, so the casts below yield named values only. A new enumerator needs a wider
        // range here.
        auto cache = IntField(b, "cache", 0, 2);
        auto to = IntField(b, "to", 0, 2);
        if (!code || !cache || !to) return std::nullopt;
        const Json* content = FindField(b, "d");
        std::uint64_t number = 0;
        if (FindField(b, "i")) {
            auto n = IntField(b, "i", 1, static_cast<std::int64_t>(MaxEventNumber));
            if (!n) return std::nullopt;
            number = static_cast<std::uint64_t>(*n);
        }
        return RaiseEvent{static_cast<std::uint8_t>(*code), content ? *content : Json(),
                          static_cast<EventCaching>(*cache), static_cast<Receivers>(*to), number};
    }
    case Op::RemoteCall: {
        auto view = ViewIdField(b, "v");
        auto method = StringField(b, "m", MaxMethodNameLength);
        const Json* args = FindField(b, "a");
        if (!view || !method || method->empty() || !args || !args->is_array()) return std::nullopt;
        // Optional, as Encode omits an empty map; absence becomes an empty object again, and
        // anything but a map is refused.
        const Json* expected = FindField(b, "e");
        if (expected && !expected->is_object()) return std::nullopt;
        return RemoteCall{*view, *method, *args, expected ? *expected : Json::object()};
    }
    case Op::RequestOwnership: {
        auto view = ViewIdField(b, "v");
        if (!view) return std::nullopt;
        return RequestOwnership{*view};
    }
    case Op::TransferOwnership: {
        auto view = ViewIdField(b, "v");
        auto owner = ViewIdField(b, "a");
        if (!view || !owner) return std::nullopt;
        return TransferOwnership{*view, *owner};
    }
    case Op::ReportResult: {
        // Reads a list of exactly two integers from 0 to MaxReportedGoals; [3] fails on size and
        // [2.0, 1] on type. The test for negatives also catches huge unsigned values, which wrap
        // in the conversion to int64: 18446744073709551615 reads as -1. Only after these checks is
        // narrowing to int harmless.
        auto pair = [&b](const char* key) -> std::optional<std::pair<int, int>> {
            const Json* list = FindField(b, key);
            if (!list || !list->is_array() || list->size() != 2) return std::nullopt;
            for (const Json& v : *list)
                if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                    v.get<std::int64_t>() > MaxReportedGoals)
                    return std::nullopt;
            return std::pair{(*list)[0].get<int>(), (*list)[1].get<int>()};
        };
        auto goals = pair("g");
        auto fullTime = pair("ft");
        auto end = IntField(b, "end", 0, 2);
        if (!goals || !fullTime || !end) return std::nullopt;
        return ReportResult{goals->first, goals->second, fullTime->first, fullTime->second,
                            static_cast<MatchEnding>(*end)};
    }
    case Op::EventsReceived: {
        auto sender = ViewIdField(b, "s");
        auto upTo = IntField(b, "i", 1, static_cast<std::int64_t>(MaxEventNumber));
        if (!sender || !upTo) return std::nullopt;
        return EventsReceived{*sender, static_cast<std::uint64_t>(*upTo)};
    }
    }
    return std::nullopt;
}

} // namespace Zolt::Wire
