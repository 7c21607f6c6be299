/*
 * Turns the compiler's type names into dotted ones. Demangle makes the mangled name readable,
 * DotNamespaces turns its outer "::" into dots, and ShortTypeName then cuts at the last of those
 * dots. Both string walks count angle brackets, so template arguments are left untouched.
 */
#include "engine/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates the text with malloc, so std::free must release it. A failed call
    // yields the name as it came.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// Drops template arguments' namespaces are kept as written; only the outer name is rewritten.
std::string DotNamespaces(const std::string& name) {
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // Only separators outside angle brackets change: "A::B<C::D>" becomes "A.B<C::D>", and its
        // short name is "B<C::D>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}
} // namespace

std::string FullTypeName(const std::type_info& type) {
    return DotNamespaces(Demangle(type.name()));
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    int depth = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == '.') cut = i;
    }
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

} // namespace Engine
