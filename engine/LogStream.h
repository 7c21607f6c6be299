#pragma once

#include <functional>
#include <string>

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

/// The engine's log: every line goes to the listeners; warnings, errors and exceptions also go to
/// stderr, information lines only when verbose (the product's <NAME>_VERBOSE=1), so a clean run prints
/// nothing. Safe to call from any thread; listeners are called on the calling thread.
class LogStream {
public:
    using Listener = std::function<void(LogType, const std::string&)>;

    static void Info(const std::string& line) { Write(LogType::Info, line); }
    static void Warning(const std::string& line) { Write(LogType::Warning, line); }
    static void Error(const std::string& line) { Write(LogType::Error, line); }
    /// An exception entry: the text names the exception's type, message and any inner exception.
    static void Exception(const std::string& text) { Write(LogType::Exception, text); }
    static void Write(LogType type, const std::string& line);

    /// Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Tests mute stderr and read the listeners instead.
    static void SetStderrEnabled(bool enabled);
    /// Information lines reach stderr too.
    static void SetVerbose(bool verbose);
    static bool IsVerbose();
};

} // namespace Engine
