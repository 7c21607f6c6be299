/*
 * Turns type-erased values into text or floats and fills numbered placeholders in format strings.
 * Both converters compare the stored type exactly, because std::any converts nothing by itself;
 * for a type outside their lists ToText gives a fallback text while ToFloat throws.
 * CompositeFormat walks the format once from left to right and puts each chosen argument through
 * ToText, so braces inside an inserted text are not read as placeholders.
 */
#include "core/Args.h"

#include "core/Enum.h"

#include <charconv>
#include <cstdint>
#include <sstream>

namespace Quarnix::Core {

namespace {
// Without a precision, to_chars writes the shortest text that reads back to the same value,
// whatever the locale: 0.1f gives "0.1" and 1.0 gives "1". It adds no terminator, so the length
// comes from res.ptr.
template <class F> std::string FloatText(F v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
} // namespace

std::string ToText(const std::any& value) {
    if (!value.has_value()) return "";
    const std::type_info& t = value.type();
    if (t == typeid(std::string)) return std::any_cast<const std::string&>(value);
    if (t == typeid(const char*)) {
        const char* s = std::any_cast<const char*>(value);
        // A std::string must not be built from a null pointer, so null counts as empty text.
        return s ? s : "";
    }
    if (t == typeid(char*)) {
        char* s = std::any_cast<char*>(value);
        return s ? s : "";
    }
    if (t == typeid(bool)) return std::any_cast<bool>(value) ? "True" : "False";
    if (t == typeid(int)) return std::to_string(std::any_cast<int>(value));
    if (t == typeid(long)) return std::to_string(std::any_cast<long>(value));
    if (t == typeid(long long)) return std::to_string(std::any_cast<long long>(value));
    if (t == typeid(unsigned)) return std::to_string(std::any_cast<unsigned>(value));
    if (t == typeid(unsigned long)) return std::to_string(std::any_cast<unsigned long>(value));
    if (t == typeid(float)) return FloatText(std::any_cast<float>(value));
    if (t == typeid(double)) return FloatText(std::any_cast<double>(value));
    if (t == typeid(char)) return std::string(1, std::any_cast<char>(value));
    if (t == typeid(EnumValue)) return std::any_cast<EnumValue>(value).Name();
    if (t == typeid(std::nullptr_t)) return "";
    // The name depends on the compiler. A short ends up here, although ToFloat accepts it.
    return std::string("<") + t.name() + ">";
}

// Large integers are rounded to the nearest float, so 16777217 becomes 16777216. Booleans,
// characters, strings and empty values throw.
float ToFloat(const std::any& value) {
    const std::type_info& t = value.type();
    if (t == typeid(float)) return std::any_cast<float>(value);
    if (t == typeid(double)) return static_cast<float>(std::any_cast<double>(value));
    if (t == typeid(int)) return static_cast<float>(std::any_cast<int>(value));
    if (t == typeid(long)) return static_cast<float>(std::any_cast<long>(value));
    if (t == typeid(long long)) return static_cast<float>(std::any_cast<long long>(value));
    if (t == typeid(unsigned)) return static_cast<float>(std::any_cast<unsigned>(value));
    if (t == typeid(unsigned long)) return static_cast<float>(std::any_cast<unsigned long>(value));
    if (t == typeid(short)) return static_cast<float>(std::any_cast<short>(value));
    throw std::bad_any_cast();
}

std::string CompositeFormat(const std::string& format, const Args& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Outside a placeholder a closing brace must be doubled: "}}" gives "}", and a single one
        // is an error.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatError("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string::npos) throw FormatError("Input string was not in a correct format.");
        std::string placeholder = format.substr(i + 1, close - i - 1);
        // The colon part is cut before the comma is looked for, so a comma inside it is not taken
        // for a width.
        size_t colon = placeholder.find(':');
        if (colon != std::string::npos) placeholder = placeholder.substr(0, colon); // format strings are not applied
        int width = 0;
        size_t commaPos = placeholder.find(',');
        std::string indexText = placeholder.substr(0, commaPos);
        if (commaPos != std::string::npos) {
            std::string w = placeholder.substr(commaPos + 1);
            auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
            // The whole text must be a number: "-5" passes, while " 5" and "5x" are rejected.
            if (ec != std::errc() || p != w.data() + w.size())
                throw FormatError("Input string was not in a correct format.");
        }
        size_t index = 0;
        // The index is unsigned, so "{-1}" fails here as malformed and does not reach the range
        // check.
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (indexText.empty() || ec != std::errc() || p != indexText.data() + indexText.size())
            throw FormatError("Input string was not in a correct format.");
        if (index >= args.size())
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size "
                "of the argument list.");
        std::string text = ToText(args[index]);
        // A positive width pads on the left and a negative one on the right: "ab" becomes "   ab"
        // with 5 and "ab   " with -5. Longer text is never cut, and the width counts bytes.
        size_t pad = static_cast<size_t>(width < 0 ? -width : width);
        if (text.size() < pad) {
            if (width > 0)
                text = std::string(pad - text.size(), ' ') + text;
            else
                text += std::string(pad - text.size(), ' ');
        }
        out += text;
        // Continues at the closing brace, which the loop's own increment then skips.
        i = close;
    }
    return out;
}

} // namespace Quarnix::Core
