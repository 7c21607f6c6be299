#pragma once

#include "core/MonoSingleton.h"
#include "core/StateMachine.h"
#include "core/TypeKey.h"
#include "core/download/DownloadManagerCommand.h"
#include "core/download/DynamicFile.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Quarnix::Core {

/// The state the manager's machine stays in; the downloads run as its side commands.
class DownloadManagerWorkState : public StateCommand {};

/// Downloads each file once into the "DownloadCache" folder of the data folder and serves later
/// requests of the same name from memory (or, in a later run, from the kept copy). The kinds of
/// file are registered with the command that fetches them.
class DownloadManager : public MonoSingleton<DownloadManager>, public IStateMachineContainer {
public:
    /// Declared limit of parallel downloads (not enforced).
    static constexpr int MAX_DOWNLOAD_FILE = 10;
    static constexpr const char* FOLDER = "DownloadCache";

    template <class TFile, class TCommand> void RegisterType() {
        static_assert(std::is_base_of_v<DynamicFile, TFile>);
        static_assert(std::is_base_of_v<DownloadManagerCommand, TCommand>);
        _fileToCommand[std::type_index(typeid(TFile))] = TypeKey::Of<TCommand>();
    }

    /// Requests a file; returns the object that will be (or already is) loaded: the one kept for
    /// the same name when there is one (then `file` is dropped), else `file` itself.
    std::shared_ptr<DynamicFile> Download(std::shared_ptr<DynamicFile> file);
    template <class T> std::shared_ptr<T> Download(std::shared_ptr<T> file) {
        return std::dynamic_pointer_cast<T>(Download(std::shared_ptr<DynamicFile>(std::move(file))));
    }

    /// Raised with the file when a download finished, or failed.
    static Event<DynamicFile&>& Complete();
    static Event<DynamicFile&>& Fault();

    /// The name a file is kept under: the requested name when it is a plain file name; otherwise
    /// the name with every character but letters, digits, "-", "_" and "." replaced, followed by
    /// a hash of the requested name, so that no name reaches outside the folder and different
    /// names stay apart.
    static std::string CacheFileName(const std::string& fileName);

    const std::string& FolderPath() const { return _folderPath; }
    /// Paths of the downloads in progress.
    const std::vector<std::string>& DownloadQueue() const { return _downloadQueue; }
    /// Seconds of real time a fetch may take before it fails.
    float DownloadTimeout = DownloadManagerCommand::kDefaultTimeoutSeconds;

    void Next(StateCommand*) override {}
    Engine::GameObject* RootObject() override { return &GetGameObject(); }

protected:
    void Init() override;
    void OnReleaseResources() override;

private:
    std::unique_ptr<StateMachine> _stateMachine;
    std::map<std::type_index, TypeKey> _fileToCommand;
    std::string _folderPath;
    std::vector<std::string> _downloadQueue;
    std::map<std::string, std::shared_ptr<DynamicFile>> _cache;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Quarnix::Core
