/*
 * Turns control messages into MessagePack bytes and back. Encoding stamps the code into the map as
 * "op"; decoding checks the size, parses through a handler that counts depth while it builds the
 * tree, then checks that the result is a map with a usable "op". Refusals and exceptions on the
 * decoding path both end as an empty optional.
 */
#include "net/wire/Control.h"

namespace Zolt::Wire {

namespace {

using Json = nlohmann::json;

/// Builds the value like the library's own DOM parser but refuses to go deeper than the limit, so
/// a hostile message cannot exhaust the stack of the recursive binary reader.
class DepthLimitedSax : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DepthLimitedSax(Json& result) : json_sax_dom_parser(result, false) {}

    // The parser is a template over its handler, so these methods take effect by hiding the base
    // ones, not by overriding. Maps and arrays share one counter: the sixteenth open level passes,
    // the seventeenth returns false and stops the parse.
    bool start_object(std::size_t elements) {
        if (++_depth > MaxNestingDepth) return false;
        return json_sax_dom_parser::start_object(elements);
    }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t elements) {
        if (++_depth > MaxNestingDepth) return false;
        return json_sax_dom_parser::start_array(elements);
    }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        _failed = true;
        return false;
    }
    bool Failed() const { return _failed; }

private:
    int _depth = 0;
    bool _failed = false;
};

} // namespace

std::vector<std::uint8_t> EncodeControl(std::uint8_t code, Json body) {
    // A body that is not a map is replaced by an empty one, and an "op" already in the body is
    // overwritten.
    if (!body.is_object()) body = Json::object();
    body["op"] = code;
    return Json::to_msgpack(body);
}

std::optional<Json> DecodeMessagePack(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    Json result;
    DepthLimitedSax sax(result);
    bool ok = false;
    try {
        // The last argument makes the parser treat bytes left after the first value as an error.
        ok = Json::sax_parse(bytes.begin(), bytes.end(), &sax, nlohmann::detail::input_format_t::msgpack,
                             true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!ok || sax.Failed() || result.is_discarded()) return std::nullopt;
    return result;
}

std::optional<ControlMessage> DecodeControl(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    if (bytes.size() > maxBytes) return std::nullopt;
    auto value = DecodeMessagePack(bytes);
    if (!value || !value->is_object()) return std::nullopt;
    auto op = value->find("op");
    // The library keeps MessagePack's signed formats as signed numbers, so a 5 sent as int8 is
    // refused, while EncodeControl writes the unsigned form.
    if (op == value->end() || !op->is_number_unsigned()) return std::nullopt;
    auto code = op->get<std::uint64_t>();
    if (code > 255) return std::nullopt;
    return ControlMessage{static_cast<std::uint8_t>(code), std::move(*value)};
}

} // namespace Zolt::Wire
