#pragma once

#include "app/GameConfig.h"
#include "app/Team.h"
#include "app/TextsConfig.h"
#include "app/TournamentConfig.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zolt {

/// The static configuration, made when first asked for. `Game()` and `Texts()` are replaced as a
/// whole (by the shipped balance file, by a language's texts), never edited.
class AppConfig {
public:
    static constexpr const char* ProjectName = "Zolt";
    static constexpr int ClienDataVersion = 1;
    static constexpr const char* GoalsDifference = "GoalsDifference";
    static constexpr const char* WinsDifference = "WinsDifference";

    /// "1", or the text of the resource "Version" (assets/Version.txt) when it exists.
    static const std::string& ClienVersion();
    /// The version text a file holds: its first line without surrounding blanks, at most
    /// `MaxVersionLength` bytes (whole characters); "1" when the file is missing or blank.
    static std::string ReadClienVersion(const std::filesystem::path& file);
    static constexpr size_t MaxVersionLength = 32;
    static std::shared_ptr<Configs::GameConfig>& Game();
    static std::shared_ptr<Configs::TextsConfig>& Texts();
    /// The nineteen premium teams, each with `Power` equal to `Time`.
    static const std::vector<Domain::Team>& PremiumTeams();
    static Configs::TournamentConfig& Tournament();
};

} // namespace Zolt
