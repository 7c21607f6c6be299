#include "app/AppStates.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/LocalisationController.h"
#include "app/MonoLogChannel.h"
#include "app/TextsConfig.h"
#include "app/UILicenseKey.h"
#include "app/UserFiles.h"
#include "core/MonoLog.h"
#include "data/AtomicFile.h"
#include "data/ConfigHelper.h"
#include "data/DeploymentSettings.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "diagnostics/DiagnosticCommand.h"
#include "ui/TemplateFactory.h"

#include "engine/Application.h"
#include "engine/LogStream.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Zolt::States {

using Quarnix::Core::MonoLog;
using Quarnix::Data::StorageType;

namespace {

/// Loads a sub-record from its own file when there is one; an unreadable file gives a default.
template <class T> void LoadSubModel(std::shared_ptr<T>& slot) {
    if (!T::IsExists(StorageType::Documents, T::FILE_NAME)) return;
    try {
        slot = T::Load(StorageType::Documents, T::FILE_NAME);
    } catch (const std::exception& e) {
        MonoLog::LogWarning(Zolt::MonoLogChannel::Configs,
                            std::string(T::FILE_NAME) + " cannot be read, using defaults: " + e.what());
        slot = std::make_shared<T>();
    }
}

/// The deployment settings cannot serve: the game stops before it touches a user file.
class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The pass phrase and the salt of the encrypted model must be texts that are not empty. Other
/// values would set the real profile aside as unreadable and save a new one under a wrong key.
void CheckEncryptionSettings() {
    using Quarnix::Data::DeploymentSettings;
    const nlohmann::json* values = nullptr;
    try {
        values = &DeploymentSettings::Values();
    } catch (const Quarnix::Data::DataException& e) {
        throw ConfigurationError(e.what());
    }
    for (const char* key : {"EncryptionPassPhrase", "EncryptionSalt"}) {
        auto it = values->find(key);
        if (it == values->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            throw ConfigurationError("The settings file " + DeploymentSettings::Path().string() +
                                     " has no usable \"" + key + "\" (a text that is not empty)");
    }
}

namespace fs = std::filesystem;

/// Moves an unreadable model to a name of its own and keeps only the newest set-aside copies.
fs::path SetAside(const fs::path& model) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string prefix = model.filename().string() + ".";
    fs::path target;
    std::error_code ec;
    for (int n = 1;; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "%s-%03d%s", stamp, n, AppInitializeState::BadModelSuffix);
        target = model.parent_path() / (prefix + name);
        if (!fs::exists(target, ec) || n >= 999) break;
    }
    fs::rename(model, target, ec);
    if (ec) return {};

    std::vector<fs::path> kept;
    for (fs::directory_iterator it(model.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string suffix = AppInitializeState::BadModelSuffix;
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() + suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            kept.push_back(it->path());
    }
    auto written = [](const fs::path& p) {
        std::error_code e;
        return fs::last_write_time(p, e);
    };
    std::sort(kept.begin(), kept.end(), [&](const fs::path& a, const fs::path& b) {
        auto ta = written(a), tb = written(b);
        return ta != tb ? ta < tb : a.filename() < b.filename();
    });
    for (size_t i = 0; i + AppInitializeState::MaxSetAsideModels < kept.size(); ++i)
        fs::remove(kept[i], ec);
    return target;
}

} // namespace

void AppInitializeState::OnStart(const Quarnix::Core::Args& args) {
    AppState::OnStart(args);
    // Whatever goes wrong here ends in one of two ways: the game runs (saving if it can), or it
    // stops with one message and a non-zero exit code. The state never fails, so the flow never
    // starts it again and again.
    try {
        Initialize();
    } catch (const ConfigurationError& e) {
        Engine::Application::Fail(std::string("Zolt cannot start: ") + e.what(), 1);
    } catch (const std::exception& e) {
        Engine::Application::Fail(std::string("Zolt cannot start: ") + e.what(), 1);
    }
}

