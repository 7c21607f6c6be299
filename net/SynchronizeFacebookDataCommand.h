#pragma once

#include "net/NetState.h"

#include <string>

namespace Zolt::Net::Commands {

/// Copies the signed-in user's name (shortened) and picture from the sign-in provider into the
/// backend profile and into `AppModel.Player`. Nothing waits for it; errors are only logged.
class SynchronizeFacebookDataCommand : public States::NetState {
public:
    /// "Ada Lovelace" -> "Ada L"; a name of one word (or a second word that is empty) is kept.
    static std::string ShortName(const std::string& name);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    void OnName(const std::string& fullName);
};

} // namespace Zolt::Net::Commands
