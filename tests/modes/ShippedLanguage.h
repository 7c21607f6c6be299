#pragma once

#include "app/AppConfig.h"
#include "app/LocalisationController.h"
#include "app/TextsConfig.h"
#include "core/Enum.h"
#include "data/JSonSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace ZoltTest {

/// Shows the game in a shipped language for the guard's life: its texts file is read from the
/// assets and the language is chosen, so right-to-left texts are turned as for a player.
class ShippedLanguage {
public:
    explicit ShippedLanguage(Quarnix::Localisation::LocalisationLanguageType language)
        : _savedTexts(Zolt::AppConfig::Texts()) {
        std::ifstream in(std::filesystem::path(ZOLT_TEST_ASSETS_DIR) / "StreamingAssets/Configs" /
                         (Quarnix::Core::EnumName(language) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::shared_ptr<Zolt::Configs::TextsConfig> texts =
            Quarnix::Data::Serialization::JSonSerializer::Deserialize<Zolt::Configs::TextsConfig>(text.str());
        EXPECT_NE(texts, nullptr) << "no texts for " << Quarnix::Core::EnumName(language);
        if (texts) Zolt::AppConfig::Texts() = std::move(texts);
        auto& data = Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData();
        _savedLanguage = data.LanguageType;
        data.LanguageType = language;
    }
    ~ShippedLanguage() {
        Zolt::AppConfig::Texts() = _savedTexts;
        if (auto* c = Quarnix::Localisation::LocalisationController::Instance())
            c->GetLocalisationData().LanguageType = _savedLanguage;
    }
    ShippedLanguage(const ShippedLanguage&) = delete;
    ShippedLanguage& operator=(const ShippedLanguage&) = delete;

private:
    std::shared_ptr<Zolt::Configs::TextsConfig> _savedTexts;
    Quarnix::Localisation::LocalisationLanguageType _savedLanguage{};
};

} // namespace ZoltTest
