/*
 * Supplies configuration objects that are built on first use and then live for the whole run. The
 * version and the premium teams are constant after that. The game and text settings are handed out
 * as references to shared pointers, so assigning through the reference replaces the object for
 * later callers, while a caller that copied the pointer keeps the old one alive.
 */
#include "app/AppConfig.h"

#include "engine/Application.h"

#include <fstream>

namespace Zolt {

std::string AppConfig::ReadClienVersion(const std::filesystem::path& file) {
    // A version is a short label: only the start of the file is read, whatever its size.
    std::ifstream in(file, std::ios::binary);
    if (!in) return "1";
    std::string head(256, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // When there is no line break, `find_first_of` gives `npos` and the whole head is taken. An
    // empty first line yields "1" even if text follows.
    std::string line = head.substr(0, head.find_first_of("\r\n"));
    size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return "1";
    line = line.substr(begin, line.find_last_not_of(" \t") - begin + 1);
    if (line.size() > MaxVersionLength) {
        // `line[cut]` is the first byte to be dropped. If it continues a UTF-8 character, the cut
        // moves back to that character's lead byte. With a two-byte character at bytes 31 and 32,
        // the cut goes from 32 to 31 and the character is dropped whole.
        size_t cut = MaxVersionLength;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        line.resize(cut);
    }
    return line;
}

const std::string& AppConfig::ClienVersion() {
    static const std::string version = ReadClienVersion(Engine::Application::AssetsPath() / "Version.txt");
    return version;
}

std::shared_ptr<Configs::GameConfig>& AppConfig::Game() {
    static std::shared_ptr<Configs::GameConfig> game = std::make_shared<Configs::GameConfig>();
    return game;
}

std::shared_ptr<Configs::TextsConfig>& AppConfig::Texts() {
    static std::shared_ptr<Configs::TextsConfig> texts = std::make_shared<Configs::TextsConfig>();
    return texts;
}

const std::vector<Domain::Team>& AppConfig::PremiumTeams() {
    static const std::vector<Domain::Team> teams = [] {
        std::vector<Domain::Team> list;
        for (const char* name :
             {"tovo_club_Atletico", "tovo_club_Barcelona", "tovo_club_Bayern", "tovo_club_Chelsea",
              "tovo_club_Inter", "tovo_club_Juventus", "tovo_club_Liverpool", "tovo_club_ManchesterCity",
              "tovo_club_ManchesterUnited", "tovo_club_Milan", "tovo_club_ParisSaintGermain",
              "tovo_club_RealMadrid"})
            list.emplace_back(name, 8, 8);
        for (const char* name : {"tovo_gold_ball", "tovo_gold_crown", "tovo_gold_star", "tovo_icon_devil",
                                 "tovo_Icon_fist", "tovo_icon_lion"})
            list.emplace_back(name, 9, 9);
        list.emplace_back("tovo_icon_skull", 10, 10);
        return list;
    }();
    return teams;
}

Configs::TournamentConfig& AppConfig::Tournament() {
    static Configs::TournamentConfig tournament;
    return tournament;
}

} // namespace Zolt
