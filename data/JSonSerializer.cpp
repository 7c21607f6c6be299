/*
 * Does the part of the JSON conversion that needs no templates: numbers and enumeration values to
 * and from Json nodes, text parsing and dumping, and the wording of errors. Each reader receives
 * the path of its node, and a refused value ends in Fail, which throws SerializationError naming
 * that path. Parse turns the library's own exceptions into the same type, so callers have one
 * error to handle.
 */
#include "data/JSonSerializer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Quarnix::Data::Serialization {

namespace JsonDetail {

namespace {
const char* KindName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // The library keeps signed and unsigned integers as separate kinds; a message need not tell
    // them apart.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

} // namespace

void Mismatch(const std::string& path, const char* expected, const Json& got) {
    Fail(path, std::string("expected ") + expected + ", found " + KindName(got));
}

void Fail(const std::string& path, const std::string& message) {
    throw SerializationError("Cannot read " + path + ": " + message);
}

Json WriteFloat(double value, bool single) {
    // JSON has no literals for these three values, so they travel as texts that ReadFloat turns
    // back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (!single) return value;
    // The shortest text that reads back as the same float ("0.8", not 0.800000011920929).
    char buffer[64];
    // to_chars returns the end of its output and writes no terminator, which strtod needs.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

double ReadFloat(const Json& j, const std::string& path) {
    if (j.is_number()) return j.get<double>();
    // Just the three texts written by WriteFloat are accepted; a quoted "1.5" is a mismatch.
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::nan("");
        if (s == "Infinity") return HUGE_VAL;
        if (s == "-Infinity") return -HUGE_VAL;
    }
    Mismatch(path, "a number", j);
}

long long ReadInteger(const Json& j, const std::string& path, long long min, long long max) {
    long long value = 0;
    if (j.is_number_integer()) {
        // Compared as unsigned first, because get<long long> would wrap a large value:
        // 18446744073709551615 would turn into -1 and pass the range check below.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(max))
            Fail(path, "the value is out of range");
        value = j.get<long long>();
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // A float without a fraction counts as an integer: 3.0 reads as 3, while 3.5 is refused.
        if (std::floor(d) != d || d < static_cast<double>(min) || d > static_cast<double>(max))
            Fail(path, "expected an integer, found " + j.dump());
        value = static_cast<long long>(d);
    } else {
        Mismatch(path, "an integer", j);
    }
    // Catches what the unsigned test above does not see, such as -129 for a signed 8-bit member.
    if (value < min || value > max) Fail(path, "the value " + std::to_string(value) + " is out of range");
    return value;
}

unsigned long long ReadUnsigned(const Json& j, const std::string& path, unsigned long long max) {
    if (j.is_number_unsigned()) {
        unsigned long long v = j.get<unsigned long long>();
        if (v > max) Fail(path, "the value is out of range");
        return v;
    }
    // The parser stores non-negative integers as unsigned, so a signed one from parsed text is
    // negative here.
    if (j.is_number_integer()) Fail(path, "the value " + j.dump() + " is out of range");
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) != d || d < 0 || d > static_cast<double>(max))
            Fail(path, "expected an integer, found " + j.dump());
        return static_cast<unsigned long long>(d);
    }
    Mismatch(path, "an integer", j);
}

// Takes a member's name or its number. A number is accepted only if NameOf knows it.
long long ParseEnum(const Core::EnumType& type, const Json& j, const std::string& path) {
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (type.NameOf(v)) return v;
        Fail(path, "the value " + std::to_string(v) + " is no member of " + type.FullName);
    }
    if (!j.is_string()) Mismatch(path, "an enumeration name", j);
    const std::string& name = j.get_ref<const std::string&>();
    if (auto v = type.ParseMember(name)) return *v;
    Fail(path, "'" + name + "' is no member of " + type.FullName);
}

std::string EnumKey(const Core::EnumType& type, long long value) {
    if (const std::string* name = type.NameOf(value)) return *name;
    return std::to_string(value);
}

// Paths grow by one step per level: Member("$", "Items") gives "$.Items", and Index on that with 2
// gives "$.Items[2]".
std::string Member(const std::string& path, const std::string& name) {
    return path + "." + name;
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

} // namespace JsonDetail

Json JSonSerializer::Parse(const std::string& text) {
    // The parser takes a NUL byte for the end of the text, which would let anything after it pass.
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        throw SerializationError("The text is not valid JSON: a NUL byte at offset " + std::to_string(nul));
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // parse_error, and out_of_range for a number too large for a double ("1E400")
        throw SerializationError(std::string("The text is not valid JSON: ") + e.what());
    }
}

std::string JSonSerializer::Dump(const Json& json) {
    // Texts that are not valid UTF-8 are written with replacement characters rather than failing a save.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Quarnix::Data::Serialization
