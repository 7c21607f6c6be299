/*
 * Filters messages by enabled channel, puts a header before them and hands them to the engine's
 * log stream. Channels is the central shared state: the filter matches against its member names,
 * and its first entry tells which enumeration supplies All, Exceptions and Test. Channels
 * therefore have to be registered before filtered messages can get through. An informational
 * message passes when its own channel or All is enabled, while warnings go out without that check.
 */
#include "core/MonoLog.h"

#include "engine/LogStream.h"
#include "engine/TypeName.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Quarnix::Core {

std::string MonoLog::Header;
bool MonoLog::IsUseTimeFormat = false;
std::vector<EnumValue> MonoLog::Channels;
std::set<std::string> MonoLog::_channelsMap;

std::string MonoLog::TimeText() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = buf;
    // Trailing zeros are dropped: 120 ms gives ".12" and 5 ms gives ".005". At 0 ms there is no
    // fraction at all, so the loop below is sure to stop at a non-zero digit.
    if (ms != 0) {
        std::snprintf(buf, sizeof buf, ".%03d", ms);
        std::string frac = buf;
        while (frac.back() == '0')
            frac.pop_back();
        text += frac;
    }
    return text;
}

std::string MonoLog::ChannelHeader(const EnumValue& channel) {
    std::string h = Header;
    if (IsUseTimeFormat) h += TimeText() + " ";
    return h + "[" + channel.Name() + "]: ";
}

bool MonoLog::IsChannelContains(const std::vector<EnumValue>& channels) {
    if (_channelsMap.size() != Channels.size()) {
        _channelsMap.clear();
        for (auto& c : Channels)
            if (!c.IsNull()) _channelsMap.insert(c.Name());
    }
    for (auto& c : channels)
        if (!c.IsNull() && _channelsMap.count(c.Name())) return true;
    return false;
}