void AppInitializeState::Initialize() {
    Engine::LogStream::Info("Start INIT");
    CheckEncryptionSettings();
    UserFiles::NewRun();
    Quarnix::Data::AtomicFile::RemoveStaleTemporaries(Quarnix::Data::ConfigHelper::GetDocumentsPath(),
                                                      std::chrono::minutes(1));

    MonoLog::Header = std::string(AppConfig::ProjectName) + " ";
    MonoLog::IsUseTimeFormat = true;
    MonoLog::Channels.push_back(Zolt::MonoLogChannel::Exceptions);
    // A verbose log (ZOLT_VERBOSE=1) holds every channel's lines, for the one who reads it.
    if (Engine::LogStream::IsVerbose()) MonoLog::Channels.push_back(Zolt::MonoLogChannel::All);

    Engine::Application::SetMultiTouchEnabled(false);
    Engine::Application::SetTargetFrameRate(60);

    if (auto* license = Quarnix::UI::TemplateFactory::CreateInstance<Quarnix::UI::UILicenseKey>()) {
        Quarnix::Data::Serialization::EncryptedJSonSerializationPolicy::Key = license->Key;
        Engine::DestroyImmediate(&license->GetGameObject());
    }

    std::shared_ptr<AppModel> model = LoadOrCreateModel();

    UI::AppStyleController::Initialize();

    auto language =
        Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData().LanguageType;
    Configs::TextsConfig::LoadStreamedConfig(*this, Quarnix::Core::EnumName(language),
                                             [](std::shared_ptr<Configs::TextsConfig> texts) {
                                                 if (texts) AppConfig::Texts() = std::move(texts);
                                             });

    Controller()->ApplyModel(model);

    Configs::GameConfig::LoadShipped(*this, [](std::shared_ptr<Configs::GameConfig> game) {
        if (game) AppConfig::Game() = std::move(game);
    });

    LoadSubModel(model->Settings);
    LoadSubModel(model->UserTournament);

    FinishCommand(true);
}

std::shared_ptr<AppModel> AppInitializeState::LoadOrCreateModel() {
    std::shared_ptr<AppModel> model;
    if (AppModel::IsExists(StorageType::Documents, AppModel::FILE_NAME)) {
        try {
            model = AppModel::Load(StorageType::Documents, AppModel::FILE_NAME);
        } catch (const std::exception& e) {
            // A model that cannot be read or decrypted counts as missing; the file is kept
            // beside the new one, under a name of its own, so that nothing is lost.
            fs::path path = fs::path(AppModel::GetPath(StorageType::Documents)) /
                            AppModel::GetNameWithExtension(AppModel::FILE_NAME);
            fs::path kept = SetAside(path);
            MonoLog::LogWarning(Zolt::MonoLogChannel::Configs,
                                "The user model cannot be read (" + std::string(e.what()) + "); " +
                                    (kept.empty() ? std::string("it could not be moved aside")
                                                  : "it was kept as " + kept.filename().string()));
        }
        if (model && model->ClienDataVersion != AppConfig::ClienDataVersion) model.reset();
    }
    if (model) return model;

    // A new model and the default texts: a start that finds no model makes both again, so these
    // saves need not wait for the disk.
    using Quarnix::Data::AtomicFile;
    model = std::make_shared<AppModel>();
    model->ClienDataVersion = AppConfig::ClienDataVersion;
    model->Save(AtomicFile::Durability::Recreatable);
    auto texts = std::make_shared<Configs::TextsConfig>();
    UserFiles::Save([&] { texts->Save(AtomicFile::Durability::Recreatable); });
    return model;
}

void AppReadyState::OnStart(const Quarnix::Core::Args& args) {
    AppState::OnStart(args);
    Engine::Application::SetRunInBackground(true);
    Controller()->StateMachine().Execute(
        Quarnix::Core::TypeKey::Of<Quarnix::UI::Diagnostics::DiagnosticCommand>(),
        {static_cast<Engine::Component*>(this)});
    _observed = AppModel::Instance();
    if (_observed) _observed->AddObserver(this);
}

void AppReadyState::OnObjectChanged(Quarnix::Core::Observable&) {
    if (_observed) _observed->Save();
}

void AppReadyState::OnReleaseResources() {
    if (_observed) _observed->RemoveObserver(this);
    _observed.reset();
    AppState::OnReleaseResources();
}

} // namespace Zolt::States
