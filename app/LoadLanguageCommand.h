#pragma once

#include "core/StateCommand.h"

namespace Zolt::Services {

/// Loads the texts of one language (its only argument, a LocalisationLanguageType) from the
/// shipped file named after it and makes them the game's texts. Finishes with success once they
/// are in place, without success after kTimeOut seconds (a missing or unreadable file ends so,
/// and the previous texts stay).
class LoadLanguageCommand : public Quarnix::Core::StateCommand {
public:
    static constexpr float kTimeOut = 10;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;
};

} // namespace Zolt::Services
