#pragma once

#include "core/ActionExtentions.h"
#include "data/Config.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace Zolt::Configs {

/// Fetches a shipped config through the engine's web request and restores it: a routine run by
/// `loader`, so it ends without a callback when `loader` is destroyed first. A failed fetch calls
/// `onError` (when given) with the error text; a fetched text that is not a T raises inside the
/// routine (the engine logs it) and `loaded` is not called.
template <class T> class ShippedConfigFetch {
public:
    using Loaded = std::function<void(std::shared_ptr<T>)>;
    using Failed = std::function<void(const std::string&)>;

    static Engine::RoutineId Start(Engine::Component& loader, std::string url, std::string name,
                                   Loaded loaded, Failed onError) {
        return loader.StartRoutine(
            Run(std::move(url), std::move(name), std::move(loaded), std::move(onError)));
    }

private:
    static Engine::Routine Run(std::string url, std::string name, Loaded loaded, Failed onError) {
        std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
        // The frame keeps `request` alive; the wait holds a plain pointer and is a named local
        // (GCC 12 destroys non-trivial temporaries of a co_await expression twice).
        Engine::WebRequest* pending = request.get();
        Engine::WaitUntil done{[pending] { return pending->IsDone(); }};
        co_await std::move(done);
        if (request->HasError()) {
            ActionExtentions::SafeInvoke(onError, request->Error());
            co_return;
        }
        std::shared_ptr<T> config =
            T::Load(Quarnix::Data::StorageType::StreamingAssets, name, request->Text());
        ActionExtentions::SafeInvoke(loaded, std::move(config));
    }
};

/// A config that ships with the game and is fetched asynchronously (on some platforms the
/// shipped files are no plain folder).
template <class T, class P> class StreamingConfig : public Quarnix::Data::Config<T, P> {
public:
    explicit StreamingConfig(std::string name) : Quarnix::Data::Config<T, P>(std::move(name)) {}

    /// The address of a shipped config: the "Configs" folder, "/", the file name; "file:///" is
    /// put in front unless the path already holds it.
    static std::string StreamedConfigUrl(const std::string& fileName) {
        std::string path = Quarnix::Data::Config<T, P>::GetPath(Quarnix::Data::StorageType::StreamingAssets) +
                           "/" + Quarnix::Data::Config<T, P>::GetNameWithExtension(fileName);
        return Quarnix::Data::ConfigHelper::ToFileUrl(path, "file:///");
    }

    /// Starts loading the shipped config `fileName` as a routine of `loader`; returns at once.
    static void LoadStreamedConfig(Engine::Component& loader, const std::string& fileName,
                                   std::function<void(std::shared_ptr<T>)> loadedCallback,
                                   std::function<void(const std::string&)> onError = {}) {
        ShippedConfigFetch<T>::Start(loader, StreamedConfigUrl(fileName), fileName, std::move(loadedCallback),
                                     std::move(onError));
    }

    void
    Save(Quarnix::Data::AtomicFile::Durability durability = Quarnix::Data::AtomicFile::Durability::Durable) {
        Quarnix::Data::Config<T, P>::Save(Quarnix::Data::StorageType::Documents, durability);
    }
};

} // namespace Zolt::Configs
