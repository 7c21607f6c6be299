#include "app/AppConfig.h"

#include "engine/Application.h"

#include <fstream>
#include <sstream>

namespace Zolt {

const std::string& AppConfig::ClienVersion() {
    static const std::string version = [] {
        std::ifstream in(Engine::Application::AssetsPath() / "Version.txt");
        if (!in) return std::string("1");
        std::stringstream text;
        text << in.rdbuf();
        std::string v = text.str();
        size_t end = v.find_last_not_of(" \t\r\n");
        return end == std::string::npos ? std::string("1") : v.substr(0, end + 1);
    }();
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
