/*
 * Keeps the user's score totals and log-in flag, and saves the model after each operation that
 * changes them. Text scores are parsed first and then go through the integer overloads, and
 * additions go through a wrapping sum, so both end in `SetTotalScore(int, int)`, which sets the
 * two totals together and saves once.
 */
#include "app/AppModel.h"

#include "app/UserFiles.h"
#include "data/FormatError.h"

#include <charconv>
#include <cstdint>

namespace Zolt {

namespace {
// Totals wrap around like the 32-bit arithmetic they were first kept in.
int WrappingAdd(int a, int b) {
    // Unknown is a marker, not an amount: unknown plus 3 gives 3.
    if (a == AppModel::UnknownTotal) return b;
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 + 2 gives
    // -2147483647.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

int AppModel::ParseInt(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos)
        throw Quarnix::Utils::FormatError("Input string was not in a correct format.");
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // `from_chars` accepts a minus but no plus, so a plus is skipped here. The look at the next
    // character keeps "+-5" from passing as -5; a lone "+" is left in place and refused below.
    if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
    int value = 0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range)
        throw Quarnix::Utils::FormatError("Value was either too large or too small for an Int32.");
    // Parsing must reach the end of the trimmed text: "12a" yields 12 but stops at the "a", so it
    // is refused.
    if (result.ec != std::errc() || result.ptr != last)
        throw Quarnix::Utils::FormatError("Input string was not in a correct format.");
    return value;
}

void AppModel::Save(Quarnix::Data::AtomicFile::Durability durability) {
    UserFiles::Save([this, durability] { Config::Save(Quarnix::Data::StorageType::Documents, durability); });
}

void AppModel::LogIn() {
    // The totals are left alone, so after a log-out they stay unknown until a score is set or
    // added.
    _isUserLogOut = false;
    Save();
}

void AppModel::LogOut() {
    _totalGoalsDifference = UnknownTotal;
    _totalWinsDifference = UnknownTotal;
    _isUserLogOut = true;
    FacebookAccessToken.clear();
    Save();
}

void AppModel::SetTotalScore(int totalGoalsDifference, int totalWinsDifference) {
    _totalGoalsDifference = totalGoalsDifference;
    _totalWinsDifference = totalWinsDifference;
    Save();
}

void AppModel::SetTotalScore(const std::string& totalGoalsDifference,
                             const std::string& totalWinsDifference) {
    int goals = ParseInt(totalGoalsDifference);
    int wins = ParseInt(totalWinsDifference);
    SetTotalScore(goals, wins);
}

void AppModel::AddToTotalScore(int goalsDifference, int winsDifference) {
    SetTotalScore(WrappingAdd(_totalGoalsDifference, goalsDifference),
                  WrappingAdd(_totalWinsDifference, winsDifference));
}

void AppModel::UpdateTotalScore(const std::string& totalGoalsDifference,
                                const std::string& totalWinsDifference) {
    int goals = ParseInt(totalGoalsDifference);
    int wins = ParseInt(totalWinsDifference);
    AddToTotalScore(goals, wins);
}

} // namespace Zolt
