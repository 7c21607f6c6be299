#include "app/AppStates.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/LocalisationController.h"
#include "app/MonoLogChannel.h"
#include "app/TextsConfig.h"
#include "app/UILicenseKey.h"
#include "core/MonoLog.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "diagnostics/DiagnosticCommand.h"
#include "ui/TemplateFactory.h"

#include "engine/Application.h"
#include "engine/LogStream.h"

#include <filesystem>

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

} // namespace

void AppInitializeState::OnStart(const Quarnix::Core::Args& args) {
    AppState::OnStart(args);
    Engine::LogStream::Info("Start INIT");

    MonoLog::Header = std::string(AppConfig::ProjectName) + " ";
    MonoLog::IsUseTimeFormat = true;
    MonoLog::Channels.push_back(Zolt::MonoLogChannel::Exceptions);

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
            // beside the new one so that nothing is lost and start-up does not fail forever.
            namespace fs = std::filesystem;
            fs::path path = fs::path(AppModel::GetPath(StorageType::Documents)) /
                            AppModel::GetNameWithExtension(AppModel::FILE_NAME);
            std::error_code ec;
            fs::rename(path, path.string() + BadModelSuffix, ec);
            MonoLog::LogWarning(Zolt::MonoLogChannel::Configs,
                                std::string("The user model cannot be read and was kept as ") +
                                    path.filename().string() + BadModelSuffix + ": " + e.what());
        }
        if (model && model->ClienDataVersion != AppConfig::ClienDataVersion) model.reset();
    }
    if (model) return model;

    model = std::make_shared<AppModel>();
    model->ClienDataVersion = AppConfig::ClienDataVersion;
    model->Save();
    auto texts = std::make_shared<Configs::TextsConfig>();
    texts->Save();
    return model;
}

void AppReadyState::OnStart(const Quarnix::Core::Args& args) {
    AppState::OnStart(args);
    Engine::Application::SetRunInBackground(true);
    Controller()->StateMachine().Execute(
        Quarnix::Core::TypeKey::Of<Quarnix::UI::Diagnostics::DiagnosticCommand>(), {this});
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
