#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// Readable names of C++ types: "Quarnix::Core::TimeCommand" gives the full name
/// "Quarnix.Core.TimeCommand" and the short name "TimeCommand".
std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <class T> std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace Engine
