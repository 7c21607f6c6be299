/*
 * Lets a text load race a time-out. OnStart arms the timer before it starts the load; the load's
 * callback finishes the command with success, OnScheduledUpdate without.
 */
#include "app/LoadLanguageCommand.h"

#include "app/AppConfig.h"
#include "app/LocalisationData.h"
#include "app/TextsConfig.h"

namespace Zolt::Services {

using Quarnix::Localisation::LocalisationLanguageType;

void LoadLanguageCommand::OnStart(const Quarnix::Core::Args& args) {
    StateCommand::OnStart(args);
    ScheduleUpdate(kTimeOut, true);
    auto language = Quarnix::Core::ArgAs<LocalisationLanguageType>(args, 0);
    Configs::TextsConfig::LoadStreamedConfig(*this, Quarnix::Core::EnumName(language),
                                             [this](std::shared_ptr<Configs::TextsConfig> texts) {
                                                 // Late texts are dropped once the command is
                                                 // finishing, and null texts leave the ending to the
                                                 // timer.
                                                 if (!texts || IsFinishing()) return;
                                                 // Stored first, so that the new texts are in place
                                                 // when the command finishes.
                                                 AppConfig::Texts() = std::move(texts);
                                                 FinishCommand(true);
                                             });
}

void LoadLanguageCommand::OnScheduledUpdate() {
    UnscheduleUpdate();
    FinishCommand(false);
}

void LoadLanguageCommand::OnReleaseResources() {
    UnscheduleUpdate();
    StateCommand::OnReleaseResources();
}

} // namespace Zolt::Services
