#pragma once

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "core/Observable.h"
#include "data/AtomicFile.h"
#include "data/ConfigHelper.h"
#include "data/DataException.h"
#include "data/StorageType.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace Quarnix::Data {

/// A record saved as a named file through the serialization policy P (which fixes the format
/// and the extension). T is the concrete config class itself; it declares its stored members
/// with QX_FIELDS and has a parameterless constructor that passes its file name here.
/// After its first load or save a config remembers its file, and later saves go there.
template <class T, class P> class Config : public Core::Observable {
public:
    explicit Config(std::string name) : _name(std::move(name)) {}

    /// The folder of a storage place.
    static std::string GetPath(StorageType storage) { return ConfigHelper::GetPath(storage); }
    /// "model" gives "model.json" for a JSON policy.
    static std::string GetNameWithExtension(const std::string& name) {
        return name + "." + P().FileExtention();
    }
    static bool IsExists(StorageType storage, const std::string& name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(FilePath(storage, name), ec);
    }

    /// Reads the file `name` of a storage place. A missing file raises
    /// `std::filesystem::filesystem_error`; a file that is not a T raises the policy's error.
    static std::unique_ptr<T> Load(StorageType storage, const std::string& name) {
        std::string path = FilePath(storage, name);
        return Restore(AtomicFile::ReadAllText(path), path);
    }
    /// Restores from bytes already fetched; the config records the file of that place as its own.
    static std::unique_ptr<T> Load(StorageType storage, const std::string& name, const std::string& bytes) {
        return Restore(bytes, FilePath(storage, name));
    }

    void Save(StorageType storage, AtomicFile::Durability durability = AtomicFile::Durability::Durable) {
        Save(storage, _name, durability);
    }
    /// Writes the config to the file it came from or was first saved to; the first time, to
    /// `filename` in `storage`. The previous file stays whole when the save fails.
    void Save(StorageType storage, const std::string& filename,
              AtomicFile::Durability durability = AtomicFile::Durability::Durable) {
        if (_path.empty()) _path = FilePath(storage, filename);
        Core::MonoLog::Log(Core::MonoLogChannel::Configs, "Saving config " + _path);
        std::ostringstream out;
        P().Store(static_cast<const T&>(*this), out);
        AtomicFile::WriteAllText(_path, out.str(), durability);
    }

    /// Called after every load.
    virtual void OnRestored() {}

    const std::string& ConfigName() const { return _name; }
    /// The file this config was loaded from or saved to; empty before that.
    const std::string& ConfigPath() const { return _path; }

protected:
    std::string _name;
    std::string _path;

private:
    static std::string FilePath(StorageType storage, const std::string& name) {
        return (std::filesystem::path(GetPath(storage)) / GetNameWithExtension(name)).string();
    }
    static std::unique_ptr<T> Restore(const std::string& bytes, const std::string& path) {
        std::istringstream in(bytes);
        std::unique_ptr<T> config = P().template Restore<T>(in);
        if (!config) throw DataException("The file " + path + " holds no record");
        config->_path = path;
        config->OnRestored();
        return config;
    }
};

} // namespace Quarnix::Data
