/*
 * Compares the language files with the English one, which serves as the reference for keys and
 * texts. CompareTexts walks two JSON trees together and flattens them into paths, collecting the
 * texts found and the keys missing. The test then checks that each text is filled in, translated
 * unless it is listed as the same on purpose, and written in the right alphabet.
 */
#include "app/LocalisationData.h"
#include "app/TextsConfig.h"
#include "core/Enum.h"
#include "data/JSonSerializer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace ZoltTest {

using Quarnix::Data::Serialization::Json;
using Quarnix::Localisation::LocalisationLanguageType;

Json ReadLanguage(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZOLT_TEST_ASSETS_DIR) / "StreamingAssets/Configs" /
                     (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    // Parsing does not throw. A file that is absent or broken gives a discarded value, which the
    // callers notice because it is not an object.
    return Json::parse(text.str(), nullptr, false);
}

std::vector<LocalisationLanguageType> Languages() {
    std::vector<LocalisationLanguageType> out;
    // Taken from the enum's own member list, so a language added there is tested without a change
    // here.
    for (const auto& member : Quarnix::Core::EnumTypeFor<LocalisationLanguageType>().Members)
        out.push_back(static_cast<LocalisationLanguageType>(member.first));
    return out;
}

bool HasHebrewLetter(const std::string& s) {
    // Hebrew letters are U+05D0..U+05EA: 0xD7 0x90..0xAA in UTF-8.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xD7 && static_cast<unsigned char>(s[i + 1]) >= 0x90 &&
            static_cast<unsigned char>(s[i + 1]) <= 0xAA)
            return true;
    return false;
}

/// Every string of `english` against the same key of `other`, by path ("GameScene/Goal").
void CompareTexts(const Json& english, const Json& other, const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& pairs,
                  std::vector<std::string>& missing) {
    // Only the English keys are walked, so a key that exists in the other language alone is not
    // reported.
    for (auto it = english.begin(); it != english.end(); ++it) {
        std::string key = path + it.key();
        auto found = other.find(it.key());
        // A value of another type counts as missing. This also ensures that the recursion meets
        // two objects and the string read below meets a string.
        if (found == other.end() || found->type() != it->type()) {
            missing.push_back(key);
        } else if (it->is_object()) {
            CompareTexts(*it, *found, key + "/", pairs, missing);
        } else if (it->is_string()) {
            pairs.emplace_back(key, found->get<std::string>());
        }
    }
}

// Words that are the same in the language as in English, each checked on purpose.
const std::set<std::pair<std::string, std::string>> SameAsEnglish = {
    {"German", "ConfigurationScene/Team"},     // "Team" is the German word
    {"German", "GameScene/Foul"},              // so is "Foul"
    {"German", "LiveTournamentPopup/Confirm"}, // "OK"
    {"French", "LiveTournamentPopup/Confirm"},
    {"French", "TournamentScene/Champions"}, // "champions" in French too
    {"Spanish", "TournamentScene/Final"},    // "la final"
    {"German", "SettingScene/ComputerText"}, // "der Computer"
    {"German", "SettingScene/NormalText"},   // the computer's level
    {"French", "SettingScene/NormalText"},
    {"Spanish", "SettingScene/NormalText"},
    {"German", "Replays/Pause"}, // "die Pause"
    {"French", "Replays/Pause"},
    {"French", "Replays/Replay"}, // "le replay"
};

TEST(LanguageFiles, EachLanguageHasEveryEnglishKeyTranslated) {
    Json english = ReadLanguage("English");
    ASSERT_TRUE(english.is_object());
    for (auto language : Languages()) {
        std::string name = Quarnix::Core::EnumName(language);
        if (language == LocalisationLanguageType::English) continue;
        SCOPED_TRACE(name);
        Json other = ReadLanguage(name);
        // A failure here ends the whole test, so the languages after this one are not looked at.
        ASSERT_TRUE(other.is_object()) << name << ".json is missing or not JSON";
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<std::string> missing;
        CompareTexts(english, other, "", pairs, missing);
        EXPECT_TRUE(missing.empty()) << "first missing key: " << (missing.empty() ? "" : missing[0]);
        std::map<std::string, std::string> englishByKey;
        {
            std::vector<std::pair<std::string, std::string>> self;
            std::vector<std::string> none;
            // English compared with itself gives its texts under the same flattened paths, ready
            // for lookup by key.
            CompareTexts(english, english, "", self, none);
            englishByKey.insert(self.begin(), self.end());
        }
        for (const auto& [key, value] : pairs) {
            EXPECT_FALSE(value.empty()) << key;
            // Many teams' names are the same in several languages ("Chelsea").
            bool allowed = SameAsEnglish.count({name, key}) > 0 || key.rfind("TeamNames/", 0) == 0;
            if (!allowed) {
                // The lookup finds an entry, because the keys in `pairs` come from the same walk
                // over the English tree.
                EXPECT_NE(value, englishByKey[key]) << key << " is left in English";
            }
            // Works both ways: a Hebrew text needs at least one Hebrew letter, and a text of
            // another language may have none. Team names are not exempt from this.
            EXPECT_EQ(HasHebrewLetter(value), language == LocalisationLanguageType::Hebrew)
                << key << ": " << value;
        }
    }
}

} // namespace ZoltTest
