#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarnix::Core {

/// Untyped arguments handed to commands, states and controllers.
using Args = std::vector<std::any>;

/// Raised by CompositeFormat for a malformed format or a missing argument.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The text of a value: strings as they are, numbers as the shortest round-tripping text,
/// booleans as "True"/"False", enumerations by member name, an empty value as "".
std::string ToText(const std::any& value);

/// Composite formatting: "{0}" and "{1,5}" style placeholders, "{{" and "}}" for braces.
std::string CompositeFormat(const std::string& format, const Args& args);

/// Any numeric value as a float; a bad_any_cast for anything else.
float ToFloat(const std::any& value);

/// The argument at `index` as T, or a bad_any_cast when missing or of another type.
template <class T> T ArgAs(const Args& args, size_t index) {
    if (index >= args.size()) throw std::bad_any_cast();
    return std::any_cast<T>(args[index]);
}

} // namespace Quarnix::Core
