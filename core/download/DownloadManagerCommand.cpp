/*
 * Fetches one file as a command. OnStart reads the file and an optional timeout, then loads the
 * kept copy if there is one or else calls Download. LoadURL waits for the response, lets the file
 * read it, stores the bytes when no copy exists and finishes the command with the outcome.
 */
#include "core/download/DownloadManagerCommand.h"

#include "core/ArgCast.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/Time.h"
#include "engine/WebRequest.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Quarnix::Core {

namespace fs = std::filesystem;

void DownloadManagerCommand::OnStart(const Args& args) {
    _file = ArgAs<std::shared_ptr<DynamicFile>>(args, 0);
    if (!_file) throw std::invalid_argument("A download needs a file");
    if (args.size() > 1) _timeout = ArgAs<float>(args, 1);
    // With an error code, a path that cannot be examined counts as having no kept copy instead of
    // throwing.
    std::error_code error;
    if (fs::is_regular_file(_file->Path, error))
        StartRoutine(LoadFile(_file->Path));
    else
        Download();
}

void DownloadManagerCommand::OnReleaseResources() {
    _www.reset();
    StateCommand::OnReleaseResources();
}

// The path is taken by value because the coroutine can outlive the caller's argument.
Engine::Routine DownloadManagerCommand::LoadFile(std::string path) {
    Engine::Routine load = LoadURL(Engine::WebRequest::FileUrlOf(path));
    co_await std::move(load);
}

Engine::Routine DownloadManagerCommand::LoadURL(std::string url) {
    _www = Engine::WebRequest::Get(url);
    // The routine's frame keeps the request alive; the wait holds a plain pointer.
    Engine::WebRequest* pending = _www.get();
    // Unscaled time keeps the limit independent of game speed: a timeout of 30 started at 100 ends
    // at 130.
    const float deadline = Engine::Time::UnscaledTime() + _timeout;
    Engine::WaitUntil answered{
        [pending, deadline] { return pending->IsDone() || Engine::Time::UnscaledTime() >= deadline; }};
    co_await std::move(answered);

    std::string error;
    // Decided by IsDone and not by the clock, so an answer that arrives right at the deadline
    // still counts.
    if (!pending->IsDone())
        error = "No answer after " + ToText(std::any(_timeout)) + " s";
    else
        error = pending->Error();
    if (!error.empty()) {
        MonoLog::Log(MonoLogChannel::Core, "Unable to load url " + url + ". Error:" + error);
        // Set before FinishCommand, so responders to the end see the final flag.
        _file->SetIsLoaded(false);
        FinishCommand(false);
        co_return;
    }
    try {
        // Content that Load rejects by throwing fails the download before Store is reached, so it
        // is not kept for later runs.
        _file->Load(*pending);
    } catch (const std::exception& e) {
        MonoLog::LogException(MonoLogChannel::Core, e, "Unable to read the file from {0}", {url});
        _file->SetIsLoaded(false);
        FinishCommand(false);
        co_return;
    }
    _file->SetIsLoaded(true);
    std::error_code exists;
    // A file loaded from its kept copy already exists and is not rewritten.
    if (!fs::exists(_file->Path, exists)) Store(*pending);
    // Store logs its own failures, so the command succeeds even if no copy could be kept.
    FinishCommand(true);
}

void DownloadManagerCommand::Store(const Engine::WebRequest& response) {
    // Written beside the target and renamed over it, so a cut-off write never leaves half a file
    // that a later run would take for the kept copy.
    const fs::path target = _file->Path;
    const fs::path partial = target.string() + ".part";
    try {
        {
            // The inner scope closes the stream before the rename, which some platforms refuse for
            // an open file.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            if (!out) throw std::runtime_error("cannot open " + partial.string());
            const auto& bytes = response.Bytes();
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            // Brings buffered write errors out before the check, while the partial file can still
            // be discarded.
            out.flush();
            if (!out) throw std::runtime_error("cannot write " + partial.string());
        }
        fs::rename(partial, target);
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        MonoLog::LogException(MonoLogChannel::Core, e, "Unable to store file to path {0}", {target.string()});
    }
}

} // namespace Quarnix::Core