// Looks the name up in the enumeration of the first enabled channel, so the result depends on
// which entry stands first. An empty list, a null first entry or an unknown name gives no value;
// callers then drop the message or test fewer channels.
std::optional<EnumValue> MonoLog::NamedMember(const char* name) {
    try {
        if (Channels.empty() || Channels.front().IsNull()) return std::nullopt;
        const EnumType* type = Channels.front().Type();
        auto v = type->ValueOf(name);
        if (!v) return std::nullopt;
        return EnumValue(type, *v);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<EnumValue> MonoLog::All() {
    return NamedMember("All");
}
std::optional<EnumValue> MonoLog::Exceptions() {
    return NamedMember("Exceptions");
}
std::optional<EnumValue> MonoLog::Test() {
    return NamedMember("Test");
}

namespace {
std::vector<EnumValue> With(EnumValue channel, std::optional<EnumValue> other) {
    std::vector<EnumValue> list{channel};
    if (other) list.push_back(*other);
    return list;
}

// Follows nested exceptions recursively, outermost first, and joins their texts with " ---> ".
std::string ExceptionText(const std::exception& e) {
    std::string text = Engine::ShortTypeName(typeid(e)) + ": " + e.what();
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        text += " ---> " + ExceptionText(inner);
    } catch (...) {
        text += " ---> unknown exception";
    }
    return text;
}
} // namespace

void MonoLog::Log(EnumValue channel, const std::string& message) {
    if (!IsChannelContains(With(channel, All()))) return;
    Engine::LogStream::Info(ChannelHeader(channel) + message);
}

void MonoLog::Log(EnumValue channel, const std::string& message, const std::exception& e) {
    // All does not open this form: the message needs its own channel or Exceptions.
    if (!IsChannelContains(With(channel, Exceptions()))) return;
    Engine::LogStream::Exception(ExceptionText(e));
    Engine::LogStream::Error(ChannelHeader(channel) + message);
}

void MonoLog::LogFormat(EnumValue channel, const std::string& format, const Args& args) {
    // Log checks again, but testing here first spares a filtered message the cost of formatting.
    if (!IsChannelContains(With(channel, All()))) return;
    Log(channel, CompositeFormat(format, args));
}

void MonoLog::LogWarning(EnumValue channel, const std::string& message) {
    Engine::LogStream::Warning(ChannelHeader(channel) + message);
}

void MonoLog::LogError(const std::string& message) {
    auto exceptions = Exceptions();
    // Only the Exceptions channel itself counts here; with just All enabled the message is
    // dropped.
    if (!exceptions || !IsChannelContains({*exceptions})) return;
    Engine::LogStream::Error(ChannelHeader(*exceptions) + message);
}

void MonoLog::LogException(const std::exception& e) {
    auto exceptions = Exceptions();
    if (!exceptions) return;
    LogException(*exceptions, e, "", {});
}

void MonoLog::LogException(EnumValue channel, const std::exception& exception, const std::string& format,
                           const Args& args) {
    // One enabled channel out of the given one, Exceptions and All is enough to let the report
    // through.
    std::vector<EnumValue> test{channel};
    if (auto e = Exceptions()) test.push_back(*e);
    if (auto a = All()) test.push_back(*a);
    if (!IsChannelContains(test)) return;
    std::string header = ChannelHeader(channel);
    std::string text;
    try {
        text = CompositeFormat(format, args);
    } catch (const FormatError&) {
        // A bad format string must not lose the exception report, so the unformatted text is
        // logged instead.
        text = format;
    }
    Engine::LogStream::Error(header + text);
    Engine::LogStream::Exception("Exception: " + header + " stacktrace: " + ExceptionText(exception));
}

void MonoLog::LogException(EnumValue channel, const std::exception_ptr& exception, const std::string& format,
                           const Args& args) {
    try {
        // Rethrowing is the way to get at the stored object, so the pointer must not be null. An
        // object not derived from std::exception is replaced by a runtime_error.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(channel, e, format, args);
    } catch (...) {
        LogException(channel, std::runtime_error("unknown exception"), format, args);
    }
}

void MonoLog::LogNull() {
    auto test = Test();
    if (!test || !IsChannelContains(With(*test, All()))) return;
    Engine::LogStream::Info(ChannelHeader(*test));
}

void MonoLog::Log(const Args& args) {
    auto test = Test();
    if (!test || !IsChannelContains(With(*test, All()))) return;
    std::string header = ChannelHeader(*test);
    std::string format;
    Args values;
    // A leading string serves as the format only when it contains '{' and values follow it. A
    // single argument is printed as a value, even if it contains a brace.
    if (args.size() > 1 && args[0].type() == typeid(std::string) &&
        std::any_cast<const std::string&>(args[0]).find('{') != std::string::npos) {
        format = std::any_cast<const std::string&>(args[0]);
        values.assign(args.begin() + 1, args.end());
    } else if (args.size() > 1 && args[0].type() == typeid(const char*) &&
               std::string(std::any_cast<const char*>(args[0])).find('{') != std::string::npos) {
        format = std::any_cast<const char*>(args[0]);
        values.assign(args.begin() + 1, args.end());
    } else {
        // Builds a format with one slot per value: three values give "{0},{1},{2}".
        for (size_t i = 0; i < args.size(); ++i)
            format += (i ? ",{" : "{") + std::to_string(i) + "}";
        values = args;
    }
    try {
        Engine::LogStream::Info(header + CompositeFormat(format, values));
    } catch (...) {
        // When the values cannot be put into the format, the bare format is logged so that the
        // call still leaves a line.
        Engine::LogStream::Info(header + format);
    }
}

// The entries keep a pointer to type, so it must outlive them in Channels.
void MonoLog::RegisterLogChannels(const EnumType& type) {
    std::vector<std::pair<long long, std::string>> members = type.Members;
    // Sorting a copy by value adds the lowest member first. In an empty list that member becomes
    // the front entry, which NamedMember relies on.
    std::stable_sort(members.begin(), members.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [value, name] : members) {
        EnumValue v(&type, value);
        // Registering an enumeration twice adds nothing, and two names sharing one value leave a
        // single entry.
        if (std::find(Channels.begin(), Channels.end(), v) == Channels.end()) Channels.push_back(v);
    }
}

} // namespace Quarnix::Core
