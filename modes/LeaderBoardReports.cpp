#include "modes/LeaderBoardReports.h"

namespace Zolt::Net::Commands {

namespace {

class NoScoreReporter : public IScoreReporter {
public:
    void ReportScore(const std::string&, int) override {}
};

class NoUserDataStore : public IUserDataStore {
public:
    bool IsSignedIn() const override { return false; }
    void UpdateUserData(const std::map<std::string, std::string>&) override {}
};

std::shared_ptr<IScoreReporter>& ScoresSlot() {
    static std::shared_ptr<IScoreReporter> slot = std::make_shared<NoScoreReporter>();
    return slot;
}

std::shared_ptr<IUserDataStore>& UserDataSlot() {
    static std::shared_ptr<IUserDataStore> slot = std::make_shared<NoUserDataStore>();
    return slot;
}

} // namespace

IScoreReporter& LeaderBoardReports::Scores() {
    return *ScoresSlot();
}

IUserDataStore& LeaderBoardReports::UserData() {
    return *UserDataSlot();
}

void LeaderBoardReports::Install(std::shared_ptr<IScoreReporter> scores) {
    ScoresSlot() = scores ? std::move(scores) : std::make_shared<NoScoreReporter>();
}

void LeaderBoardReports::Install(std::shared_ptr<IUserDataStore> userData) {
    UserDataSlot() = userData ? std::move(userData) : std::make_shared<NoUserDataStore>();
}

} // namespace Zolt::Net::Commands
