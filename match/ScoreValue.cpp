/*
 * Every change is a round trip through Hash: Value decodes the text and parses it, the arithmetic
 * runs on a plain float, and Store encodes the result again. FloatText writes a text that parses
 * back to the same float, so repeated trips add no error of their own.
 */
#include "match/ScoreValue.h"

#include "core/MonoLog.h"
#include "data/Base64.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zolt::Domain {

std::string ScoreValue::FloatText(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void ScoreValue::Store(float value) {
    std::string text = FloatText(value);
    Hash = Quarnix::Utils::Base64::Encode(std::vector<std::uint8_t>(text.begin(), text.end()));
}

float ScoreValue::Value() const {
    std::vector<std::uint8_t> bytes = Quarnix::Utils::Base64::Decode(Hash);
    std::string text(bytes.begin(), bytes.end());
    // Stays 0 if the decoded text is empty or does not parse, because from_chars then leaves it
    // untouched.
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

ScoreValue::operator int() const {
    // 2.1 gives 3, and -2.1 gives -2.
    return static_cast<int>(std::ceil(Value()));
}

void ScoreValue::Subtract(float value) {
    float current = Value();
    // Equal amounts pass, so 5 minus 5 stores 0; a larger amount is logged and leaves Hash as it
    // was.
    if (value > current) {
        Quarnix::Core::MonoLog::LogError(Quarnix::Core::CompositeFormat(
            "Trying to subtract {0} points from a ScoreValue that containts {1} points",
            {FloatText(value), FloatText(current)}));
        return;
    }
    Store(current - value);
}

std::string ScoreValue::ToString() const {
    return FloatText(Value());
}

} // namespace Zolt::Domain
