/*
 * Turns a team's own name into the names people read and type, and finds a team from typed text.
 * Display tries the current language, then the built-in English table, then a name made from the
 * own name. Plain and Find use English alone, so what can be typed does not change with the
 * language on screen.
 */
#include "app/TeamNames.h"

#include "app/AppConfig.h"

#include <cctype>

namespace Zolt::Services {

namespace {

using Configs::TextsConfig;

// A default-built record holds the built-in English names, whatever language file is loaded.
const TextsConfig::TeamNameTexts& English() {
    static const TextsConfig::TeamNameTexts english;
    return english;
}

/// A readable name made from a team's own name: the kind prefix dropped, words split at
/// underscores and capitals.
std::string MadeFrom(const std::string& name) {
    std::string rest = name;
    auto dropPrefix = [&rest](const std::string& prefix) {
        // The strict size test keeps a name that is nothing but the prefix from becoming empty.
        if (rest.size() > prefix.size() && rest.compare(0, prefix.size(), prefix) == 0) {
            rest.erase(0, prefix.size());
            return true;
        }
        return false;
    };
    // A kind is dropped only after "tovo_", and only one: "tovo_club_Red_star" leaves "Red_star",
    // which becomes "Red Star".
    if (dropPrefix("tovo_"))
        for (const char* kind : {"club_", "flag_", "gold_", "icon_", "Icon_"})
            if (dropPrefix(kind)) break;
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '_') {
            out += ' ';
            continue;
        }
        bool wordStart = i == 0 || rest[i - 1] == '_';
        // A blank goes in only where a capital follows a small letter: "SouthKorea" becomes "South
        // Korea", while "USA" stays whole.
        bool camel = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                     std::islower(static_cast<unsigned char>(rest[i - 1]));
        if (camel) out += ' ';
        out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

std::string EnglishName(const std::string& teamName) {
    // An empty entry counts as missing.
    if (const std::string* name = English().Names.Find(teamName); name && !name->empty()) return *name;
    return MadeFrom(teamName);
}

/// Letters and digits only, in lower case: how a typed name is compared.
std::string Folded(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string TeamNames::Display(const std::string& teamName) {
    if (const auto& texts = AppConfig::Texts())
        if (const std::string* name = texts->TeamNames.Names.Find(teamName); name && !name->empty())
            return *name;
    return EnglishName(teamName);
}

std::string TeamNames::DisplayUpper(const std::string& teamName) {
    std::string name = Display(teamName);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // Latin-1 small letters U+00E0..U+00FE (but the division sign U+00F7) are two bytes,
        // 0xC3 0xA0..0xBE; their capitals are 0x20 lower.
        if (c == 0xC3 && i + 1 < name.size()) {
            auto next = static_cast<unsigned char>(name[i + 1]);
            out += name[i];
            // For example "é" (0xC3 0xA9) becomes "É" (0xC3 0x89). Second bytes outside the range,
            // such as that of "ß" (0x9F), stay as they are.
            out += static_cast<char>(next >= 0xA0 && next <= 0xBE && next != 0xB7 ? next - 0x20 : next);
            ++i;
            continue;
        }
        // Bytes from 0x80 up belong to other multi-byte characters and pass through unchanged.
        out += static_cast<char>(c < 0x80 ? std::toupper(c) : c);
    }
    return out;
}

std::string TeamNames::Plain(const std::string& teamName) {
    std::string out;
    for (char c : EnglishName(teamName))
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::optional<Domain::Team> TeamNames::Find(const std::string& given) {
    std::string folded = Folded(given);
    // Input such as "--" folds to nothing and names no team.
    if (folded.empty()) return std::nullopt;
    for (const auto& team : AppConfig::Game()->GetTeams())
        if (team.Name == given || Folded(EnglishName(team.Name)) == folded) return team;
    return std::nullopt;
}

// Find accepts each name listed here, since Plain and the English name fold to the same text.
std::string TeamNames::PlainList() {
    std::string list;
    for (const auto& team : AppConfig::Game()->GetTeams())
        list += (list.empty() ? "" : ", ") + Plain(team.Name);
    return list;
}

} // namespace Zolt::Services
