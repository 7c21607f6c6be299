/*
 * Checks the names teams are shown under and the names the command line accepts. One case reads
 * the language files from the assets folder and holds them against the game's team list; the
 * others put a small table into the shared AppConfig::Texts() and ask TeamNames for display,
 * capital and plain names. Because that table is global, the fixture sets a fresh default one
 * after each case. The teams come from AppConfig::Game(), so a team added there also needs a name
 * in each language file.
 */
#include "app/AppConfig.h"
#include "app/LocalisationData.h"
#include "app/TeamNames.h"
#include "core/Enum.h"
#include "data/JSonSerializer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ZoltTest {

using Quarnix::Data::Serialization::Json;
using Quarnix::Localisation::LocalisationLanguageType;
using Zolt::AppConfig;
using Zolt::Services::TeamNames;

namespace {

// Gives a null Json when the file is missing, does not parse or has no TeamNames, so one
// is_object() check covers them all. A file that cannot be opened leaves the text empty, which
// fails to parse just as broken JSON does.
Json ReadTeamNames(const std::string& language) {
    std::ifstream in(std::filesystem::path(ZOLT_TEST_ASSETS_DIR) / "StreamingAssets/Configs" /
                     (language + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off: bad text gives a discarded value, and is_object() is
    // false for it.
    Json file = Json::parse(text.str(), nullptr, false);
    if (!file.is_object() || !file.contains("TeamNames")) return Json();
    return file["TeamNames"].value("Names", Json());
}

// Looks for the UTF-8 pairs D7 90 to D7 AA, the letters alef to tav. Without the casts a signed
// char would never equal 0xD7.
bool HasHebrewLetter(const std::string& s) {
    // Written with i + 1 because size() - 1 would wrap round for an empty string.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xD7 && static_cast<unsigned char>(s[i + 1]) >= 0x90 &&
            static_cast<unsigned char>(s[i + 1]) <= 0xAA)
            return true;
    return false;
}

/// Puts texts in place for one case and the built-in English back after it.
class TeamNamesTest : public testing::Test {
protected:
    void TearDown() override { AppConfig::Texts() = std::make_shared<Zolt::Configs::TextsConfig>(); }
    void Use(std::initializer_list<std::pair<std::string, std::string>> names) {
        auto texts = std::make_shared<Zolt::Configs::TextsConfig>();
        // Emptied first, so a team left out of the argument is truly unnamed in this language.
        texts->TeamNames.Names.Clear();
        for (const auto& [team, name] : names)
            texts->TeamNames.Names[team] = name;
        AppConfig::Texts() = texts;
    }
};

} // namespace

TEST(TeamNames, EveryTeamHasAReadableNameInEachLanguageFile) {
    for (const auto& member : Quarnix::Core::EnumTypeFor<LocalisationLanguageType>().Members) {
        auto language = static_cast<LocalisationLanguageType>(member.first);
        // The enum member's name is also the file's: Hebrew is read from Hebrew.json.
        std::string file = Quarnix::Core::EnumName(language);
        SCOPED_TRACE(file);
        Json names = ReadTeamNames(file);
        ASSERT_TRUE(names.is_object()) << file << ".json has no TeamNames";
        for (const auto& team : AppConfig::Game()->GetTeams()) {
            ASSERT_TRUE(names.contains(team.Name) && names[team.Name].is_string()) << team.Name;
            std::string name = names[team.Name].get<std::string>();
            EXPECT_FALSE(name.empty()) << team.Name;
            EXPECT_EQ(name.find('_'), std::string::npos) << team.Name << ": " << name;
            EXPECT_EQ(name.find("tovo"), std::string::npos) << team.Name << ": " << name;
            // Works both ways: a Hebrew name needs at least one Hebrew letter, and a name in
            // another language may have none.
            EXPECT_EQ(HasHebrewLetter(name), language == LocalisationLanguageType::Hebrew)
                << team.Name << ": " << name;
        }
    }
}

TEST_F(TeamNamesTest, ShownInTheLanguageInUseElseInEnglish) {
    Use({{"tovo_flag_Germany", "Deutschland"}, {"tovo_gold_ball", ""}});
    EXPECT_EQ(TeamNames::Display("tovo_flag_Germany"), "Deutschland");
    // Not named by the language (or named empty): its English name.
    EXPECT_EQ(TeamNames::Display("tovo_gold_ball"), "Golden Ball");
    EXPECT_EQ(TeamNames::Display("tovo_club_ParisSaintGermain"), "Paris Saint-Germain");
    // A team the game does not know: a name made from its own.
    EXPECT_EQ(TeamNames::Display("tovo_flag_NewZealand"), "New Zealand");
    // Here underscores part the words, while NewZealand above is split at its inner capital.
    EXPECT_EQ(TeamNames::Display("tovo_icon_blue_moon"), "Blue Moon");
}

TEST_F(TeamNamesTest, BannersSpellTheNameInCapitalsAccentsIncluded) {
    Use({{"tovo_flag_Brazil", "Brésil"},
         {"tovo_icon_lion", "Löwen"},
         {"tovo_flag_Spain", "España"},
         {"tovo_flag_Israel", "ישראל"}});
    EXPECT_EQ(TeamNames::DisplayUpper("tovo_flag_Brazil"), "BRÉSIL");
    EXPECT_EQ(TeamNames::DisplayUpper("tovo_icon_lion"), "LÖWEN");
    EXPECT_EQ(TeamNames::DisplayUpper("tovo_flag_Spain"), "ESPAÑA");
    // Hebrew has no capitals, so the name must come back unchanged.
    EXPECT_EQ(TeamNames::DisplayUpper("tovo_flag_Israel"), "ישראל");
    EXPECT_EQ(TeamNames::DisplayUpper("tovo_gold_ball"), "GOLDEN BALL");
}

TEST_F(TeamNamesTest, TheCommandLineNamesATeamPlainlyInAnyLanguage) {
    Use({{"tovo_gold_ball", "Balón de Oro"}}); // the plain name stays English whatever the language
    struct Case {
        const char* given;
        const char* team; // "" when no team has that name
    } cases[] = {
        {"GoldenBall", "tovo_gold_ball"},
        {"golden ball", "tovo_gold_ball"},
        {"GOLDEN-BALL", "tovo_gold_ball"},
        {"tovo_gold_ball", "tovo_gold_ball"},
        {"IronFist", "tovo_Icon_fist"},
        {"Brazil", "tovo_flag_Brazil"},
        {"ParisSaintGermain", "tovo_club_ParisSaintGermain"},
        {"Paris Saint-Germain", "tovo_club_ParisSaintGermain"},
        {"gold_ball", ""},
        {"Balón de Oro", ""},
        {"Nonexistent", ""},
        {"", ""},
        {" - ", ""},
    };
    for (const Case& c : cases) {
        auto team = TeamNames::Find(c.given);
        // No team found becomes "", which lets hits and misses share one comparison.
        EXPECT_EQ(team ? team->Name : "", c.team) << '"' << c.given << '"';
    }
    // Round trip over the whole list: two teams with the same plain name would fail here, since
    // Find can answer with just one of them.
    for (const auto& team : AppConfig::Game()->GetTeams()) {
        std::string plain = TeamNames::Plain(team.Name);
        auto found = TeamNames::Find(plain);
        EXPECT_TRUE(found && found->Name == team.Name) << plain << " does not name " << team.Name;
    }
    std::string list = TeamNames::PlainList();
    EXPECT_NE(list.find("GoldenBall, GoldenCrown"), std::string::npos) << list;
    EXPECT_NE(list.find("IronFist"), std::string::npos) << list;
    EXPECT_EQ(list.find("tovo"), std::string::npos) << list;
    EXPECT_EQ(list.find('_'), std::string::npos) << list;
}

} // namespace ZoltTest
