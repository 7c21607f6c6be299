#pragma once

#include "app/GameInfo.h"
#include "app/GameSettings.h"
#include "app/PlayerInfo.h"
#include "app/UserTournament.h"
#include "data/Config.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "data/Reflection.h"

#include <climits>
#include <memory>
#include <string>

namespace Zolt {

/// The user model, stored encrypted as model.json in the user's folder. The totals and the
/// log-out flag change only through the operations below, each of which saves the model.
class AppModel
    : public Quarnix::Data::Config<AppModel, Quarnix::Data::Serialization::EncryptedJSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "model";
    /// A total that is not known (after log-out).
    static constexpr int UnknownTotal = INT_MIN;

    AppModel() : Config(FILE_NAME) {}

    /// The model held by the application controller (its first use creates the controller).
    static std::shared_ptr<AppModel> Instance();

    int ClienDataVersion = 0;
    std::string FacebookAccessToken;
    std::shared_ptr<Domain::PlayerInfo> Player;
    std::shared_ptr<Domain::GameInfo> Game;
    std::shared_ptr<Domain::GameSettings> Settings = std::make_shared<Domain::GameSettings>();
    std::shared_ptr<Domain::UserTournament> UserTournament = std::make_shared<Domain::UserTournament>();

    int TotalGoalsDifference() const { return _totalGoalsDifference; }
    int TotalWinsDifference() const { return _totalWinsDifference; }
    bool IsUserLogOut() const { return _isUserLogOut; }

    /// Saves to model.json in the user's folder (or the file the model came from).
    /// A data folder that refuses the save keeps the change in memory (`UserFiles`).
    void
    Save(Quarnix::Data::AtomicFile::Durability durability = Quarnix::Data::AtomicFile::Durability::Durable);
    void LogIn();
    /// Both totals unknown, logged out, the access token forgotten.
    void LogOut();
    void SetTotalScore(int totalGoalsDifference, int totalWinsDifference);
    /// Parses both texts as decimal integers first: a text that is not one raises
    /// `Quarnix::Utils::FormatError` and leaves the model unchanged.
    void SetTotalScore(const std::string& totalGoalsDifference, const std::string& totalWinsDifference);
    /// Adds a match's differences to the totals (wrapping around like 32-bit totals); a total that
    /// is not known counts from 0, and the log-out flag stays as it is.
    void AddToTotalScore(int goalsDifference, int winsDifference);
    /// Adds the two parsed numbers to the totals.
    void UpdateTotalScore(const std::string& totalGoalsDifference, const std::string& totalWinsDifference);

    /// A whole decimal number with an optional sign and surrounding blanks, as an int.
    static int ParseInt(const std::string& text);

    QX_RECORD(AppModel, QX_FIELD(ClienDataVersion), QX_FIELD(FacebookAccessToken),
              QX_FIELD_AS("TotalGoalsDifference", _totalGoalsDifference),
              QX_FIELD_AS("TotalWinsDifference", _totalWinsDifference),
              QX_FIELD_AS("IsUserLogOut", _isUserLogOut), QX_FIELD(Player), QX_FIELD(Game),
              QX_FIELD(Settings), QX_FIELD(UserTournament))

private:
    int _totalGoalsDifference = 0;
    int _totalWinsDifference = 0;
    bool _isUserLogOut = true;
};

} // namespace Zolt
