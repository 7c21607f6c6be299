#pragma once

#include "core/Args.h"
#include "core/Enum.h"

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Quarnix::Core {

/// The one logging facility: messages go out on named channels, and only enabled channels
/// reach the engine's log. Channels of different enumerations match by member name.
class MonoLog {
public:
    /// Prefix of every line ("Zolt " after start-up).
    static std::string Header;
    static bool IsUseTimeFormat;
    /// The enabled channels; callers add to, clear or replace the list.
    static std::vector<EnumValue> Channels;

    static void Log(EnumValue channel, const std::string& message);
    static void Log(EnumValue channel, const std::string& message, const std::exception& e);
    static void LogFormat(EnumValue channel, const std::string& format, const Args& args);
    static void LogWarning(EnumValue channel, const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::exception& e);
    static void LogException(EnumValue channel, const std::exception& exception, const std::string& format,
                             const Args& args = {});
    /// The current exception (inside a catch block), logged as LogException does.
    static void LogException(EnumValue channel, const std::exception_ptr& exception,
                             const std::string& format, const Args& args = {});
    /// The untyped form on the Test channel: "{0},{1}" joined, or a leading format string.
    static void Log(const Args& args);
    static void LogNull();

    static bool IsChannelContains(const std::vector<EnumValue>& channels);
    template <class E> static void RegisterLogChannels() {
        if constexpr (!std::is_enum_v<E>) {
            throw std::invalid_argument(
                CompositeFormat("'{0}' must be an enumerated type", {TypeFullName<E>()}));
        } else {
            const EnumType& type = EnumTypeFor<E>();
            RegisterLogChannels(type);
        }
    }
    static void RegisterLogChannels(const EnumType& type);

    static std::optional<EnumValue> All();
    static std::optional<EnumValue> Exceptions();
    static std::optional<EnumValue> Test();

    /// The header of one channel: Header, the time, "[", the channel name, "]: ".
    static std::string ChannelHeader(const EnumValue& channel);
    /// "HH:mm:ss.FFF" of the local time now.
    static std::string TimeText();

private:
    template <class T> static std::string TypeFullName();
    static std::optional<EnumValue> NamedMember(const char* name);
    static std::set<std::string> _channelsMap;
};

} // namespace Quarnix::Core

#include "engine/TypeName.h"

template <class T> std::string Quarnix::Core::MonoLog::TypeFullName() {
    return Engine::FullTypeName<T>();
}
